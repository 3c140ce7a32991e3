// The format members of Range, Font, Border and Interior: each reads the look of the first cell
// and changes the look of every cell, row or column the range covers.
#include <algorithm>
#include <functional>
#include <map>
#include <span>

#include "office/excel/calc/failures.h"
#include "office/excel/object_model/format_objects.h"
#include "office/excel/object_model/range.h"

namespace office::excel {
namespace {

// Cap on areas that are changed cell by cell; ChangeLook exempts whole rows and columns, which
// change through row and column styles.
constexpr long long kMaxFormattedCells = 1'000'000;

// Whole rows: the area spans every column.
bool WholeRows(const Area& a) {
  return a.col0 == 0 && a.col1 == kMaxColumns - 1;
}
bool WholeColumns(const Area& a) {
  return a.row0 == 0 && a.row1 == kMaxRows - 1;
}

// Called first by every member here: after wb->CheckOpen(), it throws when the range's sheet is
// gone.
WorkbookData& Open(const WorkbookPtr& wb, SheetId sheet) {
  wb->CheckOpen();
  if (!wb->book().HasSheet(sheet)) ThrowExcelFailure("The sheet of the range no longer exists.");
  return *wb;
}

// The look of the first cell of an area.
CellFormat LookAt(const WorkbookPtr& wb, SheetId sheet, const Area& area) {
  const WorkbookContent& content = Open(wb, sheet).content;
  // A sheet with no layout passes a null style to LookOf.
  auto it = content.layouts.find(sheet);
  const CellStyle* style =
      it == content.layouts.end() ? nullptr : it->second.StyleAt(area.row0, area.col0);
  return content.LookOf(style);
}

// Changes the look of every cell of an area. For whole rows or columns, their own formats change
// too, and every cell in them that exists keeps its look but for the change; `member` names the
// property for the failure's text.
void ChangeLook(const WorkbookPtr& wb, SheetId sheet, const Area& area, const char* member,
                const std::function<void(CellFormat&)>& change) {
  WorkbookContent& content = Open(wb, sheet).content;
  const bool rows = WholeRows(area), columns = WholeColumns(area);
  // A plain area over the cap is refused before any style changes.
  if (!rows && !columns && area.CellCount() > kMaxFormattedCells)
    ThrowExcelFailure(std::string("Unable to set the ") + member + " property");
  SheetLayout& layout = content.Layout(sheet);

  // Cells alike before the change are alike after it: they share the recorded change.
  std::map<std::pair<int, const CellFormat*>, std::shared_ptr<const CellFormat>> made;
  std::vector<std::shared_ptr<const CellFormat>> held;  // keeps the keys' addresses taken
  auto update = [&](CellStyle& style) {
    // The key is the style's xf with the address of its recorded format, so change runs once per
    // distinct kind of style.
    const auto key = std::make_pair(style.xf, style.format.get());
    if (auto it = made.find(key); it != made.end()) {
      // A later style with the same key takes the same shared result.
      held.push_back(std::exchange(style.format, it->second));
      return;
    }
    // change edits a copy of the full look; Record is given the before and after looks on top of
    // the style's own format, and an Empty result leaves the format null.
    const CellFormat before = content.LookOf(&style);
    CellFormat after = before;
    change(after);
    CellFormat recorded = style.format ? *style.format : CellFormat{};
    recorded.Record(before, after);
    auto shared = recorded.Empty() ? nullptr : std::make_shared<const CellFormat>(recorded);
    made[key] = shared;
    held.push_back(std::exchange(style.format, shared));
  };
  // A cell without a style of its own takes the one it is shown with before it changes.
  auto own = [&](int row, int col) -> CellStyle& {
    const std::uint64_t key = CellKey(row, col);
    if (auto it = layout.styles.find(key); it != layout.styles.end()) return it->second;
    const CellStyle* shown = layout.StyleAt(row, col);
    // The shown style, or a default one, is copied under the cell's key so the change applies to
    // this cell alone.
    return layout.styles[key] = shown ? *shown : CellStyle{};
  };

  if (!rows && !columns) {
    // A plain area: every cell, stored or not, gets its own style; the cap above bounds this walk.
    ForEachCell(area, [&](CellAddress at) { update(own(at.row, at.col)); });
    return;
  }
  const Sheet& cells = *wb->book().FindSheet(sheet);
  // For whole rows or columns only cells that hold something get their own style first, so they
  // keep their look; other cells follow the row or column style.
  cells.ForEachIn(area.row0, area.col0, area.row1, area.col1,
                  [&](int r, int c, const Cell&) { own(r, c); });
  // Every own style inside the area, including those just made, takes the change.
  for (auto& [key, style] : layout.styles) {
    const CellAddress at = CellOfKey(key);
    if (area.Contains(at.row, at.col)) update(style);
  }
  if (columns) {
    // Whole columns: each column's style changes; for the whole sheet only row styles already
    // present change, not every row.
    for (int c = area.col0; c <= area.col1; ++c) update(layout.column_styles[c]);
    // The whole sheet: formatted rows take the change as well.
    if (rows)
      for (auto& [row, style] : layout.row_styles) update(style);
  } else {
    // Whole rows: every row in the area gets a row style, created by operator[] when missing.
    for (int r = area.row0; r <= area.row1; ++r) update(layout.row_styles[r]);
  }
}

// The failure text for setters given a value they refuse.
[[noreturn]] void ThrowCannotSet(const char* member, const char* object) {
  ThrowExcelFailure(std::string("Unable to set the ") + member + " property of the " + object +
                    " class");
}

// A value that must be one of a list.
void CheckOneOf(int value, std::span<const int> allowed, const char* member, const char* object) {
  // A linear search; each list holds a few entries.
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
    ThrowCannotSet(member, object);
}

// A colour index as a font or line takes it: 1 to 56, or automatic (none counts as it).
int FontColor(int index, const char* member, const char* object) {
  // kNone is stored as kAutomatic, so reading back after setting none gives automatic.
  if (index == xl::kAutomatic || index == xl::kNone) return xl::kAutomatic;
  if (index < 1 || index > 56) ThrowCannotSet(member, object);
  return index;
}

// The bottom line of the last row of an area.
Area LastRow(const Area& a) {
  // Border members read and change only this row, as only the bottom edge is offered.
  return Area{a.sheet, a.row1, a.col0, a.row1, a.col1};
}

}  // namespace

// ---- Range ----

std::string Range::PrefixCharacter() const {
  const WorkbookContent& content = Open(wb_, sheet_).content;
  auto it = content.layouts.find(sheet_);
  const CellStyle* style =
      it == content.layouts.end() ? nullptr : it->second.StyleAt(area_.row0, area_.col0);
  // A quote prefix reads as a single apostrophe, otherwise as an empty string.
  return content.QuotePrefixOf(style) ? "'" : "";
}

void Range::MarkQuotePrefix(bool on) {
  const WorkbookContent& content = Open(wb_, sheet_).content;
  auto it = content.layouts.find(sheet_);
  // Clearing the prefix on a sheet with no layout, with file_formats empty, changes nothing, so it
  // returns early.
  if (it == content.layouts.end() && !on && content.file_formats.empty()) return;
  bool differs = false;
  ForEachCell(area_, [&](CellAddress at) {
    const CellStyle* style =
        it == content.layouts.end() ? nullptr : it->second.StyleAt(at.row, at.col);
    // ChangeLook runs only when some cell differs, so setting the value every cell already has
    // leaves styles as they are.
    differs = differs || content.QuotePrefixOf(style) != on;
  });
  if (differs)
    ChangeLook(wb_, sheet_, area_, "PrefixCharacter", [&](CellFormat& f) { f.quote_prefix = on; });
}

int Range::HorizontalAlignment() const {
  return *LookAt(wb_, sheet_, area_).horizontal;
}

void Range::HorizontalAlignment(int alignment) {
  static constexpr int kAllowed[] = {xl::kGeneral,
                                     xl::kLeft,
                                     xl::kCenter,
                                     xl::kRight,
                                     xl::kFill,
                                     xl::kJustify,
                                     xl::kCenterAcrossSelection,
                                     xl::kDistributed};
  CheckOneOf(alignment, kAllowed, "HorizontalAlignment", "Range");
  ChangeLook(wb_, sheet_, area_, "HorizontalAlignment",
             [&](CellFormat& f) { f.horizontal = alignment; });
}

int Range::VerticalAlignment() const {
  return *LookAt(wb_, sheet_, area_).vertical;
}

void Range::VerticalAlignment(int alignment) {
  static constexpr int kAllowed[] = {xl::kTop, xl::kCenter, xl::kBottom, xl::kJustify,
                                     xl::kDistributed};
  CheckOneOf(alignment, kAllowed, "VerticalAlignment", "Range");
  ChangeLook(wb_, sheet_, area_, "VerticalAlignment",
             [&](CellFormat& f) { f.vertical = alignment; });
}

bool Range::WrapText() const {
  return *LookAt(wb_, sheet_, area_).wrap_text;
}

void Range::WrapText(bool wrap) {
  ChangeLook(wb_, sheet_, area_, "WrapText", [&](CellFormat& f) { f.wrap_text = wrap; });
}

int Range::Orientation() const {
  // Stored as degrees; 0, 90 and -90 read back as the named constants, other angles as their
  // degrees.
  const int degrees = *LookAt(wb_, sheet_, area_).orientation;
  switch (degrees) {
    case 0:
      return xl::kHorizontal;
    case 90:
      return xl::kUpward;
    case -90:
      return xl::kDownward;
    default:
      return degrees;
  }
}

void Range::Orientation(int orientation) {
  // Named constants map to degrees; other values pass as degrees and must lie from -90 to 90,
  // except xl::kVertical, which is stored as it is: 45 stores 45, 120 throws.
  int degrees = orientation;
  if (orientation == xl::kHorizontal) degrees = 0;
  if (orientation == xl::kUpward) degrees = 90;
  if (orientation == xl::kDownward) degrees = -90;
  if (degrees != xl::kVertical && (degrees < -90 || degrees > 90))
    ThrowCannotSet("Orientation", "Range");
  ChangeLook(wb_, sheet_, area_, "Orientation", [&](CellFormat& f) { f.orientation = degrees; });
}

bool Range::AddIndent() const {
  return *LookAt(wb_, sheet_, area_).add_indent;
}

void Range::AddIndent(bool on) {
  ChangeLook(wb_, sheet_, area_, "AddIndent", [&](CellFormat& f) { f.add_indent = on; });
}

int Range::IndentLevel() const {
  return *LookAt(wb_, sheet_, area_).indent_level;
}

void Range::IndentLevel(int level) {
  // Levels 0 to 250 only.
  if (level < 0 || level > 250) ThrowCannotSet("IndentLevel", "Range");
  ChangeLook(wb_, sheet_, area_, "IndentLevel", [&](CellFormat& f) { f.indent_level = level; });
}

bool Range::ShrinkToFit() const {
  return *LookAt(wb_, sheet_, area_).shrink_to_fit;
}

void Range::ShrinkToFit(bool on) {
  ChangeLook(wb_, sheet_, area_, "ShrinkToFit", [&](CellFormat& f) { f.shrink_to_fit = on; });
}

int Range::ReadingOrder() const {
  return *LookAt(wb_, sheet_, area_).reading_order;
}

void Range::ReadingOrder(int order) {
  static constexpr int kAllowed[] = {xl::kContext, xl::kLtr, xl::kRtl};
  CheckOneOf(order, kAllowed, "ReadingOrder", "Range");
  ChangeLook(wb_, sheet_, area_, "ReadingOrder", [&](CellFormat& f) { f.reading_order = order; });
}

bool Range::MergeCells() const {
  Open(wb_, sheet_);
  const auto it = wb_->content.layouts.find(sheet_);
  if (it == wb_->content.layouts.end()) return false;
  // The merged areas do not overlap: the range is covered when their parts in it add up to it.
  long long covered = 0;
  for (const Area& m : it->second.merged) {
    const int r0 = std::max(m.row0, area_.row0), r1 = std::min(m.row1, area_.row1);
    const int c0 = std::max(m.col0, area_.col0), c1 = std::min(m.col1, area_.col1);
    // A 2 by 2 range holding one merge of its top row and one of its bottom row sums 2 + 2 = 4 and
    // counts as merged; one of them alone gives 2 and false.
    if (r0 <= r1 && c0 <= c1) covered += static_cast<long long>(r1 - r0 + 1) * (c1 - c0 + 1);
  }
  return covered == area_.CellCount();
}

void Range::MergeCells(bool merge) {
  if (merge) return Merge();
  Open(wb_, sheet_);
  // Unmerging drops every merge that touches the range at all, even one reaching outside it.
  std::erase_if(wb_->content.Layout(sheet_).merged, [&](const Area& m) {
    return m.row0 <= area_.row1 && area_.row0 <= m.row1 && m.col0 <= area_.col1 &&
           area_.col0 <= m.col1;
  });
}

void Range::Merge() {
  Book& book = BookToChange();
  // Merges touching the range are dropped first, so the new merge never overlaps one; a single
  // cell stays unmerged.
  MergeCells(false);
  if (area_.CellCount() == 1) return;
  if (area_.CellCount() > kMaxFormattedCells)
    ThrowExcelFailure("Merge method of Range class failed");
  // The first cell keeps its contents, the others lose theirs.
  std::vector<CellAddress> emptied;
  // Addresses are gathered before clearing, so the sheet is not changed during the walk.
  book.FindSheet(sheet_)->ForEachIn(area_.row0, area_.col0, area_.row1, area_.col1,
                                    [&](int r, int c, const Cell&) {
                                      if (r != area_.row0 || c != area_.col0)
                                        emptied.push_back(CellAddress{r, c});
                                    });
  for (CellAddress at : emptied) book.ClearContents(sheet_, at);
  wb_->content.Layout(sheet_).merged.push_back(
      Area{kHostSheet, area_.row0, area_.col0, area_.row1, area_.col1});
}

excel::Border Range::Borders(int index) const {
  Open(wb_, sheet_);
  // Only the bottom edge is offered; any other index throws.
  if (index != xl::kEdgeBottom)
    ThrowExcelFailure("Unable to get the Borders property of the Range class");
  return excel::Border(wb_, sheet_, area_);
}

excel::Interior Range::Interior() const {
  Open(wb_, sheet_);
  return excel::Interior(wb_, sheet_, area_);
}

void Range::AutoFit() {
  Open(wb_, sheet_);
  // Only whole rows can be fitted; the stored ht and customHeight attributes of each row in the
  // range are removed.
  if (!WholeRows(area_)) ThrowExcelFailure("AutoFit method of Range class failed");
  auto& rows = wb_->content.Layout(sheet_).row_attributes;
  for (auto it = rows.lower_bound(area_.row0); it != rows.end() && it->first <= area_.row1;) {
    std::erase_if(it->second,
                  [](const auto& a) { return a.first == "ht" || a.first == "customHeight"; });
    // A row left with no attributes is erased, and erase returns the next row so the walk goes on.
    it = it->second.empty() ? rows.erase(it) : std::next(it);
  }
}

// ---- Font ----

std::string Font::Name() const {
  return *LookAt(wb_, sheet_, area_).font_name;
}

void Font::Name(const std::string& name) {
  // Names of 1 to 31 bytes only.
  if (name.empty() || name.size() > 31) ThrowCannotSet("Name", "Font");
  ChangeLook(wb_, sheet_, area_, "Name", [&](CellFormat& f) { f.font_name = name; });
}

double Font::Size() const {
  return *LookAt(wb_, sheet_, area_).font_size;
}

void Font::Size(double points) {
  // The negated range test also refuses a NaN size.
  if (!(points >= 1 && points <= 409)) ThrowCannotSet("Size", "Font");
  ChangeLook(wb_, sheet_, area_, "Size", [&](CellFormat& f) { f.font_size = points; });
}

int Font::Underline() const {
  return *LookAt(wb_, sheet_, area_).underline;
}

void Font::Underline(int style) {
  static constexpr int kAllowed[] = {xl::kNone, xl::kUnderlineSingle, xl::kUnderlineDouble,
                                     xl::kUnderlineSingleAccounting,
                                     xl::kUnderlineDoubleAccounting};
  CheckOneOf(style, kAllowed, "Underline", "Font");
  ChangeLook(wb_, sheet_, area_, "Underline", [&](CellFormat& f) { f.underline = style; });
}

bool Font::Strikethrough() const {
  return *LookAt(wb_, sheet_, area_).strikethrough;
}

void Font::Strikethrough(bool on) {
  ChangeLook(wb_, sheet_, area_, "Strikethrough", [&](CellFormat& f) { f.strikethrough = on; });
}

bool Font::Superscript() const {
  return *LookAt(wb_, sheet_, area_).superscript;
}

void Font::Superscript(bool on) {
  ChangeLook(wb_, sheet_, area_, "Superscript", [&](CellFormat& f) {
    // Superscript and subscript exclude each other: turning one on turns the other off, while
    // turning one off leaves the other.
    f.superscript = on;
    if (on) f.subscript = false;
  });
}

bool Font::Subscript() const {
  return *LookAt(wb_, sheet_, area_).subscript;
}

void Font::Subscript(bool on) {
  ChangeLook(wb_, sheet_, area_, "Subscript", [&](CellFormat& f) {
    f.subscript = on;
    if (on) f.superscript = false;
  });
}

bool Font::OutlineFont() const {
  return *LookAt(wb_, sheet_, area_).outline_font;
}

void Font::OutlineFont(bool on) {
  ChangeLook(wb_, sheet_, area_, "OutlineFont", [&](CellFormat& f) { f.outline_font = on; });
}

bool Font::Shadow() const {
  return *LookAt(wb_, sheet_, area_).shadow;
}

void Font::Shadow(bool on) {
  ChangeLook(wb_, sheet_, area_, "Shadow", [&](CellFormat& f) { f.shadow = on; });
}

int Font::ColorIndex() const {
  return *LookAt(wb_, sheet_, area_).font_color_index;
}

void Font::ColorIndex(int index) {
  const int color = FontColor(index, "ColorIndex", "Font");
  ChangeLook(wb_, sheet_, area_, "ColorIndex", [&](CellFormat& f) { f.font_color_index = color; });
}

// ---- Border ----

int Border::LineStyle() const {
  return LookAt(wb_, sheet_, LastRow(area_)).bottom->line_style;
}

void Border::LineStyle(int style) {
  static constexpr int kAllowed[] = {xl::kContinuous,   xl::kDash,    xl::kDot,
                                     xl::kDouble,       xl::kDashDot, xl::kDashDotDot,
                                     xl::kSlantDashDot, xl::kNone};
  CheckOneOf(style, kAllowed, "LineStyle", "Border");
  ChangeLook(wb_, sheet_, LastRow(area_), "LineStyle", [&](CellFormat& f) {
    // kNone resets the whole bottom line to a default BorderLine, dropping its weight and colour
    // too.
    if (style == xl::kNone) {
      f.bottom = BorderLine{};
      return;
    }
    f.bottom->line_style = style;
  });
}

int Border::Weight() const {
  return LookAt(wb_, sheet_, LastRow(area_)).bottom->weight;
}

void Border::Weight(int weight) {
  static constexpr int kAllowed[] = {xl::kHairline, xl::kThin, xl::kMedium, xl::kThick};
  CheckOneOf(weight, kAllowed, "Weight", "Border");
  // A weight given to no line draws a continuous one.
  ChangeLook(wb_, sheet_, LastRow(area_), "Weight", [&](CellFormat& f) {
    if (f.bottom->line_style == xl::kNone) f.bottom->line_style = xl::kContinuous;
    f.bottom->weight = weight;
  });
}

int Border::ColorIndex() const {
  return LookAt(wb_, sheet_, LastRow(area_)).bottom->color_index;
}

void Border::ColorIndex(int index) {
  const int color = FontColor(index, "ColorIndex", "Border");
  ChangeLook(wb_, sheet_, LastRow(area_), "ColorIndex", [&](CellFormat& f) {
    // As with Weight, a colour given to a line of style none makes it continuous.
    if (f.bottom->line_style == xl::kNone) f.bottom->line_style = xl::kContinuous;
    f.bottom->color_index = color;
  });
}

// ---- Interior ----

int Interior::ColorIndex() const {
  return *LookAt(wb_, sheet_, area_).interior_color_index;
}

void Interior::ColorIndex(int index) {
  int color = index;
  // Interior takes automatic as none, the reverse of FontColor, and otherwise accepts 1 to 56.
  if (index == xl::kAutomatic) color = xl::kNone;
  if (color != xl::kNone && (color < 1 || color > 56)) ThrowCannotSet("ColorIndex", "Interior");
  ChangeLook(wb_, sheet_, area_, "ColorIndex",
             [&](CellFormat& f) { f.interior_color_index = color; });
}

}  // namespace office::excel
