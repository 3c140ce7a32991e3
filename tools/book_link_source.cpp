// Resolves "Sheet!RnCm" items against a Book: the cell's value through its number format.
#include "book_link_source.h"

#include <charconv>
#include <filesystem>

namespace tools {

namespace {

// Accepts only a whole positive int. "12" gives 12, while "3x", "" and "0" give nullopt, and so
// does an out-of-range value, which from_chars reports as an error.
std::optional<int> Number(std::string_view text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
  return n;
}

// Compares normalized paths lexically, without touching the filesystem. "a/./b.xls" equals
// "a/b.xls", but a relative path and an absolute path differ.
bool SameFile(const std::string& a, const std::string& b) {
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

}  // namespace

// Splits at the last '!'. For example, "'My sheet'!R3C2" gives sheet "My sheet" and the zero-based
// address {2, 1}.
std::optional<CellItem> ParseCellItem(std::string_view item) {
  const std::size_t bang = item.rfind('!');
  if (bang == std::string_view::npos || bang == 0) return std::nullopt;
  std::string sheet(item.substr(0, bang));
  if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
    sheet = sheet.substr(1, sheet.size() - 2);
  }
  const std::string_view cell = item.substr(bang + 1);
  // "R1C1" is the shortest valid cell, so anything under four characters fails here.
  if (cell.size() < 4 || (cell[0] != 'R' && cell[0] != 'r')) return std::nullopt;
  const std::size_t c = cell.find_first_of("Cc");
  if (c == std::string_view::npos) return std::nullopt;
  const auto row = Number(cell.substr(1, c - 1));
  const auto col = Number(cell.substr(c + 1));
  if (!row || !col) return std::nullopt;
  return CellItem{sheet, {*row - 1, *col - 1}};
}

BookLinkSource::BookLinkSource(const office::excel::Book& book, std::string workbook_path)
    : book_(book), workbook_path_(std::move(workbook_path)) {}

// Checks the file, then the item, then the sheet, and returns the first failure's reason without
// text; on success the reason is empty.
office::LinkAnswer BookLinkSource::Resolve(const office::LinkRequest& request) {
  if (!SameFile(request.file, workbook_path_)) {
    return {std::nullopt, "The link names " + request.file + ", not " + workbook_path_ + "."};
  }
  const auto cell = ParseCellItem(request.item);
  if (!cell) return {std::nullopt, "The item " + request.item + " is not one cell."};
  const auto sheet = book_.FindSheet(cell->sheet);
  if (!sheet) return {std::nullopt, "The workbook has no sheet " + cell->sheet + "."};
  return {book_.GetText(*sheet, cell->at), ""};
}

}  // namespace tools
