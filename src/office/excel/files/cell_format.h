// CellFormat: the look of a cell beyond its number format and boldness, in the object model's
// own terms (Excel's constants): alignment, font, bottom border and fill. A format with every
// member set is a cell's whole look; one with some members set is a change laid over a look.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <tuple>

namespace office::excel {

// Constants of the object model that the formats use.
namespace xl {
inline constexpr int kGeneral = 1;
inline constexpr int kLeft = -4131;
inline constexpr int kCenter = -4108;
inline constexpr int kRight = -4152;
inline constexpr int kFill = 5;
inline constexpr int kJustify = -4130;
inline constexpr int kCenterAcrossSelection = 7;
inline constexpr int kDistributed = -4117;
inline constexpr int kTop = -4160;
inline constexpr int kBottom = -4107;
inline constexpr int kHorizontal = -4128;  // Orientation: no rotation
inline constexpr int kVertical = -4166;    // Orientation: letters stacked
inline constexpr int kUpward = -4171;
inline constexpr int kDownward = -4170;
inline constexpr int kContext = -5002;  // ReadingOrder
inline constexpr int kLtr = -5003;
inline constexpr int kRtl = -5004;
inline constexpr int kNone = -4142;       // no underline, line or fill
inline constexpr int kAutomatic = -4105;  // the automatic colour
inline constexpr int kUnderlineSingle = 2;
inline constexpr int kUnderlineDouble = -4119;
inline constexpr int kUnderlineSingleAccounting = 4;
inline constexpr int kUnderlineDoubleAccounting = 5;
inline constexpr int kContinuous = 1;  // LineStyle
inline constexpr int kDash = -4115;
inline constexpr int kDot = -4118;
inline constexpr int kDouble = -4119;
inline constexpr int kDashDot = 4;
inline constexpr int kDashDotDot = 5;
inline constexpr int kSlantDashDot = 13;
inline constexpr int kHairline = 1;  // Weight
inline constexpr int kThin = 2;
inline constexpr int kMedium = -4138;
inline constexpr int kThick = 4;
inline constexpr int kEdgeBottom = 9;  // Borders index
}  // namespace xl

// One border line: its LineStyle, Weight and ColorIndex.
struct BorderLine {
  int line_style = xl::kNone;
  int weight = xl::kThin;
  int color_index = xl::kAutomatic;
  auto operator<=>(const BorderLine&) const = default;
};

struct CellFormat {
  std::optional<int> horizontal;      // HorizontalAlignment
  std::optional<int> vertical;        // VerticalAlignment
  std::optional<bool> wrap_text;      // WrapText
  std::optional<int> orientation;     // degrees -90..90, or xl::kVertical for stacked letters
  std::optional<bool> add_indent;     // AddIndent
  std::optional<int> indent_level;    // IndentLevel
  std::optional<bool> shrink_to_fit;  // ShrinkToFit
  std::optional<int> reading_order;   // ReadingOrder
  std::optional<std::string> font_name;
  std::optional<double> font_size;
  std::optional<int> underline;  // xl::kNone or an underline style
  std::optional<bool> strikethrough;
  std::optional<bool> superscript;
  std::optional<bool> subscript;
  std::optional<bool> outline_font;
  std::optional<bool> shadow;
  std::optional<int> font_color_index;      // 1..56 of the palette, or xl::kAutomatic
  std::optional<BorderLine> bottom;         // Borders(xlEdgeBottom)
  std::optional<int> interior_color_index;  // 1..56, or xl::kNone for no fill
  // The cell's text was entered with an apostrophe before it (PrefixCharacter "'"), which shows
  // it is text even where it reads as a number or a formula.
  std::optional<bool> quote_prefix;

  auto operator<=>(const CellFormat&) const = default;

  // The members, for code that treats them alike.
  static constexpr auto kMembers = std::make_tuple(
      &CellFormat::horizontal, &CellFormat::vertical, &CellFormat::wrap_text,
      &CellFormat::orientation, &CellFormat::add_indent, &CellFormat::indent_level,
      &CellFormat::shrink_to_fit, &CellFormat::reading_order, &CellFormat::font_name,
      &CellFormat::font_size, &CellFormat::underline, &CellFormat::strikethrough,
      &CellFormat::superscript, &CellFormat::subscript, &CellFormat::outline_font,
      &CellFormat::shadow, &CellFormat::font_color_index, &CellFormat::bottom,
      &CellFormat::interior_color_index, &CellFormat::quote_prefix);

  // Every member of `changes` that is set replaces this one's.
  void Apply(const CellFormat& changes) {
    std::apply(
        [&](auto... member) {
          ((changes.*member ? void(this->*member = changes.*member) : void()), ...);
        },
        kMembers);
  }
  // Whether this one with `changes` applied compares equal to this one, member by member as ==
  // does (a member they set must hold that value already), without making the copy.
  bool Holds(const CellFormat& changes) const {
    return std::apply(
        [&](auto... member) {
          return ((changes.*member ? changes.*member == this->*member
                                   : this->*member == this->*member) &&
                  ...);
        },
        kMembers);
  }
  // The members in which `after` differs from `before`, set on this one (a change recorded).
  void Record(const CellFormat& before, const CellFormat& after) {
    std::apply(
        [&](auto... member) {
          ((before.*member != after.*member ? void(this->*member = after.*member) : void()), ...);
        },
        kMembers);
  }
  bool Empty() const { return *this == CellFormat{}; }
};

// The look of a cell in a new workbook: Calibri 11, general alignment at the bottom, nothing
// else.
inline CellFormat DefaultCellFormat() {
  CellFormat f;
  f.horizontal = xl::kGeneral;
  f.vertical = xl::kBottom;
  f.wrap_text = false;
  f.orientation = 0;
  f.add_indent = false;
  f.indent_level = 0;
  f.shrink_to_fit = false;
  f.reading_order = xl::kContext;
  f.font_name = "Calibri";
  f.font_size = 11;
  f.underline = xl::kNone;
  f.strikethrough = false;
  f.superscript = false;
  f.subscript = false;
  f.outline_font = false;
  f.shadow = false;
  f.font_color_index = xl::kAutomatic;
  f.bottom = BorderLine{};
  f.interior_color_index = xl::kNone;
  f.quote_prefix = false;
  return f;
}

}  // namespace office::excel
