/*
 * Reads sheet-qualified cell and range addresses in A1 or absolute R1C1 notation, and finds the
 * area a text names in a book. ParseRangeAddress splits off the sheet, parses each end with
 * ParseCell and normalises the corners. ResolveRangeText tries an address first; when the text is
 * no address, it looks it up as a defined name in a sheet's scope. Either way, every sheet it
 * lands on must exist in the book.
 */
#include "office/excel/calc/range_address.h"

#include <cctype>

namespace office::excel {
namespace {

std::optional<int> Digits(std::string_view s) {
  // Seven digits at most keep n below 10,000,000, so it cannot overflow an int; kMaxRows and
  // kMaxColumns then bound it.
  if (s.empty() || s.size() > 7) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "R2C3" (absolute only) as a 0-based address.
std::optional<CellAddress> ParseR1C1(std::string_view s) {
  // "R1C1" is the shortest form. A missing number after either letter makes Digits fail on an
  // empty string.
  if (s.size() < 4 || (s[0] != 'R' && s[0] != 'r')) return std::nullopt;
  const std::size_t c = s.find_first_of("Cc", 1);
  if (c == std::string_view::npos) return std::nullopt;
  auto row = Digits(s.substr(1, c - 1));
  auto col = Digits(s.substr(c + 1));
  if (!row || !col || *row < 1 || *row > kMaxRows || *col < 1 || *col > kMaxColumns)
    return std::nullopt;
  // R1C1 counts from 1: "R2C3" gives row 1, column 2.
  return CellAddress{*row - 1, *col - 1};
}

std::optional<CellAddress> ParseCell(std::string_view s) {
  // A1 is tried first; R1C1 only when that fails.
  if (auto a = ParseA1(s)) return a;
  return ParseR1C1(s);
}

}  // namespace

std::optional<RangeAddress> ParseRangeAddress(std::string_view text) {
  RangeAddress out;
  // The last "!" separates the sheet, so a quoted sheet name may itself hold "!".
  const std::size_t bang = text.rfind('!');
  if (bang != std::string_view::npos) {
    std::string_view sheet = text.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
      std::string unquoted;
      // Drops the outer quotes and collapses each doubled quote: "'It''s'" reads as It's.
      for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
        unquoted += sheet[i];
        if (sheet[i] == '\'' && i + 2 < sheet.size() && sheet[i + 1] == '\'') ++i;
      }
      out.sheet = unquoted;
    } else {
      out.sheet = std::string(sheet);
    }
    text = text.substr(bang + 1);
  }
  const std::size_t colon = text.find(':');
  auto a = ParseCell(text.substr(0, colon));
  // With no colon both corners are the same cell.
  auto b = colon == std::string_view::npos ? a : ParseCell(text.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  // min and max put the corners in order, so "C4:A1" gives the same area as "A1:C4".
  out.area = Area{kHostSheet, std::min(a->row, b->row), std::min(a->col, b->col),
                  std::max(a->row, b->row), std::max(a->col, b->col)};
  return out;
}

std::optional<Area> ResolveRangeText(Book& book, SheetId from_sheet, std::string_view text) {
  if (auto address = ParseRangeAddress(text)) {
    SheetId sheet = from_sheet;
    if (address->sheet) {
      auto id = book.FindSheet(*address->sheet);
      if (!id) return std::nullopt;
      sheet = *id;
    }
    Area area = address->area;
    area.sheet = sheet;
    return area;
  }
  // No address, so the text is taken as a defined name, optionally prefixed by the sheet whose
  // scope holds it.
  std::string_view name = text;
  SheetId scope = from_sheet;
  if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
    std::string_view sheet = text.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'')
      sheet = sheet.substr(1, sheet.size() - 2);
    auto id = book.FindSheet(sheet);
    if (!id) return std::nullopt;
    scope = *id;
    name = text.substr(bang + 1);
  }
  if (name.empty() || !book.FindSheet(scope)) return std::nullopt;
  auto ref = book.ResolveName(name, scope);
  // Only the first area of a multi-area name is returned.
  if (!ref || ref->areas.empty()) return std::nullopt;
  Area area = ref->areas.front();
  // A name whose area refers to its own sheet takes the scope sheet.
  if (area.sheet == kHostSheet) area.sheet = scope;
  if (!book.FindSheet(area.sheet)) return std::nullopt;
  return area;
}

}  // namespace office::excel
