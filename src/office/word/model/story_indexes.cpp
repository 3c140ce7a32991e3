// The paragraph and field indexes of a story: built by one scan, and searched by position, by
// index and by a field's object.
#include "office/word/model/story.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "office/word/model/story_indexes.h"

namespace office::word {
namespace {

// Sets each field's depth from the fields around it (fields in story order, nested properly).
void AssignDepths(std::vector<FieldSpan>& fields) {
  // Holds the ends of the fields that enclose the current one, innermost last; the stack's size is
  // the depth. For example, with A [0,10], B [2,5] and C [7,8], B gets depth 1, then at C the end
  // 5 < 7 is popped, so C also gets depth 1.
  std::vector<long> open_ends;
  for (FieldSpan& f : fields) {
    while (!open_ends.empty() && open_ends.back() < f.begin) open_ends.pop_back();
    f.depth = static_cast<int>(open_ends.size());
    open_ends.push_back(f.end);
  }
}

}  // namespace

void Story::BuildParagraphIndex() const {
  // The index is rebuilt by a full scan only when the story's version has moved since the last
  // build.
  if (paragraph_index_version_ == version_) return;
  std::vector<long> ends;
  for (long i = 0; i < Length(); ++i) {
    if (IsParagraphEnd(At(i))) ends.push_back(i);
  }
  paragraph_ends_.Assign(std::move(ends));
  paragraph_index_version_ = version_;
}

long Story::ParagraphCount() const {
  BuildParagraphIndex();
  return static_cast<long>(paragraph_ends_.size());
}

std::pair<long, long> Story::ParagraphSpan(long index) const {
  BuildParagraphIndex();
  const auto i = static_cast<std::size_t>(index);
  // A paragraph runs from just after the previous end to its own end, inclusive: with ends {4, 9},
  // index 1 gives {5, 10}.
  return {i == 0 ? 0 : paragraph_ends_[i - 1] + 1, paragraph_ends_[i] + 1};
}

long Story::ParagraphIndexAt(long pos) const {
  BuildParagraphIndex();
  const std::size_t i = paragraph_ends_.LowerBound(pos, PositionKey);
  // A position past the last paragraph end is counted in the last paragraph.
  if (i == paragraph_ends_.size()) return static_cast<long>(paragraph_ends_.size()) - 1;
  return static_cast<long>(i);
}

long Story::ParagraphEndAt(long pos) const {
  // The scan stops at the story's last character even when that character is not a paragraph end.
  pos = std::clamp(pos, 0L, Length() - 1);
  while (pos < Length() - 1 && !IsParagraphEnd(At(pos))) ++pos;
  return pos;
}

void Story::BuildFieldIndex() const {
  if (field_index_version_ == version_) return;
  std::vector<long> marks;
  for (long i = 0; i < Length(); ++i) {
    const char32_t c = At(i);
    if (c >= ch::kFieldBegin && c <= ch::kFieldEnd) marks.push_back(i);
  }
  IndexFields(marks);
}

void Story::IndexFields(const std::vector<long>& marks) const {
  std::vector<FieldSpan> fields;
  // Indexes into fields of the begin marks still open, innermost last. A separator goes to the
  // innermost open field. An end closes that field, and an end with nothing open is ignored.
  std::vector<std::size_t> open;
  for (const long i : marks) {
    const char32_t c = At(i);
    if (c > ch::kFieldEnd || c < ch::kFieldBegin) continue;
    if (c == ch::kFieldBegin) {
      open.push_back(fields.size());
      fields.push_back({i, -1, -1, ObjectIdAt(i)});
    } else if (c == ch::kFieldSeparator) {
      if (!open.empty()) fields[open.back()].separator = i;
    } else if (!open.empty()) {
      fields[open.back()].end = i;
      open.pop_back();
    }
  }
  // A begin that was never closed keeps end -1 and is dropped here, before the depths and object
  // map are built.
  std::erase_if(fields, [](const FieldSpan& f) { return f.end < 0; });
  AssignDepths(fields);
  // Sized to every object; -1 means the object is not a linked field.
  field_by_object_.assign(objects_.size(), -1);
  for (std::size_t k = 0; k < fields.size(); ++k)
    field_by_object_[fields[k].object] = static_cast<std::int32_t>(k);
  field_count_ = static_cast<long>(fields.size());
  first_field_hint_ = 0;
  fields_.Assign(std::move(fields));
  field_index_version_ = version_;
}

void Story::CompactFieldIndex() const {
  if (static_cast<long>(fields_.size()) == field_count_) return;
  // An unlinked entry is one with a negative depth; after dropping these, every object map slot is
  // renumbered to the new positions.
  fields_.EraseIf([](const FieldSpan& f) { return f.depth < 0; });
  const std::vector<FieldSpan>& all = fields_.All();
  for (std::size_t k = 0; k < all.size(); ++k)
    field_by_object_[all[k].object] = static_cast<std::int32_t>(k);
  first_field_hint_ = 0;
}

// An unlinked entry's depth -n says it and the n-1 entries before it are unlinked. The first loop
// jumps back by these runs until it reaches a linked entry or index 0. For example, if entries
// 3..7 each hold -1, a call on 7 returns 3 and rewrites 7 to -5, 6 to -4, down to 3 as -1, so a
// later call on 7 jumps straight to 3.
std::size_t Story::FirstOfUnlinkedRun(std::size_t i) const {
  std::size_t first = i;
  for (FieldSpan f = fields_[first]; f.depth < 0;) {
    first -= static_cast<std::size_t>(-f.depth) - 1;
    if (first == 0) break;
    f = fields_[first - 1];
    if (f.depth < 0) --first;
  }
  // Every entry passed on the way learns the whole run below it.
  for (std::size_t k = i;;) {
    FieldSpan f = fields_[k];
    const auto run = static_cast<std::size_t>(-f.depth);
    f.depth = -static_cast<int>(k - first + 1);
    fields_.Set(k, f);
    if (k + 1 <= first + run) break;
    k -= run;
  }
  return first;
}

const std::vector<FieldSpan>& Story::Fields() const {
  BuildFieldIndex();
  CompactFieldIndex();
  return fields_.All();
}

long Story::FieldCount() const {
  BuildFieldIndex();
  return field_count_;
}

FieldSpan Story::FieldAt(long index) const {
  BuildFieldIndex();
  assert(index >= 0 && index < field_count_ && "field index out of range");
  if (index == 0) {
    // The first field is found past those unlinked before it without compacting the index, so
    // that unlinking the first field again and again stays cheap.
    while (fields_[first_field_hint_].depth < 0) ++first_field_hint_;
    return fields_[first_field_hint_];
  }
  return Fields()[static_cast<std::size_t>(index)];
}

std::optional<FieldSpan> Story::FieldByObject(std::uint32_t object) const {
  BuildFieldIndex();
  if (object >= field_by_object_.size() || field_by_object_[object] < 0) return std::nullopt;
  return fields_[static_cast<std::size_t>(field_by_object_[object])];
}

std::vector<FieldSpan> Story::FieldsTouching(long start, long end) const {
  BuildFieldIndex();
  // Earlier fields that end at or after start enclose or touch it; they are collected innermost
  // first and reversed into story order. After that, fields that begin before end are added,
  // skipping unlinked entries.
  const std::size_t first_inside = fields_.LowerBound(start, BeginKey);
  std::vector<FieldSpan> touching;
  ForFieldsAround(start, first_inside, [&](const FieldSpan& f) { touching.push_back(f); });
  std::reverse(touching.begin(), touching.end());
  for (std::size_t i = first_inside; i < fields_.size(); ++i) {
    const FieldSpan f = fields_[i];
    if (f.begin >= end) break;
    if (f.depth >= 0) touching.push_back(f);
  }
  return touching;
}

}  // namespace office::word
