// What the course template builders share: a new workbook in its own spreadsheet instance, and
// cells written by column number (1 is A) and row as labels, numbers and formulas.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "office/excel/object_model/application.h"

namespace tools {

// Column letters of a 1-based column number: 1 is "A", 27 is "AA".
std::string Col(int column);
// "B8" for (2, 8); absolute ("$B$8") when asked.
std::string Cell(int column, int row, bool absolute = false);

class TemplateBook {
 public:
  // A new workbook whose first sheet is named first_sheet.
  explicit TemplateBook(const std::string& first_sheet);
  office::excel::Workbook& Book() { return book_; }
  office::excel::Worksheet Sheet(const std::string& name) { return book_.Sheets().Item(name); }
  // A sheet added after the last one.
  office::excel::Worksheet AddSheet(const std::string& name);
  // Workbook-level name over an address of a sheet ("$E$8:$E$9").
  void Name(const std::string& name, const std::string& sheet, const std::string& address);
  // Recalculates, selects A1 of the first sheet (active on opening) and saves to path.
  void Save(const std::string& path, const std::string& active_sheet);

 private:
  office::excel::Application excel_;
  office::excel::Workbook book_;
};

void Label(const office::excel::Worksheet& sheet, const std::string& address,
           const std::string& text);
void Number(const office::excel::Worksheet& sheet, const std::string& address, double value);
void Formula(const office::excel::Worksheet& sheet, const std::string& address,
             const std::string& formula);
// Labels along a row from the given columns.
void Headings(const office::excel::Worksheet& sheet, int row,
              const std::vector<std::pair<int, std::string>>& headings);

}  // namespace tools
