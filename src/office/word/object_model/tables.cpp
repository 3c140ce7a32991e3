/*
 * Builds and edits tables that live in the story as marks. Cell marks carry CellData with a
 * preserved <w:tcPr>, and row marks carry RowData; the first row's RowData holds the table's
 * <w:tblPr> and <w:tblGrid>. TableAround and TablesIn locate table spans by scanning marks. Tables
 * and Cells rescan their [start, end) range on every call, and Table reads its span through a
 * tracked handle. Every property edit follows one path: parse the preserved XML into
 * PropertiesXml, change it, then write it back through SetProperties or the cell's field and call
 * Touch(). ConvertToTable copies whole paragraphs, cuts them into cells, and swaps in a rebuilt
 * fragment.
 */
#include "office/word/object_model/tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "office/common/ooxml_xml.h"
#include "office/word/model/styles.h"
#include "platform/error.h"

namespace office::word {
namespace {

// The order in which <w:tblPr> children are placed when one is added, so a new child lands after
// those that precede it.
constexpr std::array<const char*, 17> kTablePropertyOrder = {"w:tblStyle",
                                                             "w:tblpPr",
                                                             "w:tblOverlap",
                                                             "w:bidiVisual",
                                                             "w:tblStyleRowBandSize",
                                                             "w:tblStyleColBandSize",
                                                             "w:tblW",
                                                             "w:jc",
                                                             "w:tblCellSpacing",
                                                             "w:tblInd",
                                                             "w:tblBorders",
                                                             "w:shd",
                                                             "w:tblLayout",
                                                             "w:tblCellMar",
                                                             "w:tblLook",
                                                             "w:tblCaption",
                                                             "w:tblDescription"};
// The same placement order for <w:tcPr> children.
constexpr std::array<const char*, 12> kCellPropertyOrder = {
    "w:cnfStyle", "w:tcW",    "w:gridSpan", "w:hMerge",        "w:vMerge",    "w:tcBorders",
    "w:shd",      "w:noWrap", "w:tcMar",    "w:textDirection", "w:tcFitText", "w:vAlign"};

// The look of a new table: heading rows and first column on, no vertical banding.
constexpr unsigned kFirstRow = 0x20, kLastRow = 0x40, kFirstColumn = 0x80, kLastColumn = 0x100,
                   kNoHBand = 0x200, kNoVBand = 0x400;

// Borders given to a "Table Grid" style created by Table::Style: all four edges and both inside
// lines single.
constexpr const char* kTableGridBorders =
    "<w:tblPr><w:tblBorders>"
    "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "</w:tblBorders></w:tblPr>";

// A properties element (<w:tblPr>, <w:tcPr>) kept as XML, parsed to be changed and written back.
class PropertiesXml {
 public:
  // Empty, unparsable or rootless XML becomes a fresh empty element of the given name, so Root()
  // always has an element to edit.
  PropertiesXml(const std::string& xml, const char* name) {
    if (xml.empty() || !ooxml::ParseXml(doc_, xml) || !doc_.document_element()) {
      doc_.reset();
      doc_.append_child(name);
    }
  }
  pugi::xml_node Root() const { return doc_.document_element(); }
  // The named child, made where the order puts it when there is none.
  template <std::size_t N>
  pugi::xml_node Child(const char* name, const std::array<const char*, N>& order) {
    pugi::xml_node c = Root().child(name);
    return c ? c : ooxml::InsertInOrder(Root(), name, order, ooxml::Unnamed::kLast);
  }
  std::string Xml() const { return ooxml::ElementXml(Root()); }

 private:
  pugi::xml_document doc_;
};

void SetAttr(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value.c_str());
}

// Writes the look both as a four-digit hex w:val and as one attribute per flag. For
// kFirstRow|kFirstColumn|kNoVBand = 0x20|0x80|0x400 = 0x4A0 it gives w:val "04A0", with firstRow,
// firstColumn and noVBand "1" and the rest "0".
std::string LookXml(unsigned look) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", look);
  auto flag = [&](unsigned bit) { return (look & bit) ? "1" : "0"; };
  return std::string("<w:tblLook w:val=\"") + hex + "\" w:firstRow=\"" + flag(kFirstRow) +
         "\" w:lastRow=\"" + flag(kLastRow) + "\" w:firstColumn=\"" + flag(kFirstColumn) +
         "\" w:lastColumn=\"" + flag(kLastColumn) + "\" w:noHBand=\"" + flag(kNoHBand) +
         "\" w:noVBand=\"" + flag(kNoVBand) + "\"/>";
}

