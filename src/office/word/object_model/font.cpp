/*
 * Font reads and writes character formatting through a shared CharFormatTarget. Every getter takes
 * a fresh Snapshot of the effective value and the per-member mixed markers, then turns one member
 * into Word's answer with Flag or Number. Every setter builds a CharFormat patch that sets only
 * the members it changes and hands it to Apply. Nothing is cached, so a getter sees each earlier
 * Set at once, and setters return *this so calls can be chained.
 */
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

// Taking a pointer to member lets the Boolean getters share one path: mixed or unset gives
// nullopt, otherwise the stored flag.
std::optional<bool> Font::FlagOf(std::optional<bool> CharFormat::*member) const {
  const Snapshot s = Read();
  return Flag(s.value.*member, s.mixed.*member);
}

// Mixed gives kUndefined and unset gives `fallback`; Size passes 10, so an unset size reads 10
// points rather than 0.
double Font::NumberOf(std::optional<double> CharFormat::*member, double fallback) const {
  const Snapshot s = Read();
  return Number(s.value.*member, s.mixed.*member, fallback);
}

std::string Font::Name() const {
  const Snapshot s = Read();
  // Only the ASCII font is consulted: a mixed name reads as an empty string, and so does an unset
  // one.
  return s.mixed.font_ascii ? "" : s.value.font_ascii.value_or("");
}
Font& Font::Name(const std::string& name) {
  // The ASCII and high-ANSI names are set together, and the theme members are written in the same
  // patch (as empty strings), so one Apply updates all four.
  CharFormat p;
  p.font_ascii = p.font_hansi = name;
  p.theme_ascii = p.theme_hansi = std::string();
  return Set(p);
}

double Font::Size() const {
  return NumberOf(&CharFormat::size, 10);
}
Font& Font::Size(double points) {
  return Set(Patch(&CharFormat::size, points));
}

std::optional<bool> Font::Bold() const {
  return FlagOf(&CharFormat::bold);
}
Font& Font::Bold(bool on) {
  return Set(Patch(&CharFormat::bold, on));
}

std::optional<bool> Font::Italic() const {
  return FlagOf(&CharFormat::italic);
}
Font& Font::Italic(bool on) {
  return Set(Patch(&CharFormat::italic, on));
}

std::optional<bool> Font::StrikeThrough() const {
  return FlagOf(&CharFormat::strike);
}
Font& Font::StrikeThrough(bool on) {
  return Set(Patch(&CharFormat::strike, on));
}

std::optional<bool> Font::DoubleStrikeThrough() const {
  return FlagOf(&CharFormat::double_strike);
}
Font& Font::DoubleStrikeThrough(bool on) {
  return Set(Patch(&CharFormat::double_strike, on));
}

std::optional<bool> Font::Outline() const {
  return FlagOf(&CharFormat::outline);
}
Font& Font::Outline(bool on) {
  return Set(Patch(&CharFormat::outline, on));
}

std::optional<bool> Font::Emboss() const {
  return FlagOf(&CharFormat::emboss);
}
Font& Font::Emboss(bool on) {
  return Set(Patch(&CharFormat::emboss, on));
}

std::optional<bool> Font::Shadow() const {
  return FlagOf(&CharFormat::shadow);
}
Font& Font::Shadow(bool on) {
  return Set(Patch(&CharFormat::shadow, on));
}

std::optional<bool> Font::Hidden() const {
  return FlagOf(&CharFormat::hidden);
}
Font& Font::Hidden(bool on) {
  return Set(Patch(&CharFormat::hidden, on));
}

std::optional<bool> Font::SmallCaps() const {
  return FlagOf(&CharFormat::small_caps);
}
Font& Font::SmallCaps(bool on) {
  return Set(Patch(&CharFormat::small_caps, on));
}

std::optional<bool> Font::AllCaps() const {
  return FlagOf(&CharFormat::all_caps);
}
Font& Font::AllCaps(bool on) {
  return Set(Patch(&CharFormat::all_caps, on));
}

std::optional<bool> Font::Engrave() const {
  return FlagOf(&CharFormat::engrave);
}
Font& Font::Engrave(bool on) {
  return Set(Patch(&CharFormat::engrave, on));
}

long Font::Underline() const {
  const Snapshot s = Read();
  // No fallback is passed, so an unset underline reads 0, the same as a stored 0.
  return static_cast<long>(Number(s.value.underline, s.mixed.underline));
}
Font& Font::Underline(long underline) {
  CharFormat p;
  // The long is cast to the Underline enum as it is, so the caller passes one of its values.
  p.underline = static_cast<office::word::Underline>(underline);
  return Set(p);
}

long Font::UnderlineColor() const {
  const Snapshot s = Read();
  // An unset underline color reads as kColorAutomatic rather than 0; Color below follows the same
  // rule.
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
  // Superscript and Subscript share vertical_align: mixed gives nullopt, and an unset value
  // compares unequal to kSuperscript, so it reads false.
  if (s.mixed.vertical_align) return std::nullopt;
  return s.value.vertical_align == VerticalAlign::kSuperscript;
}
Font& Font::Superscript(bool on) {
  // Turning the flag off writes baseline only when the text is superscript or mixed. Otherwise
  // nothing is applied, so Superscript(false) on subscript text leaves it subscript instead of
  // resetting it to baseline.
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
  // This is the same rule as Superscript(bool) with the roles swapped: Subscript(false) on
  // superscript text applies nothing.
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

double Font::Spacing() const {
  // Spacing, Position and Kerning read 0 when unset and kUndefined when mixed.
  return NumberOf(&CharFormat::spacing, 0);
}
Font& Font::Spacing(double points) {
  return Set(Patch(&CharFormat::spacing, points));
}

double Font::Position() const {
  return NumberOf(&CharFormat::position, 0);
}
Font& Font::Position(double points) {
  return Set(Patch(&CharFormat::position, points));
}

double Font::Kerning() const {
  return NumberOf(&CharFormat::kerning, 0);
}
Font& Font::Kerning(double points) {
  return Set(Patch(&CharFormat::kerning, points));
}

long Font::Scaling() const {
  const Snapshot s = Read();
  // An unset scaling reads 100 rather than 0.
  return static_cast<long>(Number(s.value.scaling, s.mixed.scaling, 100));
}
Font& Font::Scaling(long percent) {
  CharFormat p;
  // The percentage is narrowed from long to int before it goes into the patch.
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
