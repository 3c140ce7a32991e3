// Font: the character format of a range or a style, read and set member by member as Word's Font
// object is. Reading over characters that differ gives Word's "mixed" answer: nullopt for a
// Boolean member, kUndefined for a number, "" for a name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "office/word/model/formats.h"

namespace office::word {

// What a Font reads from and writes to: a range, a style, or (for typing) a selection.
class CharFormatTarget {
 public:
  virtual ~CharFormatTarget() = default;
  // The effective format; members that differ over the target are set in `mixed`.
  virtual void Read(CharFormat& value, CharFormat& mixed) const = 0;
  // Sets the members the patch sets.
  virtual void Apply(const CharFormat& patch) = 0;
};

class Font {
 public:
  explicit Font(std::shared_ptr<CharFormatTarget> target) : target_(std::move(target)) {}

  std::string Name() const;
  Font& Name(const std::string& name);
  double Size() const;  // points, kUndefined when mixed
  Font& Size(double points);
  std::optional<bool> Bold() const;
  Font& Bold(bool on);
  std::optional<bool> Italic() const;
  Font& Italic(bool on);
  long Underline() const;  // WdUnderline, kUndefined when mixed
  Font& Underline(long underline);
  long UnderlineColor() const;
  Font& UnderlineColor(long color);
  long Color() const;
  Font& Color(long color);
  std::optional<bool> StrikeThrough() const;
  Font& StrikeThrough(bool on);
  std::optional<bool> DoubleStrikeThrough() const;
  Font& DoubleStrikeThrough(bool on);
  std::optional<bool> Outline() const;
  Font& Outline(bool on);
  std::optional<bool> Emboss() const;
  Font& Emboss(bool on);
  std::optional<bool> Shadow() const;
  Font& Shadow(bool on);
  std::optional<bool> Hidden() const;
  Font& Hidden(bool on);
  std::optional<bool> SmallCaps() const;
  Font& SmallCaps(bool on);
  std::optional<bool> AllCaps() const;
  Font& AllCaps(bool on);
  std::optional<bool> Engrave() const;
  Font& Engrave(bool on);
  std::optional<bool> Superscript() const;
  Font& Superscript(bool on);
  std::optional<bool> Subscript() const;
  Font& Subscript(bool on);
  double Spacing() const;
  Font& Spacing(double points);
  double Position() const;
  Font& Position(double points);
  double Kerning() const;
  Font& Kerning(double points);
  long Scaling() const;
  Font& Scaling(long percent);
  long Animation() const;
  Font& Animation(long animation);

 private:
  struct Snapshot {
    CharFormat value, mixed;
  };
  Snapshot Read() const;
  Font& Set(const CharFormat& patch);
  // One member read over the target, as Flag and Number (mixed_values.h) answer it.
  std::optional<bool> FlagOf(std::optional<bool> CharFormat::*member) const;
  double NumberOf(std::optional<double> CharFormat::*member, double fallback) const;
  std::shared_ptr<CharFormatTarget> target_;
};

}  // namespace office::word
