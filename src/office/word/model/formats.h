// Character and paragraph formats: what one run or one paragraph mark carries. Every member is
// optional; an unset member is inherited from the styles (see styles.h). Unmodelled properties
// that a file brought along are kept verbatim in `preserved` so that they survive a round trip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace office::word {

// Word's "mixed" answer for a numeric member read over a range whose characters differ.
inline constexpr long kUndefined = 9999999;
// Word's automatic colour (wdColorAutomatic).
inline constexpr long kColorAutomatic = -16777216;

enum class Underline : int {
  kNone = 0,
  kSingle = 1,
  kWords = 2,
  kDouble = 3,
  kDotted = 4,
  kThick = 6,
  kDash = 7,
  kDotDash = 9,
  kDotDotDash = 10,
  kWavy = 11,
  kDottedHeavy = 20,
  kDashHeavy = 23,
  kDotDashHeavy = 25,
  kDotDotDashHeavy = 26,
  kWavyHeavy = 27,
  kDashLong = 39,
  kWavyDouble = 43,
  kDashLongHeavy = 55,
};

// Vertical position of the text: Word's Superscript and Subscript members in one.
enum class VerticalAlign : int { kBaseline = 0, kSuperscript = 1, kSubscript = 2 };

struct CharFormat {
  std::optional<std::string> font_ascii;  // Font.Name (w:rFonts ascii)
  std::optional<std::string> font_hansi;  // high-ANSI font, set together with Name
  std::optional<std::string> font_east_asia;
  std::optional<std::string> font_cs;
  std::optional<std::string> theme_ascii;  // theme font reference; wins over font_ascii
  std::optional<std::string> theme_hansi;
  std::optional<double> size;  // points
  std::optional<bool> bold, italic, strike, double_strike, hidden, small_caps, all_caps, outline,
      emboss, shadow, engrave;
  std::optional<Underline> underline;
  std::optional<long> underline_color;  // Word colour value (BGR), kColorAutomatic for auto
  std::optional<long> color;            // Word colour value (BGR), kColorAutomatic for auto
  std::optional<VerticalAlign> vertical_align;
  std::optional<double> spacing;     // points between characters
  std::optional<double> position;    // points raised (negative: lowered)
  std::optional<double> kerning;     // points from which kerning starts, 0 none
  std::optional<int> scaling;        // percent
  std::optional<int> animation;      // WdAnimation, 0 none
  std::optional<std::string> style;  // character style id
  std::string preserved;             // unmodelled properties, as the file had them
  // The elements a run of this format stands inside in its paragraph, outermost first (tracked
  // insertions and moves, inline content controls), as the file had them: see docx_wrappers.h.
  std::string wrappers;

  bool operator==(const CharFormat&) const = default;
  // Sets every member that `patch` sets; preserved properties are appended.
  void Apply(const CharFormat& patch);
  // A text identifying the value, used to intern formats.
  std::string Key() const;
};

enum class TabAlignment : int {
  kLeft = 0,
  kCenter = 1,
  kRight = 2,
  kDecimal = 3,
  kBar = 4,
  kList = 6
};
enum class TabLeader : int {
  kSpaces = 0,
  kDots = 1,
  kDashes = 2,
  kLines = 3,
  kHeavy = 4,
  kMiddleDot = 5
};

struct TabStop {
  double position = 0;  // points from the left indent's origin
  TabAlignment alignment = TabAlignment::kLeft;
  TabLeader leader = TabLeader::kSpaces;
  bool clear = false;  // removes an inherited stop at this position
  bool operator==(const TabStop&) const = default;
};

enum class Alignment : int { kLeft = 0, kCenter = 1, kRight = 2, kJustify = 3, kDistribute = 4 };
enum class LineSpacingRule : int {
  kSingle = 0,
  kOnePtFive = 1,
  kDouble = 2,
  kAtLeast = 3,
  kExactly = 4,
  kMultiple = 5,
};
inline constexpr int kOutlineLevelBodyText = 10;

struct ParaFormat {
  std::optional<std::string> style;  // paragraph style id
  std::optional<Alignment> alignment;
  std::optional<double> left_indent, right_indent, first_line_indent;  // points
  std::optional<int> left_chars, right_chars, first_line_chars;        // hundredths of a character
  std::optional<double> space_before, space_after;                     // points
  std::optional<int> lines_before, lines_after;                        // hundredths of a line
  std::optional<bool> space_before_auto, space_after_auto;
  std::optional<LineSpacingRule> line_spacing_rule;
  std::optional<double> line_spacing;  // points (for multiples: 12 per line, as Word says)
  std::optional<bool> keep_together, keep_with_next, page_break_before, widow_control,
      no_line_number, suppress_auto_hyphens, mirror_indents;
  std::optional<int> outline_level;       // 1..9, kOutlineLevelBodyText for body text
  std::optional<int> textbox_tight_wrap;  // WdTextboxTightWrap, 0 none
  std::optional<std::vector<TabStop>> tabs;
  bool in_table = false;  // the paragraph lies in a table cell
  std::string preserved;  // unmodelled properties, as the file had them
  // The block-level content controls the paragraph stands inside, outermost first, as the file
  // had them: see docx_wrappers.h.
  std::string wrappers;

  bool operator==(const ParaFormat&) const = default;
  void Apply(const ParaFormat& patch);
  std::string Key() const;
};

// Merging formats over a range: `value` holds the first format seen; a member of `mixed` is set
// once a later format differs from `value` in it.
void MergeCharFormat(CharFormat& value, CharFormat& mixed, const CharFormat& next);
void MergeParaFormat(ParaFormat& value, ParaFormat& mixed, const ParaFormat& next);

// Word's colour value (R + G*256 + B*65536) from "RRGGBB"; kColorAutomatic for "auto" or junk.
long ColorFromHex(const std::string& hex);
// "RRGGBB" for a Word colour value; "auto" for kColorAutomatic.
std::string ColorToHex(long color);

}  // namespace office::word
