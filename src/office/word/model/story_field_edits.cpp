// Edits of fields: unlinking them, many in one pass, and setting a field's result.
#include "office/word/model/story.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "office/word/model/story_edit_map.h"
#include "office/word/model/story_indexes.h"

namespace office::word {
namespace {

bool IsPlainText(char32_t c) {
  return !IsParagraphEnd(c) && c != ch::kFieldBegin && c != ch::kFieldSeparator &&
         c != ch::kFieldEnd && c != ch::kObject;
}

}  // namespace

void Story::UnlinkField(const FieldSpan& field) {
  UnlinkFields({field});
}

void Story::UnlinkFields(const std::vector<FieldSpan>& fields) {
  // What goes, field by field, later fields first: the end mark, then the begin mark, code and
  // separator (the code alone when there is no separator). A field inside another's code goes
  // before that code does, so the spans merge into the outer field's.
  struct Erase {
    long start, end;
    int turn;  // its place in the order above
  };
  std::vector<FieldSpan> order = fields;
  std::sort(order.begin(), order.end(),
            [](const FieldSpan& a, const FieldSpan& b) { return a.begin < b.begin; });
  std::vector<Erase> erases;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const FieldSpan& f = order[k];
    const int turn = 2 * static_cast<int>(order.size() - 1 - k);
    erases.push_back({f.end, f.end + 1, turn});
    erases.push_back({f.begin, f.separator >= 0 ? f.separator + 1 : f.end, turn + 1});
  }
  std::sort(erases.begin(), erases.end(),
            [](const Erase& a, const Erase& b) { return a.start < b.start; });
  std::vector<Edit> merged;
  std::vector<std::size_t> first_erase;  // of each merged span, into erases
  for (std::size_t k = 0; k < erases.size(); ++k) {
    const Erase& e = erases[k];
    if (!merged.empty() && e.start < merged.back().end) {
      merged.back().end = std::max(merged.back().end, e.end);
    } else {
      merged.push_back({e.start, e.end, {}, 0});
      first_erase.push_back(k);
    }
  }
  first_erase.push_back(erases.size());
  // An empty bookmark inside what goes goes when, at some turn, the characters on both sides of
  // it go together; a bookmark between a nested field and the code around it may outlive both.
  auto turn_of = [&](long c) {  // the turn at which the character at c goes, or INT_MAX
    const auto it = std::upper_bound(merged.begin(), merged.end(), c,
                                     [](long v, const Edit& m) { return v < m.end; });
    int turn = std::numeric_limits<int>::max();
    if (it == merged.end() || it->start > c) return turn;
    const auto g = static_cast<std::size_t>(it - merged.begin());
    for (std::size_t k = first_erase[g]; k < first_erase[g + 1]; ++k) {
      if (erases[k].start <= c && c < erases[k].end) turn = std::min(turn, erases[k].turn);
    }
    return turn;
  };
  const std::function<bool(long)> empty_goes = [&](long x) {
    for (long before = x - 1, after = x;;) {
      const int b = turn_of(before), a = turn_of(after);
      if (a == b) return a != std::numeric_limits<int>::max();
      if (b < a) {
        while (turn_of(--before) <= b) {
        }
      } else {
        while (turn_of(++after) <= a) {
        }
      }
    }
  };
  // The field index stays current: the fields whose begin mark goes are unlinked from it, the
  // others move, and those that were inside an unlinked field's result lie one field less deep.
  const bool index_was_current = field_index_version_ == version_;
  const EditMap map = ApplyEdits(merged, &empty_goes);
  if (!index_was_current) return;
  const std::size_t first = fields_.LowerBound(map.First(), BeginKey),
                    last = fields_.LowerBound(map.Last(), BeginKey);
  std::vector<long> open_ends;  // of the fields around the one at hand, innermost last
  ForFieldsAround(map.First(), first, [&](FieldSpan& f) {
    map.Move(f);
    open_ends.push_back(f.end);
  });
  std::reverse(open_ends.begin(), open_ends.end());
  for (std::size_t i = first; i < last; ++i) {
    FieldSpan f = fields_[i];
    if (f.depth >= 0 && map.Removes(f.begin)) {
      field_by_object_[f.object] = -1;
      f.depth = -1;
      --field_count_;
    }
    if (f.depth < 0) {
      f.begin = f.end = map.Map(f.begin);
      f.separator = -1;
    } else {
      map.Move(f);
      while (!open_ends.empty() && open_ends.back() < f.begin) open_ends.pop_back();
      f.depth = static_cast<int>(open_ends.size());
      open_ends.push_back(f.end);
    }
    fields_.Set(i, f);
  }
  fields_.ShiftFrom(last, map.TotalShift());
  field_index_version_ = version_;
  // Unlinked fields are dropped once they are as many as the others.
  if (static_cast<long>(fields_.size()) > 2 * field_count_ + 16) CompactFieldIndex();
}

bool Story::ResultIsPlainText(const FieldSpan& field, std::u32string_view text) const {
  if (field.separator < 0) return false;
  for (long i = field.ResultStart(); i < field.ResultEnd(); ++i) {
    if (!IsPlainText(At(i))) return false;
  }
  return std::all_of(text.begin(), text.end(), IsPlainText);
}

void Story::SetFieldResult(std::uint32_t field_object, std::u32string_view text,
                           std::uint32_t format) {
  auto field = FieldByObject(field_object);
  if (!field) return;
  if (field->separator < 0) {
    RawInsert(field->end, std::u32string(1, ch::kFieldSeparator),
              {Attr{FormatIdAt(field->begin), 0, 0}});
    field = FieldByObject(field_object);
  }
  const long start = field->ResultStart(), end = field->ResultEnd();
  if (ResultIsPlainText(*field, text)) {
    ReplaceText(start, end, text, format);
    return;
  }
  Delete(start, end);
  InsertText(start, text, format);
}

void Story::SetFieldResult(std::uint32_t field_object, const Fragment& fragment) {
  auto field = FieldByObject(field_object);
  if (!field) return;
  if (field->separator < 0) {
    RawInsert(field->end, std::u32string(1, ch::kFieldSeparator),
              {Attr{FormatIdAt(field->begin), 0, 0}});
    field = FieldByObject(field_object);
  }
  Delete(field->ResultStart(), field->ResultEnd());
  field = FieldByObject(field_object);
  if (!field) return;
  Fragment f = fragment;
  f.bookmarks.clear();
  InsertFragment(field->ResultStart(), f);
}

}  // namespace office::word
