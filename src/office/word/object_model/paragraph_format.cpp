#include "office/word/object_model/paragraph_format.h"

#include "office/word/object_model/mixed_values.h"

#include <algorithm>

namespace office::word {

ParagraphFormat::Snapshot ParagraphFormat::Read() const {
  Snapshot s;
  target_->Read(s.value, s.mixed);
  return s;
}

ParagraphFormat& ParagraphFormat::Set(const ParaFormat& patch) {
  target_->Apply(patch);
  return *this;
}

#define OFFICE_WORD_NUMBER(Member, field, Type, FieldType, scale)                              \
  Type ParagraphFormat::Member() const {                                                       \
    const Snapshot s = Read();                                                                 \
    if (s.mixed.field) return static_cast<Type>(kUndefined);                                   \
    return static_cast<Type>(s.value.field ? static_cast<double>(*s.value.field) / scale : 0); \
  }                                                                                            \
  ParagraphFormat& ParagraphFormat::Member(Type v) {                                           \
    ParaFormat p;                                                                              \
    p.field = static_cast<FieldType>(v * scale);                                               \
    return Set(p);                                                                             \
  }
OFFICE_WORD_NUMBER(LeftIndent, left_indent, double, double, 1)
OFFICE_WORD_NUMBER(RightIndent, right_indent, double, double, 1)
OFFICE_WORD_NUMBER(FirstLineIndent, first_line_indent, double, double, 1)
OFFICE_WORD_NUMBER(CharacterUnitLeftIndent, left_chars, double, int, 100)
OFFICE_WORD_NUMBER(CharacterUnitRightIndent, right_chars, double, int, 100)
OFFICE_WORD_NUMBER(CharacterUnitFirstLineIndent, first_line_chars, double, int, 100)
OFFICE_WORD_NUMBER(SpaceBefore, space_before, double, double, 1)
OFFICE_WORD_NUMBER(SpaceAfter, space_after, double, double, 1)
OFFICE_WORD_NUMBER(LineUnitBefore, lines_before, double, int, 100)
OFFICE_WORD_NUMBER(LineUnitAfter, lines_after, double, int, 100)
OFFICE_WORD_NUMBER(LineSpacing, line_spacing, double, double, 1)
OFFICE_WORD_NUMBER(OutlineLevel, outline_level, long, int, 1)
OFFICE_WORD_NUMBER(TextboxTightWrap, textbox_tight_wrap, long, int, 1)
#undef OFFICE_WORD_NUMBER

long ParagraphFormat::Alignment() const {
  const Snapshot s = Read();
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
    default:
      break;
  }
  return Set(p);
}

#define OFFICE_WORD_FLAG(Member, field)                 \
  std::optional<bool> ParagraphFormat::Member() const { \
    const Snapshot s = Read();                          \
    return Flag(s.value.field, s.mixed.field);          \
  }                                                     \
  ParagraphFormat& ParagraphFormat::Member(bool on) {   \
    ParaFormat p;                                       \
    p.field = on;                                       \
    return Set(p);                                      \
  }
OFFICE_WORD_FLAG(SpaceBeforeAuto, space_before_auto)
OFFICE_WORD_FLAG(SpaceAfterAuto, space_after_auto)
OFFICE_WORD_FLAG(KeepTogether, keep_together)
OFFICE_WORD_FLAG(KeepWithNext, keep_with_next)
OFFICE_WORD_FLAG(PageBreakBefore, page_break_before)
OFFICE_WORD_FLAG(WidowControl, widow_control)
OFFICE_WORD_FLAG(NoLineNumber, no_line_number)
OFFICE_WORD_FLAG(MirrorIndents, mirror_indents)
#undef OFFICE_WORD_FLAG

std::optional<bool> ParagraphFormat::Hyphenation() const {
  const Snapshot s = Read();
  const auto suppressed = Flag(s.value.suppress_auto_hyphens, s.mixed.suppress_auto_hyphens);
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
  const std::vector<TabStop> tabs = value.tabs.value_or(std::vector<TabStop>{});
  return static_cast<long>(
      std::count_if(tabs.begin(), tabs.end(), [](const TabStop& t) { return !t.clear; }));
}

void TabStops::ClearAll() {
  ParaFormat value, mixed;
  target_->Read(value, mixed);
  // The effective list replaces the style's: stops the style gives are cleared by name.
  std::vector<TabStop> cleared;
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
  std::vector<TabStop> tabs = value.tabs.value_or(std::vector<TabStop>{});
  std::erase_if(tabs, [&](const TabStop& t) { return t.position == position; });
  tabs.push_back({position, alignment, leader, false});
  std::sort(tabs.begin(), tabs.end(),
            [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
  ParaFormat patch;
  patch.tabs = tabs;
  target_->Apply(patch);
}

}  // namespace office::word
