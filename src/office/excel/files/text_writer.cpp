/*
 * Writes one sheet as delimited text, one line per row up to the last used row and column, quoting
 * only the fields that need it.
 */
#include "office/excel/files/text_writer.h"

namespace office::excel {

std::string WriteDelimitedText(const WorkbookContent& content, SheetId sheet_id, char separator) {
  const Book& book = *content.book;
  const Sheet* sheet = book.FindSheet(sheet_id);
  if (!sheet) return "";
  const int last_row = sheet->LastRow();
  const int last_col = sheet->LastColumn();
  // The trailing '\0' makes `specials` a C string for find_first_of. A field containing any of
  // these characters is quoted with its inner quotes doubled, so a"b becomes "a""b".
  const char specials[] = {separator, '"', '\r', '\n', '\0'};
  std::string out;
  for (int r = 0; r <= last_row; ++r) {
    for (int c = 0; c <= last_col; ++c) {
      if (c > 0) out += separator;
      const std::string text = book.GetText(sheet_id, CellAddress{r, c});
      if (text.find_first_of(specials) == std::string::npos) {
        out += text;
        continue;
      }
      out += '"';
      for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
      }
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace office::excel
