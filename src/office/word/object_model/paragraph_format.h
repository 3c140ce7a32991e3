// ParagraphFormat: the paragraph format of the paragraphs of a range, or of a style, read and set
// member by member as Word's ParagraphFormat object is. Mixed values read as nullopt for Boolean
// members and kUndefined for numbers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "office/word/model/formats.h"

namespace office::word {

class ParaFormatTarget {
 public:
  virtual ~ParaFormatTarget() = default;
  virtual void Read(ParaFormat& value, ParaFormat& mixed) const = 0;
  virtual void Apply(const ParaFormat& patch) = 0;
};

// The tab stops of the paragraphs of a ParagraphFormat.
class TabStops {
 public:
  explicit TabStops(std::shared_ptr<ParaFormatTarget> target) : target_(std::move(target)) {}
  // The number of stops in effect (of the first paragraph).
  long Count() const;
  // Removes every stop, those the style gives included.
  void ClearAll();
  // Adds a stop at position (points), or changes the one there.
  void Add(double position, TabAlignment alignment = TabAlignment::kLeft,
           TabLeader leader = TabLeader::kSpaces);

 private:
  std::shared_ptr<ParaFormatTarget> target_;
};

class ParagraphFormat {
 public:
  explicit ParagraphFormat(std::shared_ptr<ParaFormatTarget> target) : target_(std::move(target)) {}

  long Alignment() const;  // WdParagraphAlignment
  ParagraphFormat& Alignment(long alignment);
  double LeftIndent() const;
  ParagraphFormat& LeftIndent(double points);
  double RightIndent() const;
  ParagraphFormat& RightIndent(double points);
  double FirstLineIndent() const;
  ParagraphFormat& FirstLineIndent(double points);
  double CharacterUnitLeftIndent() const;
  ParagraphFormat& CharacterUnitLeftIndent(double characters);
  double CharacterUnitRightIndent() const;
  ParagraphFormat& CharacterUnitRightIndent(double characters);
  double CharacterUnitFirstLineIndent() const;
  ParagraphFormat& CharacterUnitFirstLineIndent(double characters);
  double SpaceBefore() const;
  ParagraphFormat& SpaceBefore(double points);
  double SpaceAfter() const;
  ParagraphFormat& SpaceAfter(double points);
  double LineUnitBefore() const;
  ParagraphFormat& LineUnitBefore(double lines);
  double LineUnitAfter() const;
  ParagraphFormat& LineUnitAfter(double lines);
  std::optional<bool> SpaceBeforeAuto() const;
  ParagraphFormat& SpaceBeforeAuto(bool on);
  std::optional<bool> SpaceAfterAuto() const;
  ParagraphFormat& SpaceAfterAuto(bool on);
  long LineSpacingRule() const;  // WdLineSpacing
  ParagraphFormat& LineSpacingRule(long rule);
  double LineSpacing() const;
  ParagraphFormat& LineSpacing(double points);
  std::optional<bool> KeepTogether() const;
  ParagraphFormat& KeepTogether(bool on);
  std::optional<bool> KeepWithNext() const;
  ParagraphFormat& KeepWithNext(bool on);
  std::optional<bool> PageBreakBefore() const;
  ParagraphFormat& PageBreakBefore(bool on);
  std::optional<bool> WidowControl() const;
  ParagraphFormat& WidowControl(bool on);
  std::optional<bool> NoLineNumber() const;
  ParagraphFormat& NoLineNumber(bool on);
  std::optional<bool> Hyphenation() const;
  ParagraphFormat& Hyphenation(bool on);
  std::optional<bool> MirrorIndents() const;
  ParagraphFormat& MirrorIndents(bool on);
  long OutlineLevel() const;  // 1-9, 10 body text
  ParagraphFormat& OutlineLevel(long level);
  long TextboxTightWrap() const;
  ParagraphFormat& TextboxTightWrap(long wrap);
  std::string Style() const;  // the style id, "" when mixed
  ParagraphFormat& Style(const std::string& style_id);
  office::word::TabStops TabStops() const { return office::word::TabStops(target_); }

 private:
  struct Snapshot {
    ParaFormat value, mixed;
  };
  Snapshot Read() const;
  ParagraphFormat& Set(const ParaFormat& patch);
  // One member read over the target, as Flag (mixed_values.h) answers it.
  std::optional<bool> FlagOf(std::optional<bool> ParaFormat::*member) const;
  // A numeric member held in `units` per one: kUndefined when mixed, 0 when unset.
  template <class T>
  double NumberOf(std::optional<T> ParaFormat::*member, double units = 1) const;
  std::shared_ptr<ParaFormatTarget> target_;
};

}  // namespace office::word
