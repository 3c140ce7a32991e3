// The edits beneath every public one: spans of text inserted and replaced, with every bookmark,
// live span and index moved through them.
#include "office/word/model/story.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "office/word/model/story_edit_map.h"
#include "office/word/model/story_indexes.h"

namespace office::word {
namespace {

// Treats every code from kFieldBegin through kFieldEnd as a field mark.
bool IsFieldMark(char32_t c) {
  return c >= ch::kFieldBegin && c <= ch::kFieldEnd;
}

}  // namespace

// move maps one position through the edit; goes(start, end) says whether a bookmark with both ends
// in range is erased. IndexBookmarks runs first so every bookmark has ends to move.
template <class Move, class Goes>
void Story::MoveMarks(long first, long last, long shift, const Move& move, const Goes& goes) {
  // The bookmark ends among the edits move one by one, those after them all at once.
  IndexBookmarks();
  // among is the first end at or after first; after is the first end past last, so ends at last
  // itself are moved one by one.
  const std::size_t among = bookmark_ends_.LowerBound(first, EndPosition),
                    after = bookmark_ends_.LowerBound(last + 1, EndPosition);
  std::vector<std::uint32_t> gone;
  if (among < after) {
    // Replaced text may bring ends it held together: how bookmarks compare may have changed.
    if (first < last) ++bookmark_order_version_;
    std::unordered_map<std::uint32_t, long> starts;
    // Only bookmarks whose start lies in range can be erased; one starting before first always
    // survives.
    for (std::size_t i = among; i < after; ++i) {
      const BookmarkEnd e = bookmark_ends_[i];
      if (!e.is_end) starts.emplace(e.bookmark, e.pos);
    }
    for (std::size_t i = among; i < after && !starts.empty(); ++i) {
      const BookmarkEnd e = bookmark_ends_[i];
      const auto start = e.is_end ? starts.find(e.bookmark) : starts.end();
      if (start != starts.end() && goes(start->second, e.pos)) gone.push_back(e.bookmark);
    }
    // The move functions used here never reverse two positions, so the ends stay sorted.
    for (std::size_t i = among; i < after; ++i) {
      BookmarkEnd e = bookmark_ends_[i];
      move(e.pos);
      bookmark_ends_.Set(i, e);
    }
  }
  bookmark_ends_.ShiftFrom(after, shift);
  // From here bookmarks_ lags the index whenever the index has ends; readers go through BookmarkAt
  // or SyncBookmarkPositions.
  bookmark_positions_stale_ = bookmark_ends_.size() > 0;
  if (!gone.empty()) {
    // EraseBookmarks needs its list ascending.
    std::sort(gone.begin(), gone.end());
    EraseBookmarks(gone);
  }
  // Live spans whose holder let go are dropped on the way.
  std::erase_if(spans_, [&](const std::weak_ptr<Span>& w) {
    // Spans take the same move as bookmark ends; an expired one is removed instead.
    auto s = w.lock();
    if (!s) return true;
    move(s->start);
    move(s->end);
    return false;
  });
}

// An index current before the edit stays current, shifted by delta from from on, unless the edit
// touched the marks it records; otherwise its version falls behind version_.
void Story::CarryIndexes(bool paragraphs_were_current, bool fields_were_current,
                         bool paragraph_marks_touched, bool field_marks_touched, long from,
                         long delta) {
  if (paragraphs_were_current && !paragraph_marks_touched) {
    if (delta != 0) paragraph_ends_.ShiftFrom(paragraph_ends_.LowerBound(from, PositionKey), delta);
    paragraph_index_version_ = version_;
  }
  if (fields_were_current && !field_marks_touched) {
    if (delta != 0) {
      const std::size_t first_after = fields_.LowerBound(from, BeginKey);
      // Fields beginning before from are passed through ForFieldsAround; their separator moves
      // only if at or after from, their end always.
      ForFieldsAround(from, first_after, [&](FieldSpan& f) {
        if (f.separator >= from) f.separator += delta;
        f.end += delta;
      });
      fields_.ShiftFrom(first_after, delta);
    }
    field_index_version_ = version_;
  }
}

// Advances version_ with a zero shift, so indexes that were current stay current across changes
// that leave the text alone.
void Story::Touch() {
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  ++version_;
  CarryIndexes(paragraphs, fields, false, false, Length(), 0);
}

void Story::RawInsert(long pos, std::u32string_view text, const std::vector<Attr>& attrs) {
  const long n = static_cast<long>(text.size());
  if (n == 0) return;
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  // appended_marks_ no longer describes the text, so Finish scans the text instead.
  appended_marks_known_ = false;
  text_.Replace(static_cast<std::size_t>(pos), 0, std::span(text.data(), text.size()));
  attrs_.Replace(static_cast<std::size_t>(pos), 0, std::span(attrs));
  auto shift = [&](long& x) {
    // A position equal to pos stays, so a mark at the insertion point stays before the new text:
    // with pos 5 and n 3, 5 stays and 6 becomes 9.
    if (x > pos) x += n;
  };
  // The range pos+1 to pos+1 moves ends at pos+1 singly and shifts later ones; an insertion erases
  // no bookmark.
  MoveMarks(pos + 1, pos + 1, n, shift, [](long, long) { return false; });
  ++version_;
  CarryIndexes(paragraphs, fields, std::any_of(text.begin(), text.end(), IsParagraphEnd),
               std::any_of(text.begin(), text.end(), IsFieldMark), pos, n);
}

void Story::RawErase(long start, long end) {
  if (end <= start) return;
  // Erases through ApplyEdits with one empty replacement; answering true lets empty bookmarks
  // strictly inside the erased span go.
  const std::function<bool(long)> empty_goes = [](long) { return true; };
  ApplyEdits({{start, end, {}, 0}}, &empty_goes);
}

// edits must be in story order and apart, with positions as they were before any of them. A null
// empty_goes keeps every bookmark.
Story::EditMap Story::ApplyEdits(const std::vector<Edit>& edits,
                                 const std::function<bool(long)>* empty_goes) {
  EditMap map(edits);
  if (edits.empty()) return map;
  appended_marks_known_ = false;
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  bool paragraph_marks = false, field_marks = false;
  auto note = [&](char32_t c) {
    paragraph_marks = paragraph_marks || IsParagraphEnd(c);
    field_marks = field_marks || IsFieldMark(c);
  };
  // First to last, each edit where the ones before it moved it: the gap walks through once.
  long shift = 0;
  for (const Edit& e : edits) {
    // Example: edits [2,4) to three characters and [10,12) to none; after the first, shift is 1,
    // so the second removes positions 11 and 12 of the current text.
    for (long i = e.start; i < e.end; ++i) note(At(i + shift));
    std::for_each(e.text.begin(), e.text.end(), note);
    const auto at = static_cast<std::size_t>(e.start + shift);
    const auto count = static_cast<std::size_t>(e.end - e.start);
    text_.Replace(at, count, std::span(e.text.data(), e.text.size()));
    attrs_.Replace(at, count, e.text.size(), Attr{e.format, 0, 0});
    shift += static_cast<long>(e.text.size()) - (e.end - e.start);
  }
  MoveMarks(
      map.First(), map.Last(), map.TotalShift(), [&](long& x) { x = map.Map(x); },
      [&](long start, long end) {
        if (!empty_goes) return false;
        // A non-empty bookmark goes when its ends map together: [3,5] inside [2,6) replaced by one
        // character maps both ends to 3.
        if (start < end) return map.Map(start) == map.Map(end);
        return map.StrictlyInside(start) && (*empty_goes)(start);
      });
  ++version_;
  // The indexes: what lies among the edits moves one by one, what follows them all at once.
  if (paragraphs && !paragraph_marks) {
    const std::size_t last = paragraph_ends_.LowerBound(map.Last(), PositionKey);
    for (std::size_t i = paragraph_ends_.LowerBound(map.First(), PositionKey); i < last; ++i)
      paragraph_ends_.Set(i, map.Map(paragraph_ends_[i]));
    paragraph_ends_.ShiftFrom(last, map.TotalShift());
    paragraph_index_version_ = version_;
  }
  if (fields && !field_marks) {
    const std::size_t first = fields_.LowerBound(map.First(), BeginKey),
                      last = fields_.LowerBound(map.Last(), BeginKey);
    // Fields beginning before the first edit may still enclose it.
    ForFieldsAround(map.First(), first, [&](FieldSpan& f) { map.Move(f); });
    for (std::size_t i = first; i < last; ++i) {
      FieldSpan f = fields_[i];
      map.Move(f);
      fields_.Set(i, f);
    }
    fields_.ShiftFrom(last, map.TotalShift());
    field_index_version_ = version_;
  }
  // Returned so callers can map their own positions through the same batch.
  return map;
}

}  // namespace office::word