// A position ends a table paragraph when it is a cell or row mark, or a paragraph mark whose
// format is in_table.
bool IsTableParagraphEnd(const Story& s, long pos) {
  return s.IsCellMark(pos) || s.IsRowMark(pos) ||
         (s.At(pos) == ch::kParagraph && s.ParaFormats().Get(s.ParaIdAt(pos)).in_table);
}

const RowData* RowAt(const Story& s, long pos) {
  return s.IsRowMark(pos) ? std::get_if<RowData>(&s.Object(s.ObjectIdAt(pos))) : nullptr;
}

}  // namespace

// Returns {-1, -1} when pos is outside the story or its paragraph is not in a table. Example: two
// touching tables with rows [0,10), [10,20) and a second table starting at 20. For pos 15, the
// scan goes back to 0, and the first row's mark sets start 0. The row at 20 starts a table
// beginning after pos, so the result is {0, 20}.
std::pair<long, long> TableAround(const Story& s, long pos) {
  if (pos < 0 || pos >= s.Length() || !s.ParaFormats().Get(s.ParaIdOfParagraphAt(pos)).in_table)
    return {-1, -1};
  // Back to the start of the run of table paragraphs, then forward row by row: a row whose mark
  // starts a table begins a new one.
  long run = pos;
  while (run > 0 && IsTableParagraphEnd(s, run - 1)) --run;
  long start = run;
  long row_start = run;
  long end = -1;
  for (long i = run; i < s.Length(); ++i) {
    const bool table_end = IsTableParagraphEnd(s, i);
    // A paragraph end that belongs to no table stops the scan there.
    if (!table_end && IsParagraphEnd(s.At(i))) {
      end = i;
      break;
    }
    const RowData* row = RowAt(s, i);
    if (!row) continue;
    // A table-starting row that begins after pos is the next table, so this one ends where that
    // row starts.
    if (row->starts_table && row_start > pos && end < 0) {
      end = row_start;
      break;
    }
    // A table-starting row at or before pos moves start up, skipping earlier touching tables.
    if (row->starts_table) start = row_start;
    row_start = i + 1;
  }
  // Reaching the story's end without a stop puts the end after the last row seen.
  if (end < 0) end = row_start;
  return {start, std::max(end, start)};
}

