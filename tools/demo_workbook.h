// The demo title's workbook, built in code: a "Parameters" sheet and one sheet per part, each
// question a block of labelled cells whose random inputs are drawn anew at every calculation.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "demo_content.h"
#include "office/excel/calc/book.h"
#include "office/excel/files/workbook_content.h"

namespace tools {

// Where one cell of the demo stands in the workbook.
struct DemoCellRef {
  std::string sheet;
  office::excel::CellAddress at;
  // The cell as a LINK field names it: "Sheet!R<row>C<column>", counted from 1; never fails.
  std::string Item() const;
};

// The cells of the demo's questions, by question code and label. A member of a set-up family also
// finds the labels of its set-up; every question has the cells "pos" (where its answer stands),
// "key" (that choice's letter) and "ch1" to "ch5" (the choices in printed order).
class DemoWorkbookCells {
 public:
  // The cell of a label as the question sees it, or nullopt when it has none of that name.
  std::optional<DemoCellRef> Find(const std::string& code, const std::string& label) const;
  // The same; throws office::Error 9 when the question has no such cell.
  DemoCellRef At(const std::string& code, const std::string& label) const;
  // Every cell of the demo, question code and label first.
  const std::map<std::pair<std::string, std::string>, DemoCellRef>& All() const { return cells_; }

  // Records a cell, replacing one of the same question and label.
  void Add(const std::string& code, const std::string& label, DemoCellRef ref);

 private:
  std::map<std::pair<std::string, std::string>, DemoCellRef> cells_;
};

// The label of printed choice k (1 to 5) of a question: "ch1" ... "ch5" (any k gives "ch" and k).
std::string PrintedChoiceLabel(int k);

// Adds the demo's sheets and cells to an empty book and calculates it. Throws office::Error 1004
// when a formula of the content does not parse, 5 when it names a label the question lacks.
DemoWorkbookCells FillDemoWorkbook(office::excel::Book& book);

// Sets the column widths of every sheet of the content's book, filled by FillDemoWorkbook: the
// label column as wide as its longest label, the value column wide enough for any value drawn.
void SetDemoColumnWidths(office::excel::WorkbookContent& content);

// Seeds the book's generator and calculates until no cell of the demo shows an error value, at
// most max_draws times. Returns whether a draw without errors was reached.
bool DrawWithoutErrors(office::excel::Book& book, const DemoWorkbookCells& cells,
                       std::uint64_t seed, int max_draws = 100);

}  // namespace tools
