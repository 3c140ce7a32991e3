// Rich content in the demo title's questions: a table, pictures, numbered and bulleted lists, an
// equation and a footnote, put into written testbank documents the way a teacher's office program
// writes them (its own parts, relationships and numbering definitions), so that what the program
// makes from those questions can be checked to carry them.
#pragma once

#include <string>
#include <vector>

namespace tools {

// What each rich question holds, by its code: the text a test finds in the outputs.
struct RichDemoContent {
  // FV01: a table after the stem, its first row one cell spanning three columns, one cell showing
  // the deposit's linked number.
  std::string table_code = "FV01";
  std::string table_title = "Growth of the deposit";
  std::vector<std::string> table_headings = {"Year", "Factor", "Balance"};
  // FV02: a PNG picture after the stem; AN05m's set-up holds another under the same
  // relationship id in its own document.
  std::string picture_code = "FV02";
  std::string picture_relationship = "rId8";
  // FV03: a numbered list of three statements after the stem (numbering id 1 of its document).
  std::string list_code = "FV03";
  std::vector<std::string> list_items = {"Deposits come at the end of each year.",
                                         "The rate stays the same every year.",
                                         "No money is taken out before the last deposit."};
  // AN05m: a bulleted list ending the set-up, under numbering id 1 of its own document.
  std::vector<std::string> bullet_items = {"Payments are monthly.", "The rate is fixed."};
  // PV01: an equation paragraph after the stem; its linear text.
  std::string equation_code = "PV01";
  std::string equation_text = "PV=F/(1+r)^n";
  // PV02: a footnote at the end of the stem.
  std::string footnote_code = "PV02";
  std::string footnote_text = "An ordinary annuity pays at the end of each period.";
  // PV02: a cash-flow table, two by two, closing the question after its last line; its bookmark
  // ends inside the table's last cell, as another word processor writes a bookmark that closes
  // with a table.
  std::string closing_table_code = "PV02";
  std::vector<std::string> closing_table_cells = {"Period", "Cash flow", "Year 1", "250.00"};
  // AN05m: a table that ends the set-up passage, two by two.
  std::string set_up_table_code = "AN05m";
  std::vector<std::string> set_up_table_cells = {"Loan", "Monthly", "Term", "Fixed"};
};

// The picture bytes of the rich content: a small PNG, 16 by 8 red pixels for the time-value
// document, 8 by 8 blue ones for the annuities document.
std::string RichDemoPicture(bool time_value);

// Adds the rich content to the demo title's documents DFIN_TimeValue.doc and
// DFIN_AnnuitiesBonds.doc in testbank_folder (written by WriteDemoTitle): inside the bookmarks of
// the questions named above, the numbers, answers and choices left as they were. Throws
// office::Error when a document cannot be read or written, or lacks a question's bookmark.
void AddRichDemoContent(const std::string& testbank_folder);

}  // namespace tools