std::pair<long, long> ConvertToTable(DocumentData& doc, long start, long end,
                                     TableSeparator separator, long rows, long columns,
                                     bool auto_fit) {
  Story& s = doc.model.story;
  start = std::clamp(start, 0L, s.Length() - 1);
  end = std::clamp(end, start, s.Length());
  // The span widens to whole paragraphs: back to the first selected paragraph's start, and on past
  // the last selected character's paragraph mark.
  long from = start;
  while (from > 0 && !IsParagraphEnd(s.At(from - 1))) --from;
  const long to = s.ParagraphEndAt(std::max(start, end - 1)) + 1;
  for (long i = from; i < to; ++i) {
    // Any table mark or in-table paragraph in the span throws err::kInvalidCall before anything is
    // changed.
    if (IsTableParagraphEnd(s, i))
      throw Error(err::kInvalidCall, "A table cannot be made of text that is in a table.");
  }
  const Fragment text = s.Copy(from, to);
  // Tabs split on tab, paragraphs on nothing but paragraph marks (0), and any other separator on a
  // comma.
  const char32_t split = separator == TableSeparator::kTabs         ? ch::kTab
                         : separator == TableSeparator::kParagraphs ? 0
                                                                    : U',';

  // The cells, each a stretch [a, b) of the copy ending at the mark b; rows of them.
  struct Cell {
    std::size_t a, b;
  };
  std::vector<std::vector<Cell>> grid;
  std::size_t a = 0;
  int depth = 0;
  std::vector<Cell> row;
  // Field depth is tracked so a separator inside a field does not split a cell. Each paragraph
  // mark or top-level separator closes a cell at its index. A paragraph mark also closes a row,
  // except with kParagraphs, where all cells gather in one row to be cut below.
  for (std::size_t i = 0; i < text.text.size(); ++i) {
    const char32_t c = text.text[i];
    if (c == ch::kFieldBegin) ++depth;
    if (c == ch::kFieldEnd && depth > 0) --depth;
    if (c == ch::kParagraph || (split != 0 && c == split && depth == 0)) {
      row.push_back({a, i});
      a = i + 1;
    }
    if (c == ch::kParagraph && separator != TableSeparator::kParagraphs) {
      grid.push_back(std::move(row));
      row.clear();
    }
  }
  // With kParagraphs, rows take columns cells each, at least one. Five paragraphs with columns 2
  // give rows of 2, 2 and 1.
  if (separator == TableSeparator::kParagraphs) {
    const std::size_t width = static_cast<std::size_t>(std::max(1L, columns));
    for (std::size_t k = 0; k < row.size(); k += width)
      grid.emplace_back(row.begin() + static_cast<long>(k),
                        row.begin() + static_cast<long>(std::min(row.size(), k + width)));
  }
  // The width is the widest row, and never less than columns. Short rows and the empty rows added
  // to reach rows are padded with empty cells below.
  std::size_t width = static_cast<std::size_t>(std::max(0L, columns));
  for (const auto& r : grid) width = std::max(width, r.size());
  while (grid.size() < static_cast<std::size_t>(rows)) grid.emplace_back();

  const PageSetupData& ps = doc.model.page_setup;
  // Column width is the text width in points (at least 72), times 20 for twips, split evenly. A
  // 612-point page with 72-point margins and 3 columns gives 468 × 20 / 3 = 3120.
  const long twips = std::lround(std::max(72.0, ps.page_width - ps.left_margin - ps.right_margin) *
                                 20.0 / static_cast<double>(width));
  std::string grid_xml = "<w:tblGrid>";
  for (std::size_t k = 0; k < width; ++k)
    grid_xml += "<w:gridCol w:w=\"" + std::to_string(twips) + "\"/>";
  grid_xml += "</w:tblGrid>";
  // With auto_fit, each cell gets an automatic width; otherwise it gets the fixed column width in
  // dxa.
  const std::string cell_xml =
      auto_fit ? std::string("<w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr>")
               : "<w:tcPr><w:tcW w:w=\"" + std::to_string(twips) + "\" w:type=\"dxa\"/></w:tcPr>";

  Fragment table;
  // The table keeps the copy's character formats and ids. Paragraph format 0 is a default, used by
  // every character that is not a paragraph end.
  table.char_formats = text.char_formats;
  table.para_formats.emplace_back();  // what characters other than marks carry
  // Each paragraph format of the copy gets its twin in the table once.
  std::vector<std::optional<std::uint32_t>> in_table(text.para_formats.size());
  // Maps each copy position to its new position, so bookmarks can be moved. The extra slot is for
  // the copy's end.
  std::vector<long> moved(text.text.size() + 1, 0);  // where each character of the copy went
  // Appends one character with the character format of the copy position it came from. Only
  // paragraph ends get a paragraph format: the twin of that position's format.
  auto put = [&](char32_t c, std::size_t from_char, StoryObject object) {
    table.text.push_back(c);
    table.char_format_ids.push_back(text.char_format_ids[from_char]);
    std::uint32_t para = 0;
    if (IsParagraphEnd(c)) {
      std::optional<std::uint32_t>& twin = in_table[text.para_format_ids[from_char]];
      if (!twin) {
        twin = static_cast<std::uint32_t>(table.para_formats.size());
        table.para_formats.push_back(text.ParaFormatAt(from_char));
        table.para_formats.back().in_table = true;
      }
      para = *twin;
    }
    table.para_format_ids.push_back(para);
    table.objects.push_back(std::move(object));
  };
  // Marks take the format of the paragraph their cell came from (the last one for padding).
  std::size_t last_mark = text.text.size() - 1;
  // For each row, every one of width columns gets a cell mark. A cell present in the grid copies
  // its characters and takes its mark's format from the paragraph mark at or after the cell's end.
  // A padding cell reuses the last such format.
  for (std::size_t r = 0; r < grid.size(); ++r) {
    for (std::size_t k = 0; k < width; ++k) {
      if (k < grid[r].size()) {
        const Cell cell = grid[r][k];
        for (std::size_t i = cell.a; i < cell.b; ++i) {
          moved[i] = static_cast<long>(table.text.size());
          put(text.text[i], i, text.objects[i]);
        }
        last_mark = cell.b;
        while (last_mark < text.text.size() && text.text[last_mark] != ch::kParagraph) ++last_mark;
        // A bookmark edge on the cell's closing separator or paragraph mark maps to the new cell
        // mark.
        moved[cell.b] = static_cast<long>(table.text.size());
      }
      put(ch::kCellMark, last_mark, CellData{cell_xml});
    }
    RowData data;
    // Only the first row carries the table's properties and grid: automatic width, a look with
    // heading row and first column on and no vertical banding.
    if (r == 0) {
      data.starts_table = true;
      data.table_preserved = "<w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>" +
                             LookXml(kFirstRow | kFirstColumn | kNoVBand) + "</w:tblPr>";
      data.grid_preserved = grid_xml;
    }
    put(ch::kCellMark, last_mark, data);
  }
  moved[text.text.size()] = static_cast<long>(table.text.size());
  // Bookmarks keep their names, with both ends moved through the position map.
  for (const BookmarkMark& b : text.bookmarks) {
    table.bookmarks.push_back(
        {b.name, moved[static_cast<std::size_t>(b.start)], moved[static_cast<std::size_t>(b.end)]});
  }

  // The returned span is measured by how much the story grew, so it covers exactly the inserted
  // table.
  s.Delete(from, to);
  const long before = s.Length();
  s.InsertFragment(from, table);
  return {from, from + (s.Length() - before)};
}

