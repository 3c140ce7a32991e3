// Bookmarks, found by name without regard to case, and the live spans that edits move.
#include "office/word/model/story.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/case_folding.h"

namespace office::word {
namespace {

// Marks, in EraseBookmarks' moved_to table, a bookmark that is erased and so has no new index.
constexpr std::uint32_t kNoBookmark = ~std::uint32_t{0};

}  // namespace

// Compares ends by position alone, so upper_bound, stable_sort and merge leave ends at one
// position in the order they already had.
bool Story::ByPosition(const BookmarkEnd& a, const BookmarkEnd& b) {
  return a.pos < b.pos;
}

long Story::EndPosition(const BookmarkEnd& e) {
  return e.pos;
}

// Rebuilds the lowered-name map from bookmarks_ only when it is marked out of date. emplace keeps
// the first index when two names lower to the same key. Returns -1 when no name matches.
int Story::FindBookmark(std::string_view name) const {
  if (!bookmark_by_name_current_) {
    bookmark_by_name_.clear();
    bookmark_by_name_.reserve(bookmarks_.size());
    for (std::size_t i = 0; i < bookmarks_.size(); ++i) {
      bookmark_by_name_.emplace(platform::AsciiLower(bookmarks_[i].name), static_cast<int>(i));
    }
    bookmark_by_name_current_ = true;
  }
  const auto it = bookmark_by_name_.find(platform::AsciiLower(name));
  return it == bookmark_by_name_.end() ? -1 : it->second;
}

// Once edits have moved the end index, bookmarks_ holds old positions for indexed bookmarks. Slots
// 2k and 2k+1 give the places of bookmark k's start and end in bookmark_ends_. Bookmarks at or
// past indexed_bookmarks_ are not in the index and keep their stored positions.
BookmarkMark Story::BookmarkAt(std::size_t index) const {
  BookmarkMark b = bookmarks_[index];
  if (bookmark_positions_stale_ && index < indexed_bookmarks_) {
    b.start = bookmark_ends_[bookmark_slots_[2 * index]].pos;
    b.end = bookmark_ends_[bookmark_slots_[2 * index + 1]].pos;
  }
  return b;
}

// The new bookmark stays out of the end index until IndexBookmarks. The name map is patched only
// if it is current; otherwise the next FindBookmark rebuilds it.
void Story::AddBookmark(BookmarkMark mark) {
  ++bookmark_order_version_;
  if (bookmark_by_name_current_) {
    bookmark_by_name_.emplace(platform::AsciiLower(mark.name), static_cast<int>(bookmarks_.size()));
  }
  bookmarks_.push_back(std::move(mark));
}

void Story::SetBookmark(const std::string& name, long start, long end) {
  // Example with Length 10: start -3 and end 2 become 0 and 2; start 12 and end 5 become 10 and
  // 10.
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  const int i = FindBookmark(name);
  if (i < 0) {
    AddBookmark({name, start, end});
  } else {
    SyncBookmarkPositions();
    ++bookmark_order_version_;
    const auto k = static_cast<std::uint32_t>(i);
    bookmarks_[k] = {name, start, end};
    // Only an indexed bookmark has ends in bookmark_ends_ to replace.
    if (k < indexed_bookmarks_) {
      // Its ends leave their places in the index for the new ones.
      std::vector<BookmarkEnd> ends = bookmark_ends_.All();
      std::erase_if(ends, [&](const BookmarkEnd& e) { return e.bookmark == k; });
      // Start goes in before end, and upper_bound puts each after any end already at its position,
      // so start still precedes end when both are equal.
      for (const BookmarkEnd& e : {BookmarkEnd{start, k, false}, BookmarkEnd{end, k, true}}) {
        ends.insert(std::upper_bound(ends.begin(), ends.end(), e, ByPosition), e);
      }
      AssignBookmarkEnds(std::move(ends));
    }
  }
  Touch();
}

// Of bookmarks whose names match without regard to ASCII case, only the first is kept, with
// positions clamped as in SetBookmark. The index is dropped, so the new positions in bookmarks_
// are the only record.
void Story::ReplaceBookmarks(std::span<const BookmarkMark> marks) {
  std::vector<BookmarkMark> kept;
  kept.reserve(marks.size());
  std::unordered_set<std::string> names;  // ASCII lower-cased, as FindBookmark compares them
  names.reserve(marks.size());
  for (const BookmarkMark& b : marks) {
    if (!names.insert(platform::AsciiLower(b.name)).second) continue;
    const long start = std::clamp(b.start, 0L, Length());
    kept.push_back({b.name, start, std::clamp(b.end, start, Length())});
  }
  bookmarks_ = std::move(kept);
  bookmark_by_name_current_ = false;
  DropBookmarkIndex();
  Touch();
}

void Story::RemoveBookmark(std::string_view name) {
  const int i = FindBookmark(name);
  if (i < 0) return;
  EraseBookmarks({static_cast<std::uint32_t>(i)});
  Touch();
}

// Writes each indexed end's position back into bookmarks_, after which BookmarkAt and direct reads
// agree.
void Story::SyncBookmarkPositions() const {
  if (!bookmark_positions_stale_) return;
  for (const BookmarkEnd& e : bookmark_ends_.All()) {
    BookmarkMark& b = bookmarks_[e.bookmark];
    (e.is_end ? b.end : b.start) = e.pos;
  }
  bookmark_positions_stale_ = false;
}

void Story::IndexBookmarks() {
  // Indexes only the bookmarks appended since the last call: with 3 indexed and 5 stored, ends for
  // bookmarks 3 and 4 are added.
  if (indexed_bookmarks_ == bookmarks_.size()) return;
  std::vector<BookmarkEnd> added;
  added.reserve(2 * (bookmarks_.size() - indexed_bookmarks_));
  for (std::size_t k = indexed_bookmarks_; k < bookmarks_.size(); ++k) {
    const auto id = static_cast<std::uint32_t>(k);
    added.push_back({bookmarks_[k].start, id, false});
    added.push_back({bookmarks_[k].end, id, true});
  }
  // Stable, so each new bookmark's start stays ahead of its end at a shared position.
  std::stable_sort(added.begin(), added.end(), ByPosition);
  const std::vector<BookmarkEnd>& kept = bookmark_ends_.All();
  std::vector<BookmarkEnd> ends;
  ends.reserve(kept.size() + added.size());
  // At equal positions merge takes the kept ends first, so new ends follow old ones.
  std::merge(kept.begin(), kept.end(), added.begin(), added.end(), std::back_inserter(ends),
             ByPosition);
  // Set before AssignBookmarkEnds, which sizes the slot table from indexed_bookmarks_.
  indexed_bookmarks_ = bookmarks_.size();
  AssignBookmarkEnds(std::move(ends));
}

void Story::DropBookmarkIndex() {
  indexed_bookmarks_ = 0;
  AssignBookmarkEnds({});
  // With no index there is nothing stale; callers that want positions moved in the index sync
  // first, as Finish does.
  bookmark_positions_stale_ = false;
  ++bookmark_order_version_;
}

// Every end's bookmark must be below indexed_bookmarks_, or its slot falls outside the table.
void Story::AssignBookmarkEnds(std::vector<BookmarkEnd> ends) {
  bookmark_slots_.assign(2 * indexed_bookmarks_, 0);
  for (std::size_t k = 0; k < ends.size(); ++k) {
    bookmark_slots_[2 * ends[k].bookmark + (ends[k].is_end ? 1 : 0)] =
        static_cast<std::uint32_t>(k);
  }
  bookmark_ends_.Assign(std::move(ends));
}

// gone must be ascending with no repeats, since the single cursor g matches each entry once, in
// order.
void Story::EraseBookmarks(const std::vector<std::uint32_t>& gone) {
  SyncBookmarkPositions();
  // Where each bookmark that stays goes in bookmarks_.
  std::vector<std::uint32_t> moved_to(bookmarks_.size());
  std::uint32_t next = 0;
  // Example: four bookmarks with gone {1, 3} give moved_to {0, none, 1, none}.
  for (std::size_t k = 0, g = 0; k < bookmarks_.size(); ++k) {
    if (g < gone.size() && gone[g] == k) {
      ++g;
      moved_to[k] = kNoBookmark;
    } else {
      moved_to[k] = next++;
    }
  }
  std::vector<BookmarkEnd> ends = bookmark_ends_.All();
  std::erase_if(ends, [&](const BookmarkEnd& e) { return moved_to[e.bookmark] == kNoBookmark; });
  for (BookmarkEnd& e : ends) e.bookmark = moved_to[e.bookmark];
  // Indexed bookmarks are the prefix below indexed_bookmarks_ and order is kept, so the prefix
  // shrinks by the erased ones inside it.
  indexed_bookmarks_ -= static_cast<std::size_t>(std::count_if(
      gone.begin(), gone.end(), [&](std::uint32_t k) { return k < indexed_bookmarks_; }));
  std::size_t kept = 0;
  for (std::size_t k = 0; k < bookmarks_.size(); ++k) {
    if (moved_to[k] == kNoBookmark) continue;
    if (kept != k) bookmarks_[kept] = std::move(bookmarks_[k]);
    ++kept;
  }
  bookmarks_.resize(kept);
  AssignBookmarkEnds(std::move(ends));
  // Indices past an erased bookmark have shifted, so the name map must be rebuilt.
  bookmark_by_name_current_ = false;
  ++bookmark_order_version_;
}

std::shared_ptr<Span> Story::Track(long start, long end) {
  // Expired handles are pruned only when the count is 64, 128, 256 and so on, spreading the cost
  // over many calls; MoveMarks also drops them.
  if (spans_.size() >= 64 && (spans_.size() & (spans_.size() - 1)) == 0) {
    std::erase_if(spans_, [](const std::weak_ptr<Span>& w) { return w.expired(); });
  }
  auto span = std::make_shared<Span>(Span{start, end});
  spans_.push_back(span);
  return span;
}

}  // namespace office::word
