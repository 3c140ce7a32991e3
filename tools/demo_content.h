// The demo testbank title's content: its documents, parts and questions, written as data that the
// workbook filler and the document writer both read.
#pragma once

#include <string>
#include <vector>

namespace tools {

// One cell of a question's block in the workbook: a short label shown beside it, a formula in which
// "[label]" stands for the address of another cell of the question (or of its set-up), and the
// number format the cell shows its value in.
struct DemoCell {
  std::string label;
  std::string formula;
  std::string format;
};

enum class ChoiceLayout {
  kSeparateLines,  // each choice a paragraph of its own
  kOneLine         // all five on one line, five blanks before "b.", "c.", "d." and "e."
};

// One question, or the set-up passage of a family (a code ending in "m" with no member letter,
// and no answer). In the stem, "{label}" stands for the linked number of that cell.
struct DemoQuestion {
  std::string code;
  std::string title;  // the heading's text after the code; empty for a set-up
  std::vector<DemoCell> cells;
  std::string stem;
  std::string answer;  // label of the correct choice; empty for a set-up
  // The five choices' labels, the answer among them. The workbook draws where the answer stands
  // at every calculation; the wrong choices fill the other places in this order.
  std::vector<std::string> choices;
  ChoiceLayout layout = ChoiceLayout::kSeparateLines;
  std::string note;  // hidden note for the teacher; empty for none

  bool IsSetUp() const { return answer.empty(); }
};

struct DemoPart {
  std::string code;   // two letters, the first two of each question code
  std::string title;  // the part heading's text after "Part <code> "
  std::string sheet;  // the workbook sheet that holds the part's numbers
  std::vector<DemoQuestion> questions;
};

struct DemoDocument {
  std::string file_name;
  std::string title;  // what the document holds, named in its title heading
  std::vector<DemoPart> parts;
};

// The "Parameters" sheet: rows shared by every part (the market rate, inflation, ...).
struct DemoParameter {
  std::string label;
  std::string formula;
  std::string format;
};

// The names of the demo title and its files.
struct DemoTitleNames {
  std::string title = "Corvane Demo Finance";
  std::string title_code = "DFIN";
  std::string folder = "DemoFinance";  // the testbank folder, inside the data folder
  std::string settings_file = "DemoFinance.ini";
  std::string workbook = "DFIN.xls";
  std::string catalog = "DFINCatalog.doc";
};

// The documents of the demo title, in the order of the settings file (the user questions first);
// a fresh copy each call, never failing.
std::vector<DemoDocument> DemoDocuments();

// The rows of the "Parameters" sheet, from row 2 down (row 1 holds the column titles); a fresh
// copy each call, never failing.
std::vector<DemoParameter> DemoParameters();

}  // namespace tools