// ---- Table ----

long Table::FirstRowMark() const {
  // The table's properties live on its first row mark. A span holding no row mark throws
  // err::kObjectDeleted.
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  for (long i = span_->start; i < span_->end && i < s.Length(); ++i) {
    if (s.IsRowMark(i)) return i;
  }
  throw Error(err::kObjectDeleted, "Object has been deleted.");
}

std::string Table::Properties() const {
  const Story& s = doc_->model.story;
  return std::get<RowData>(s.Object(s.ObjectIdAt(FirstRowMark()))).table_preserved;
}

// Touch() follows every write so that the story registers the change.
void Table::SetProperties(std::string xml) {
  Story& s = doc_->model.story;
  std::get<RowData>(s.MutableObject(s.ObjectIdAt(FirstRowMark()))).table_preserved = std::move(xml);
  s.Touch();
}

// Returns the style's name, or the raw id when no style has that id, or "" when the table names no
// style.
std::string Table::Style() const {
  PropertiesXml pr(Properties(), "w:tblPr");
  const std::string id = pr.Root().child("w:tblStyle").attribute("w:val").value();
  if (id.empty()) return "";
  const StyleDefinition* style = doc_->model.styles.FindById(id);
  return style ? style->name : id;
}

// The name must belong to a table style. The one exception is "Table Grid": when no style has that
// name, it is created with id TableGrid, or TableGrid1 when that id is taken. It is based on
// TableNormal where present and given grid borders. The style's id, not its name, goes into
// <w:tblStyle>.
void Table::Style(const std::string& name) {
  StyleSheet& sheet = doc_->model.styles;
  const StyleDefinition* style = sheet.FindByName(name);
  if (!style || style->type != StyleType::kTable) {
    if (name != "Table Grid" || style) {
      throw Error(err::kBookmarkMissing, "The requested member of the collection does not exist.");
    }
    StyleDefinition grid;
    grid.id = sheet.FindById("TableGrid") ? "TableGrid1" : "TableGrid";
    grid.name = "Table Grid";
    grid.type = StyleType::kTable;
    if (sheet.FindById("TableNormal")) grid.based_on = "TableNormal";
    grid.preserved = std::string("<w:uiPriority w:val=\"39\"/>") + kTableGridBorders;
    grid.added = true;
    sheet.All().push_back(std::move(grid));
    style = &sheet.All().back();
  }
  PropertiesXml pr(Properties(), "w:tblPr");
  SetAttr(pr.Child("w:tblStyle", kTablePropertyOrder), "w:val", style->id);
  SetProperties(pr.Xml());
}

