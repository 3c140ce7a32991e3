#include "office/excel/files/html_writer.h"

#include <cmath>

#include "office/common/html_text.h"

namespace office::excel {
namespace {

// A column width in characters of the standard font as screen pixels (8.43 is 64).
int WidthPixels(double characters) {
  return static_cast<int>(std::floor(characters * 7 + 5));
}

std::string PageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         office::HtmlEscaped(title) +
         "</title>\n<style>\n"
         "table{border-collapse:collapse;table-layout:fixed}\n"
         "td{font-family:Calibri,Arial,sans-serif;font-size:11pt;padding:0 2px;"
         "white-space:pre;overflow:hidden;vertical-align:bottom}\n"
         "</style>\n</head>\n<body>\n";
}

constexpr const char* kPageEnd = "</body>\n</html>\n";

// The style of one cell's element: everything the cell's look adds to it. A value is aligned as
// the sheet shows it in General alignment: numbers to the right, logicals and errors centred.
std::string CellStyle(const SheetLayout* layout, int row, int col, const Value& value) {
  std::string css;
  if (value.IsNumber()) css += "text-align:right;";
  if (value.IsBoolean() || value.IsError()) css += "text-align:center;";
  if (layout) {
    auto style = layout->styles.find(CellKey(row, col));
    if (style != layout->styles.end() && style->second.bold) css += "font-weight:bold;";
  }
  return css;
}

// The sheet as a table: rows 1 to the last used, columns A to the last used, hidden columns left
// out.
void AppendTable(std::string& out, const WorkbookContent& content, const Sheet& sheet) {
  const Book& book = *content.book;
  auto found = content.layouts.find(sheet.Id());
  const SheetLayout* layout = found == content.layouts.end() ? nullptr : &found->second;
  std::vector<int> columns;
  for (int c = 0; c <= sheet.LastColumn(); ++c)
    if (!layout || !layout->hidden_columns.contains(c)) columns.push_back(c);
  out += "<table>\n";
  for (int c : columns) {
    double width = layout ? layout->default_column_width : kStandardColumnWidth;
    if (layout) {
      auto set = layout->column_widths.find(c);
      if (set != layout->column_widths.end()) width = set->second;
    }
    out += "<col style=\"width:" + std::to_string(WidthPixels(width)) + "px\">\n";
  }
  for (int r = 0; r <= sheet.LastRow(); ++r) {
    out += "<tr>";
    for (int c : columns) {
      const CellAddress at{r, c};
      const std::string css = CellStyle(layout, r, c, book.GetValue(sheet.Id(), at));
      out += css.empty() ? "<td>" : "<td style=\"" + css + "\">";
      out += office::HtmlEscaped(book.GetText(sheet.Id(), at));
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

bool IsShown(const WorkbookContent& content, SheetId sheet) {
  auto found = content.layouts.find(sheet);
  return found == content.layouts.end() || found->second.visibility == SheetVisibility::kVisible;
}

}  // namespace

std::string WriteHtmlWorkbook(const WorkbookContent& content, const std::string& title) {
  const Book& book = *content.book;
  std::vector<const Sheet*> shown;
  for (int i = 0; i < book.SheetCount(); ++i)
    if (IsShown(content, book.SheetAt(i).Id())) shown.push_back(&book.SheetAt(i));
  std::string out = PageStart(title);
  for (const Sheet* sheet : shown) {
    if (shown.size() > 1) out += "<h2>" + office::HtmlEscaped(sheet->Name()) + "</h2>\n";
    AppendTable(out, content, *sheet);
  }
  return out + kPageEnd;
}

std::string WriteHtmlSheet(const WorkbookContent& content, SheetId sheet_id,
                           const std::string& div_id, const std::string& title) {
  std::string out = PageStart(title);
  if (const Sheet* sheet = content.book->FindSheet(sheet_id)) {
    if (!div_id.empty()) out += "<div id=\"" + office::HtmlEscaped(div_id) + "\">\n";
    AppendTable(out, content, *sheet);
    if (!div_id.empty()) out += "</div>\n";
  }
  return out + kPageEnd;
}

}  // namespace office::excel
