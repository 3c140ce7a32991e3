#include "page_files.h"

#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"

namespace course::testing {

std::vector<std::string> ShownTexts(const office::excel::Workbook& book) {
  std::vector<std::string> texts;
  for (int s = 1; s <= book.Sheets().Count(); ++s) {
    const auto sheet = book.Sheets().Item(s);
    const auto last = sheet.Cells().SpecialCells(11);
    for (int r = 1; r <= last.Row(); ++r) {
      for (int c = 1; c <= last.Column(); ++c) {
        const auto cell = sheet.Cells(r, c);
        texts.push_back(cell.Text());
        texts.push_back(cell.Formula());
      }
    }
  }
  return texts;
}

std::vector<std::string> Leaked(const std::vector<std::string>& texts,
                                const std::vector<std::string>& secrets) {
  std::vector<std::string> leaked;
  for (const std::string& secret : secrets) {
    for (const std::string& text : texts) {
      if (text.find(secret) == std::string::npos) continue;
      leaked.push_back(secret);
      break;
    }
  }
  return leaked;
}

}  // namespace course::testing
