#include "office/excel/files/html_writer.h"

#include <algorithm>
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

// The style of one cell's element: everything the cell's look adds to it. A value in General
// alignment is aligned as the sheet shows it: numbers to the right, logicals and errors centred.
// A cell that wraps its text wraps it where the page is too narrow for it; every other cell
// keeps its text on one line.
std::string CellCss(const CellFormat& look, bool bold, const Value& value) {
  std::string css;
  switch (look.horizontal.value_or(xl::kGeneral)) {
    case xl::kLeft:
      css += "text-align:left;";
      break;
    case xl::kCenter:
    case xl::kCenterAcrossSelection:
      css += "text-align:center;";
      break;
    case xl::kRight:
      css += "text-align:right;";
      break;
    default:
      if (value.IsNumber()) css += "text-align:right;";
      if (value.IsBoolean() || value.IsError()) css += "text-align:center;";
  }
  if (look.vertical == xl::kTop) css += "vertical-align:top;";
  if (look.vertical == xl::kCenter) css += "vertical-align:middle;";
  if (look.wrap_text.value_or(false)) css += "white-space:pre-wrap;";
  if (bold) css += "font-weight:bold;";
  return css;
}

// One sheet as a table: rows 1 to the last used, columns A to the last used at their widths,
// hidden columns left out; a merged area is one cell spanning the cells it covers.
class TableWriter {
 public:
  TableWriter(const WorkbookContent& content, const Sheet& sheet)
      : content_(content), book_(*content.book), sheet_(sheet) {
    auto found = content.layouts.find(sheet.Id());
    layout_ = found == content.layouts.end() ? nullptr : &found->second;
    for (int c = 0; c <= sheet.LastColumn(); ++c) {
      if (layout_ && layout_->hidden_columns.contains(c)) continue;
      double width = layout_ ? layout_->default_column_width : kStandardColumnWidth;
      if (layout_) {
        auto set = layout_->column_widths.find(c);
        if (set != layout_->column_widths.end()) width = set->second;
      }
      columns_.push_back(c);
      pixels_.push_back(WidthPixels(width));
    }
  }

  void Append(std::string& out) const {
    out += "<table>\n";
    for (int px : pixels_) out += "<col style=\"width:" + std::to_string(px) + "px\">\n";
    for (int r = 0; r <= sheet_.LastRow(); ++r) {
      out += "<tr>";
      for (int c : columns_) AppendCell(out, r, c);
      out += "</tr>\n";
    }
    out += "</table>\n";
  }

 private:
  // Writes the cell at row `r`, column `c`, unless a merged area covers it.
  void AppendCell(std::string& out, int r, int c) const {
    bool covered = false;
    const Area* merged = MergedFrom(r, c, covered);
    if (covered) return;
    const CellAddress at{r, c};
    const Value value = book_.GetValue(sheet_.Id(), at);
    const std::string text = book_.GetText(sheet_.Id(), at);
    const CellStyle* style = layout_ ? layout_->StyleAt(r, c) : nullptr;
    const CellFormat look = content_.LookOf(style);
    const bool bold = style && style->bold;
    long span = 1;
    int rows = 1;
    if (merged) {
      span = std::count_if(columns_.begin(), columns_.end(), [&](int shown) {
        return shown >= merged->col0 && shown <= merged->col1;
      });
      rows = std::min(merged->row1, sheet_.LastRow()) - r + 1;
    }
    out += "<td";
    if (span > 1) out += " colspan=\"" + std::to_string(span) + "\"";
    if (rows > 1) out += " rowspan=\"" + std::to_string(rows) + "\"";
    const std::string css = CellCss(look, bold, value);
    out += css.empty() ? ">" : " style=\"" + css + "\">";
    out += office::HtmlEscaped(text);
    out += "</td>";
  }

  // The merged area that starts at (row, col), if any: the cell is its first row's first shown
  // column. `covered` tells whether the cell lies inside a merged area without starting it.
  const Area* MergedFrom(int row, int col, bool& covered) const {
    covered = false;
    if (!layout_) return nullptr;
    for (const Area& area : layout_->merged) {
      if (!area.Contains(row, col)) continue;
      const auto first = std::find_if(columns_.begin(), columns_.end(),
                                      [&](int shown) { return shown >= area.col0; });
      if (area.row0 == row && first != columns_.end() && *first == col) return &area;
      covered = true;
    }
    return nullptr;
  }

  const WorkbookContent& content_;
  const Book& book_;
  const Sheet& sheet_;
  const SheetLayout* layout_ = nullptr;
  std::vector<int> columns_;  // the shown columns, left to right
  std::vector<int> pixels_;   // their widths
};

void AppendTable(std::string& out, const WorkbookContent& content, const Sheet& sheet) {
  TableWriter(content, sheet).Append(out);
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
