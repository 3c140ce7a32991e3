/*
 * ParagraphFormat and TabStops work on a shared ParaFormatTarget in the same way. Each reads a
 * fresh snapshot of the effective paragraph format and its mixed markers, turns one member into
 * Word's answer, and applies a patch that sets only what changes. Lengths pass through in points.
 * The character-unit and line-unit members are stored in hundredths and scaled on the way in and
 * out. The TabStops writers send the whole effective list back as their patch, with cleared stops
 * kept in it as marked entries.
 */
#include "office/word/object_model/paragraph_format.h"

#include "office/word/object_model/mixed_values.h"

#include <algorithm>

namespace office::word {
namespace {

// Character and line units are held in hundredths.
constexpr double kHundredths = 100;

}  // namespace

ParagraphFormat::Snapshot ParagraphFormat::Read() const {
  Snapshot s;
  target_->Read(s.value, s.mixed);
  return s;
}

ParagraphFormat& ParagraphFormat::Set(const ParaFormat& patch) {
  target_->Apply(patch);
  return *this;
}

std::optional<bool> ParagraphFormat::FlagOf(std::optional<bool> ParaFormat::*member) const {
  const Snapshot s = Read();
  return Flag(s.value.*member, s.mixed.*member);
}

// Unlike Number in mixed_values.h, an unset member reads 0 with no fallback, and the stored value
// is divided by `units`: a left_chars of 150 reads as 1.5 characters.
template <class T>
double ParagraphFormat::NumberOf(std::optional<T> ParaFormat::*member, double units) const {
  const Snapshot s = Read();
  if (s.mixed.*member) return static_cast<double>(kUndefined);
  return s.value.*member ? static_cast<double>(*(s.value.*member)) / units : 0;
}

double ParagraphFormat::LeftIndent() const {
  return NumberOf(&ParaFormat::left_indent);
}
ParagraphFormat& ParagraphFormat::LeftIndent(double points) {
  return Set(Patch(&ParaFormat::left_indent, points));
}

double ParagraphFormat::RightIndent() const {
  return NumberOf(&ParaFormat::right_indent);
}
ParagraphFormat& ParagraphFormat::RightIndent(double points) {
  return Set(Patch(&ParaFormat::right_indent, points));
}

double ParagraphFormat::FirstLineIndent() const {
  return NumberOf(&ParaFormat::first_line_indent);
}
ParagraphFormat& ParagraphFormat::FirstLineIndent(double points) {
  return Set(Patch(&ParaFormat::first_line_indent, points));
}

double ParagraphFormat::CharacterUnitLeftIndent() const {
  return NumberOf(&ParaFormat::left_chars, kHundredths);
}
ParagraphFormat& ParagraphFormat::CharacterUnitLeftIndent(double characters) {
  // Multiplying by 100 before Patch stores hundredths, so 1.5 characters becomes 150. If the
  // member holds whole numbers, Patch cuts the fraction: 1.234 becomes 123.4, then 123, and reads
  // back as 1.23.
  return Set(Patch(&ParaFormat::left_chars, characters * kHundredths));
}

double ParagraphFormat::CharacterUnitRightIndent() const {
  return NumberOf(&ParaFormat::right_chars, kHundredths);
}
ParagraphFormat& ParagraphFormat::CharacterUnitRightIndent(double characters) {
  return Set(Patch(&ParaFormat::right_chars, characters * kHundredths));
}

double ParagraphFormat::CharacterUnitFirstLineIndent() const {
  return NumberOf(&ParaFormat::first_line_chars, kHundredths);
}
ParagraphFormat& ParagraphFormat::CharacterUnitFirstLineIndent(double characters) {
  return Set(Patch(&ParaFormat::first_line_chars, characters * kHundredths));
}

double ParagraphFormat::SpaceBefore() const {
  return NumberOf(&ParaFormat::space_before);
}
ParagraphFormat& ParagraphFormat::SpaceBefore(double points) {
  return Set(Patch(&ParaFormat::space_before, points));
}

double ParagraphFormat::SpaceAfter() const {
  return NumberOf(&ParaFormat::space_after);
}
ParagraphFormat& ParagraphFormat::SpaceAfter(double points) {
  return Set(Patch(&ParaFormat::space_after, points));
}

double ParagraphFormat::LineUnitBefore() const {
  return NumberOf(&ParaFormat::lines_before, kHundredths);
}
ParagraphFormat& ParagraphFormat::LineUnitBefore(double lines) {
  // Line units follow the same hundredths rule: 0.5 lines is stored as 50.
  return Set(Patch(&ParaFormat::lines_before, lines * kHundredths));
}

double ParagraphFormat::LineUnitAfter() const {
  return NumberOf(&ParaFormat::lines_after, kHundredths);
}
ParagraphFormat& ParagraphFormat::LineUnitAfter(double lines) {
  return Set(Patch(&ParaFormat::lines_after, lines * kHundredths));
}

double ParagraphFormat::LineSpacing() const {
  return NumberOf(&ParaFormat::line_spacing);
}
ParagraphFormat& ParagraphFormat::LineSpacing(double points) {
  return Set(Patch(&ParaFormat::line_spacing, points));
}

long ParagraphFormat::OutlineLevel() const {
  // Through NumberOf, an unset outline level reads 0 and a mixed one reads kUndefined, then it is
  // cast to long.
  return static_cast<long>(NumberOf(&ParaFormat::outline_level));
}
ParagraphFormat& ParagraphFormat::OutlineLevel(long level) {
  // The level is cast to the member's type as it is, with no check against the range given in the
  // header.
  return Set(Patch(&ParaFormat::outline_level, level));
}

long ParagraphFormat::TextboxTightWrap() const {
  return static_cast<long>(NumberOf(&ParaFormat::textbox_tight_wrap));
}
ParagraphFormat& ParagraphFormat::TextboxTightWrap(long wrap) {
  return Set(Patch(&ParaFormat::textbox_tight_wrap, wrap));
}

long ParagraphFormat::Alignment() const {
  const Snapshot s = Read();
  // An unset alignment reads 0 and a mixed one reads kUndefined.
  return static_cast<long>(Number(s.value.alignment, s.mixed.alignment));
}
ParagraphFormat& ParagraphFormat::Alignment(long alignment) {
  ParaFormat p;
  p.alignment = static_cast<office::word::Alignment>(alignment);
  return Set(p);
}

long ParagraphFormat::LineSpacingRule() const {
  const Snapshot s = Read();
  return static_cast<long>(Number(s.value.line_spacing_rule, s.mixed.line_spacing_rule));
}
ParagraphFormat& ParagraphFormat::LineSpacingRule(long rule) {
  ParaFormat p;
  // Setting the rule also sets the line spacing it implies, in points: single 12, one and a half
  // 18, double 24, all in the same patch.
  p.line_spacing_rule = static_cast<office::word::LineSpacingRule>(rule);
  switch (*p.line_spacing_rule) {
    case office::word::LineSpacingRule::kSingle:
      p.line_spacing = 12;
      break;
    case office::word::LineSpacingRule::kOnePtFive:
      p.line_spacing = 18;
      break;
    case office::word::LineSpacingRule::kDouble:
      p.line_spacing = 24;
      break;
    // Other rules leave line_spacing out of the patch, so the paragraph keeps its current spacing
    // value under the new rule.
    default:
      break;
  }
  return Set(p);
}

std::optional<bool> ParagraphFormat::SpaceBeforeAuto() const {
  return FlagOf(&ParaFormat::space_before_auto);
}
ParagraphFormat& ParagraphFormat::SpaceBeforeAuto(bool on) {
  return Set(Patch(&ParaFormat::space_before_auto, on));
}

std::optional<bool> ParagraphFormat::SpaceAfterAuto() const {
  return FlagOf(&ParaFormat::space_after_auto);
}
ParagraphFormat& ParagraphFormat::SpaceAfterAuto(bool on) {
  return Set(Patch(&ParaFormat::space_after_auto, on));
}

std::optional<bool> ParagraphFormat::KeepTogether() const {
  return FlagOf(&ParaFormat::keep_together);
}
ParagraphFormat& ParagraphFormat::KeepTogether(bool on) {
  return Set(Patch(&ParaFormat::keep_together, on));
}

std::optional<bool> ParagraphFormat::KeepWithNext() const {
  return FlagOf(&ParaFormat::keep_with_next);
}
ParagraphFormat& ParagraphFormat::KeepWithNext(bool on) {
  return Set(Patch(&ParaFormat::keep_with_next, on));
}

std::optional<bool> ParagraphFormat::PageBreakBefore() const {
  return FlagOf(&ParaFormat::page_break_before);
}
ParagraphFormat& ParagraphFormat::PageBreakBefore(bool on) {
  return Set(Patch(&ParaFormat::page_break_before, on));
}

std::optional<bool> ParagraphFormat::WidowControl() const {
  return FlagOf(&ParaFormat::widow_control);
}
ParagraphFormat& ParagraphFormat::WidowControl(bool on) {
  return Set(Patch(&ParaFormat::widow_control, on));
}

std::optional<bool> ParagraphFormat::NoLineNumber() const {
  return FlagOf(&ParaFormat::no_line_number);
}
ParagraphFormat& ParagraphFormat::NoLineNumber(bool on) {
  return Set(Patch(&ParaFormat::no_line_number, on));
}

std::optional<bool> ParagraphFormat::MirrorIndents() const {
  return FlagOf(&ParaFormat::mirror_indents);
}
ParagraphFormat& ParagraphFormat::MirrorIndents(bool on) {
  return Set(Patch(&ParaFormat::mirror_indents, on));
}

std::optional<bool> ParagraphFormat::Hyphenation() const {
  const Snapshot s = Read();
  // Hyphenation is stored inverted as suppress_auto_hyphens, so reading negates the flag and
  // writing stores its opposite.
  const auto suppressed = Flag(s.value.suppress_auto_hyphens, s.mixed.suppress_auto_hyphens);
  // Mixed and unset both give nullopt here, so a paragraph with no stored setting reads neither
  // true nor false.
  if (!suppressed) return std::nullopt;
  return !*suppressed;
}
ParagraphFormat& ParagraphFormat::Hyphenation(bool on) {
  ParaFormat p;
  p.suppress_auto_hyphens = !on;
  return Set(p);
}

std::string ParagraphFormat::Style() const {
  const Snapshot s = Read();
  // Mixed and unset both read as an empty style id.
  return s.mixed.style ? "" : s.value.style.value_or("");
}
ParagraphFormat& ParagraphFormat::Style(const std::string& style_id) {
  ParaFormat p;
  p.style = style_id;
  return Set(p);
}

long TabStops::Count() const {
  ParaFormat value, mixed;
  target_->Read(value, mixed);
  // The mixed markers are filled but not consulted. Stops marked clear are left out of the count,
  // so a list just cleared by ClearAll counts 0.
  const std::vector<TabStop> tabs = value.tabs.value_or(std::vector<TabStop>{});
  return static_cast<long>(
      std::count_if(tabs.begin(), tabs.end(), [](const TabStop& t) { return !t.clear; }));
}

void TabStops::ClearAll() {
  ParaFormat value, mixed;
  target_->Read(value, mixed);
  // The effective list replaces the style's: stops the style gives are cleared by name.
  std::vector<TabStop> cleared;
  // Each effective stop goes back with clear set, including one already marked clear. An empty
  // list still sends a present, empty tabs member.
  for (TabStop t : value.tabs.value_or(std::vector<TabStop>{})) {
    t.clear = true;
    cleared.push_back(t);
  }
  ParaFormat patch;
  patch.tabs = cleared;
  target_->Apply(patch);
}

void TabStops::Add(double position, TabAlignment alignment, TabLeader leader) {
  ParaFormat value, mixed;
  target_->Read(value, mixed);
  // The patch starts from the effective list, so the stops already there, and their clear markers,
  // survive it.
  std::vector<TabStop> tabs = value.tabs.value_or(std::vector<TabStop>{});
  // A stop at exactly the same position is dropped first, cleared or not. Adding at 72 over a left
  // stop at 72 therefore replaces it instead of giving two. The match is exact equality of
  // doubles.
  std::erase_if(tabs, [&](const TabStop& t) { return t.position == position; });
  tabs.push_back({position, alignment, leader, false});
  // Sorting by position keeps the list ordered: adding 36 to stops at 72 and 144 gives 36, 72,
  // 144.
  std::sort(tabs.begin(), tabs.end(),
            [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
  ParaFormat patch;
  patch.tabs = tabs;
  target_->Apply(patch);
}

}  // namespace office::word
