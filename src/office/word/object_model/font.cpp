#include "office/word/object_model/font.h"

#include "office/word/object_model/mixed_values.h"

namespace office::word {

Font::Snapshot Font::Read() const {
  Snapshot s;
  target_->Read(s.value, s.mixed);
  return s;
}

Font& Font::Set(const CharFormat& patch) {
  target_->Apply(patch);
  return *this;
}

std::string Font::Name() const {
  const Snapshot s = Read();
  return s.mixed.font_ascii ? "" : s.value.font_ascii.value_or("");
}
Font& Font::Name(const std::string& name) {
  CharFormat p;
  p.font_ascii = p.font_hansi = name;
  p.theme_ascii = p.theme_hansi = std::string();
  return Set(p);
}

double Font::Size() const {
  const Snapshot s = Read();
  return Number(s.value.size, s.mixed.size, 10);
}
Font& Font::Size(double points) {
  CharFormat p;
  p.size = points;
  return Set(p);
}

#define OFFICE_WORD_FLAG(Member, field)        \
  std::optional<bool> Font::Member() const {   \
    const Snapshot s = Read();                 \
    return Flag(s.value.field, s.mixed.field); \
  }                                            \
  Font& Font::Member(bool on) {                \
    CharFormat p;                              \
    p.field = on;                              \
    return Set(p);                             \
  }
OFFICE_WORD_FLAG(Bold, bold)
OFFICE_WORD_FLAG(Italic, italic)
OFFICE_WORD_FLAG(StrikeThrough, strike)
OFFICE_WORD_FLAG(DoubleStrikeThrough, double_strike)
OFFICE_WORD_FLAG(Outline, outline)
OFFICE_WORD_FLAG(Emboss, emboss)
OFFICE_WORD_FLAG(Shadow, shadow)
OFFICE_WORD_FLAG(Hidden, hidden)
OFFICE_WORD_FLAG(SmallCaps, small_caps)
OFFICE_WORD_FLAG(AllCaps, all_caps)
OFFICE_WORD_FLAG(Engrave, engrave)
#undef OFFICE_WORD_FLAG

long Font::Underline() const {
  const Snapshot s = Read();
  return static_cast<long>(Number(s.value.underline, s.mixed.underline));
}
Font& Font::Underline(long underline) {
  CharFormat p;
  p.underline = static_cast<office::word::Underline>(underline);
  return Set(p);
}

long Font::UnderlineColor() const {
  const Snapshot s = Read();
  return static_cast<long>(
      Number(s.value.underline_color, s.mixed.underline_color, kColorAutomatic));
}
Font& Font::UnderlineColor(long color) {
  CharFormat p;
  p.underline_color = color;
  return Set(p);
}

long Font::Color() const {
  const Snapshot s = Read();
  return static_cast<long>(Number(s.value.color, s.mixed.color, kColorAutomatic));
}
Font& Font::Color(long color) {
  CharFormat p;
  p.color = color;
  return Set(p);
}

std::optional<bool> Font::Superscript() const {
  const Snapshot s = Read();
  if (s.mixed.vertical_align) return std::nullopt;
  return s.value.vertical_align == VerticalAlign::kSuperscript;
}
Font& Font::Superscript(bool on) {
  const Snapshot s = Read();
  CharFormat p;
  if (on) {
    p.vertical_align = VerticalAlign::kSuperscript;
  } else if (s.value.vertical_align == VerticalAlign::kSuperscript || s.mixed.vertical_align) {
    p.vertical_align = VerticalAlign::kBaseline;
  } else {
    return *this;
  }
  return Set(p);
}

std::optional<bool> Font::Subscript() const {
  const Snapshot s = Read();
  if (s.mixed.vertical_align) return std::nullopt;
  return s.value.vertical_align == VerticalAlign::kSubscript;
}
Font& Font::Subscript(bool on) {
  const Snapshot s = Read();
  CharFormat p;
  if (on) {
    p.vertical_align = VerticalAlign::kSubscript;
  } else if (s.value.vertical_align == VerticalAlign::kSubscript || s.mixed.vertical_align) {
    p.vertical_align = VerticalAlign::kBaseline;
  } else {
    return *this;
  }
  return Set(p);
}

#define OFFICE_WORD_NUMBER(Member, field, Type, fallback)                     \
  Type Font::Member() const {                                                 \
    const Snapshot s = Read();                                                \
    return static_cast<Type>(Number(s.value.field, s.mixed.field, fallback)); \
  }                                                                           \
  Font& Font::Member(Type v) {                                                \
    CharFormat p;                                                             \
    p.field = v;                                                              \
    return Set(p);                                                            \
  }
OFFICE_WORD_NUMBER(Spacing, spacing, double, 0)
OFFICE_WORD_NUMBER(Position, position, double, 0)
OFFICE_WORD_NUMBER(Kerning, kerning, double, 0)
#undef OFFICE_WORD_NUMBER

long Font::Scaling() const {
  const Snapshot s = Read();
  return static_cast<long>(Number(s.value.scaling, s.mixed.scaling, 100));
}
Font& Font::Scaling(long percent) {
  CharFormat p;
  p.scaling = static_cast<int>(percent);
  return Set(p);
}

long Font::Animation() const {
  const Snapshot s = Read();
  return static_cast<long>(Number(s.value.animation, s.mixed.animation));
}
Font& Font::Animation(long animation) {
  CharFormat p;
  p.animation = static_cast<int>(animation);
  return Set(p);
}

}  // namespace office::word
