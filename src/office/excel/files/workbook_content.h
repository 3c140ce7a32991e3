// WorkbookContent: everything a workbook file holds, as the engine keeps it: the Book with its
// cells, formulas and names, and beside it what the calculation does not need (each sheet's
// visibility, column widths, merged cells, selected cell and cell styles, the active sheet) and
// the package parts read from the file that the engine does not model (themes, drawings, printer
// settings), kept so that a workbook opened, changed and saved keeps its look.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "office/common/zip_package.h"
#include "office/excel/calc/book.h"
#include "office/excel/files/cell_format.h"

namespace office::excel {

// Sheet visibility, numbered as the object model numbers it.
enum class SheetVisibility { kVisible = -1, kHidden = 0, kVeryHidden = 2 };

// The look of one cell beyond its number format (which the Book keeps).
struct CellStyle {
  int xf = -1;        // the cell format it was read with, -1 for none (a new cell)
  bool bold = false;  // Font.Bold
  // What was changed of the rest of the look since it was read (null: nothing); cells changed
  // together share it.
  std::shared_ptr<const CellFormat> format = {};
};

// A cell's text as the file formatted it, in runs of their own font, size or colour.
struct RichText {
  std::string text;  // what the runs spell, as the cell holds it
  std::string runs;  // the string item's elements (its <r> runs and phonetic readings) as XML
};

// The standard column width, in characters of the standard font: that of a column when neither
// it nor its sheet sets one.
inline constexpr double kStandardColumnWidth = 8.43;

// Key of a cell in the style maps: row and column packed.
inline std::uint64_t CellKey(int row, int col) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
         static_cast<std::uint32_t>(col);
}
inline CellAddress CellOfKey(std::uint64_t key) {
  return CellAddress{static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu)};
}

// What a sheet holds besides its cells. Rows and columns are those of the Book (0-based); a
// row or column insert must move these along with the cells.
struct SheetLayout {
  SheetVisibility visibility = SheetVisibility::kVisible;
  std::map<int, double> column_widths;                 // in characters of the standard font
  double default_column_width = kStandardColumnWidth;  // of the columns not in column_widths
  std::set<int> hidden_columns;
  std::vector<Area> merged;
  CellAddress selected;  // the active cell
  Area selection;        // the selected range, which holds the active cell
  std::unordered_map<std::uint64_t, CellStyle> styles;  // cells with a style of their own
  // Row attributes read from the file (height, hidden, style) other than the row number, kept.
  std::map<int, std::vector<std::pair<std::string, std::string>>> row_attributes;
  // Cells whose text the file formatted in runs: written back with them while the cell holds the
  // text they spell.
  std::unordered_map<std::uint64_t, std::shared_ptr<const RichText>> rich_text;
  // Formulas the engine cannot read (the cell keeps the stored result), written back as read.
  std::unordered_map<std::uint64_t, std::string> kept_formulas;
  // The cells of those kept formulas that are array formulas, written back with them.
  std::unordered_map<std::uint64_t, Area> kept_array_cells;
  std::string part;  // the package part it was read from ("xl/worksheets/sheet1.xml"), or ""

  // Whole rows and whole columns formatted: the look of their cells that have none of their own
  // (a row's before a column's). They move with their rows and columns as the cell styles do.
  std::map<int, CellStyle> row_styles;
  std::map<int, CellStyle> column_styles;
  // The style a cell is shown and written with: its own, else its row's, else its column's;
  // null for the default look.
  const CellStyle* StyleAt(int row, int col) const {
    if (auto it = styles.find(CellKey(row, col)); it != styles.end()) return &it->second;
    if (auto it = row_styles.find(row); it != row_styles.end()) return &it->second;
    if (auto it = column_styles.find(col); it != column_styles.end()) return &it->second;
    return nullptr;
  }
};

// A defined name the engine cannot read, written back as read.
struct KeptName {
  std::string name;
  int local_sheet = -1;   // 0-based sheet position for a sheet-level name
  std::string refers_to;  // without "="
  bool hidden = false;
};

struct WorkbookContent {
  // An empty workbook (no sheets) calculating through `engine`, which must outlive it.
  explicit WorkbookContent(CalcEngine& engine) : book(std::make_unique<Book>(engine)) {}

  std::unique_ptr<Book> book;
  std::map<SheetId, SheetLayout> layouts;  // by sheet id; a sheet without an entry has defaults
  int active_sheet = 0;                    // 0-based position
  std::vector<KeptName> kept_names;
  std::vector<std::string> hidden_names;  // names marked hidden in the file
  office::ZipParts package;  // the parts read from the file, written back except those regenerated
  // The look of each cell format of the file's styles part, by index (empty for a new workbook).
  std::vector<CellFormat> file_formats;

  // The whole look of a cell of that style (null: the default look): the file's cell format it
  // was read with (for a new cell the file's default one) with the changes laid over it.
  CellFormat LookOf(const CellStyle* style) const {
    const int xf = style ? style->xf : -1;
    CellFormat look = file_formats.empty() ? DefaultCellFormat()
                      : xf >= 0 && xf < static_cast<int>(file_formats.size())
                          ? file_formats[static_cast<std::size_t>(xf)]
                          : file_formats.front();
    if (style && style->format) look.Apply(*style->format);
    return look;
  }
  // Whether a cell of that style holds its text after an apostrophe (LookOf(style).quote_prefix,
  // without making the whole look).
  bool QuotePrefixOf(const CellStyle* style) const {
    if (style && style->format && style->format->quote_prefix) return *style->format->quote_prefix;
    if (file_formats.empty()) return false;
    const int xf = style ? style->xf : -1;
    const CellFormat& file = xf >= 0 && xf < static_cast<int>(file_formats.size())
                                 ? file_formats[static_cast<std::size_t>(xf)]
                                 : file_formats.front();
    return file.quote_prefix.value_or(false);
  }
  // The layout of a sheet, created with defaults when it has none.
  SheetLayout& Layout(SheetId sheet) { return layouts[sheet]; }
};

}  // namespace office::excel