// With no <w:tblLook>, only first row and first column count as on. Otherwise an explicit flag
// attribute wins over the hex w:val. For w:val "04A0", 0x4A0 & 0x20 is set, so the heading row is
// on.
bool Table::LookFlag(const char* attr, unsigned bit) const {
  PropertiesXml pr(Properties(), "w:tblPr");
  const pugi::xml_node look = pr.Root().child("w:tblLook");
  if (!look) return bit == kFirstRow || bit == kFirstColumn;
  if (pugi::xml_attribute a = look.attribute(attr)) return a.as_bool();
  return (std::strtoul(look.attribute("w:val").value(), nullptr, 16) & bit) != 0;
}

// Rebuilds all six bits from their current readings, changes the one asked for, then replaces
// <w:tblLook> with one written by LookXml. This keeps the hex value and the flag attributes in
// agreement.
void Table::SetLookFlag(const char* attr, unsigned bit, bool on) {
  PropertiesXml pr(Properties(), "w:tblPr");
  unsigned look = 0;
  const std::array<std::pair<const char*, unsigned>, 6> flags = {{{"w:firstRow", kFirstRow},
                                                                  {"w:lastRow", kLastRow},
                                                                  {"w:firstColumn", kFirstColumn},
                                                                  {"w:lastColumn", kLastColumn},
                                                                  {"w:noHBand", kNoHBand},
                                                                  {"w:noVBand", kNoVBand}}};
  for (const auto& [name, flag] : flags) {
    if (LookFlag(name, flag)) look |= flag;
  }
  look = on ? (look | bit) : (look & ~bit);
  (void)attr;
  pugi::xml_node old = pr.Root().child("w:tblLook");
  if (old) pr.Root().remove_child(old);
  pugi::xml_node fresh = pr.Child("w:tblLook", kTablePropertyOrder);
  pugi::xml_document parsed;
  ooxml::ParseXml(parsed, LookXml(look));
  for (pugi::xml_attribute a : parsed.document_element().attributes())
    fresh.append_attribute(a.name()) = a.value();
  SetProperties(pr.Xml());
}

// Each ApplyStyle property below reads or writes one look bit through LookFlag and SetLookFlag.
bool Table::ApplyStyleHeadingRows() const {
  return LookFlag("w:firstRow", kFirstRow);
}
void Table::ApplyStyleHeadingRows(bool on) {
  SetLookFlag("w:firstRow", kFirstRow, on);
}
bool Table::ApplyStyleLastRow() const {
  return LookFlag("w:lastRow", kLastRow);
}
void Table::ApplyStyleLastRow(bool on) {
  SetLookFlag("w:lastRow", kLastRow, on);
}
bool Table::ApplyStyleFirstColumn() const {
  return LookFlag("w:firstColumn", kFirstColumn);
}
void Table::ApplyStyleFirstColumn(bool on) {
  SetLookFlag("w:firstColumn", kFirstColumn, on);
}
bool Table::ApplyStyleLastColumn() const {
  return LookFlag("w:lastColumn", kLastColumn);
}
void Table::ApplyStyleLastColumn(bool on) {
  SetLookFlag("w:lastColumn", kLastColumn, on);
}

// Only an explicit fixed layout turns auto-fit off; a missing <w:tblLayout> counts as auto-fit.
bool Table::AllowAutoFit() const {
  PropertiesXml pr(Properties(), "w:tblPr");
  return std::string_view(pr.Root().child("w:tblLayout").attribute("w:type").value()) != "fixed";
}

void Table::AllowAutoFit(bool on) {
  PropertiesXml pr(Properties(), "w:tblPr");
  SetAttr(pr.Child("w:tblLayout", kTablePropertyOrder), "w:type", on ? "autofit" : "fixed");
  SetProperties(pr.Xml());
}

// ---- Tables ----

Tables::Tables(DocumentPtr doc, long start, long end)
    : doc_(std::move(doc)), start_(start), end_(std::max(start, end)) {}

namespace {
// The tables [start, end) touches, in order.
std::vector<std::pair<long, long>> TablesIn(const Story& s, long start, long end) {
  // A position outside any table jumps to the next paragraph. A table found is recorded, and the
  // walk resumes at its end, so touching tables are listed separately and in order.
  std::vector<std::pair<long, long>> found;
  long p = std::clamp(start, 0L, s.Length() - 1);
  const long last = std::clamp(std::max(start, end - 1), 0L, s.Length() - 1);
  while (p <= last) {
    const auto t = TableAround(s, p);
    if (t.first < 0) {
      p = s.ParagraphEndAt(p) + 1;
      continue;
    }
    found.push_back(t);
    p = t.second;
  }
  return found;
}
}  // namespace

// The range is rescanned on each call, so the count reflects the story as it is now.
long Tables::Count() const {
  doc_->CheckOpen();
  return static_cast<long>(TablesIn(doc_->model.story, start_, end_).size());
}

// The index counts from 1. The Table is built on a span from Track rather than on the raw
// positions.
Table Tables::Item(long index) const {
  doc_->CheckOpen();
  const auto found = TablesIn(doc_->model.story, start_, end_);
  if (index < 1 || index > static_cast<long>(found.size()))
    throw Error(err::kBookmarkMissing, "The requested member of the collection does not exist.");
  const auto [a, b] = found[static_cast<std::size_t>(index - 1)];
  return Table(doc_, doc_->model.story.Track(a, b));
}

// ---- Cells ----

Cells::Cells(DocumentPtr doc, long start, long end)
    : doc_(std::move(doc)), start_(start), end_(std::max(start, end)) {}

// For each table touched, cells before the one holding start_ are skipped. Cell marks are then
// collected up to the first cell or row mark at or past the last selected position. A collapsed
// selection inside one cell thus yields only that cell's mark.
std::vector<long> Cells::Marks() const {
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  std::vector<long> marks;
  for (const auto& [a, b] : TablesIn(s, start_, end_)) {
    // From the cell that holds the start to the cell that holds the end.
    long from = a;
    for (long i = a; i < std::min(b, start_); ++i) {
      if (s.IsCellMark(i) || s.IsRowMark(i)) from = i + 1;
    }
    for (long i = from; i < b; ++i) {
      if (s.IsCellMark(i)) marks.push_back(i);
      if ((s.IsCellMark(i) || s.IsRowMark(i)) && i >= std::max(start_, end_ - 1)) break;
    }
  }
  return marks;
}

long Cells::Count() const {
  return static_cast<long>(Marks().size());
}

// Read from the first cell only. No cells, or a value other than bottom or center, gives top.
int Cells::VerticalAlignment() const {
  const std::vector<long> marks = Marks();
  if (marks.empty()) return static_cast<int>(CellVerticalAlignment::kTop);
  const Story& s = doc_->model.story;
  PropertiesXml pr(std::get<CellData>(s.Object(s.ObjectIdAt(marks.front()))).preserved, "w:tcPr");
  const std::string_view v = pr.Root().child("w:vAlign").attribute("w:val").value();
  return static_cast<int>(v == "bottom"   ? CellVerticalAlignment::kBottom
                          : v == "center" ? CellVerticalAlignment::kCenter
                                          : CellVerticalAlignment::kTop);
}

// Any value other than top, center or bottom throws err::kInvalidCall before any cell is changed.
// Every cell in the range is set, and Touch() is called once after all of them.
void Cells::VerticalAlignment(int alignment) {
  const char* value = alignment == static_cast<int>(CellVerticalAlignment::kTop)      ? "top"
                      : alignment == static_cast<int>(CellVerticalAlignment::kCenter) ? "center"
                      : alignment == static_cast<int>(CellVerticalAlignment::kBottom) ? "bottom"
                                                                                      : nullptr;
  if (!value) throw Error(err::kInvalidCall, "Invalid procedure call or argument");
  Story& s = doc_->model.story;
  for (long mark : Marks()) {
    auto& cell = std::get<CellData>(s.MutableObject(s.ObjectIdAt(mark)));
    PropertiesXml pr(cell.preserved, "w:tcPr");
    SetAttr(pr.Child("w:vAlign", kCellPropertyOrder), "w:val", value);
    cell.preserved = pr.Xml();
  }
  s.Touch();
}

}  // namespace office::word
