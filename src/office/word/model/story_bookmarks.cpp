// Bookmarks, found by name without regard to case, and the live spans that edits move.
#include "office/word/model/story.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/case_folding.h"

namespace office::word {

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

void Story::AddBookmark(BookmarkMark mark) {
  if (bookmark_by_name_current_) {
    bookmark_by_name_.emplace(platform::AsciiLower(mark.name), static_cast<int>(bookmarks_.size()));
  }
  bookmarks_.push_back(std::move(mark));
}

void Story::SetBookmark(const std::string& name, long start, long end) {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  const int i = FindBookmark(name);
  if (i >= 0) {
    bookmarks_[static_cast<std::size_t>(i)] = {name, start, end};
  } else {
    AddBookmark({name, start, end});
  }
  Touch();
}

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
  Touch();
}

void Story::RemoveBookmark(std::string_view name) {
  const int i = FindBookmark(name);
  if (i < 0) return;
  bookmarks_.erase(bookmarks_.begin() + i);
  bookmark_by_name_current_ = false;
  Touch();
}

std::shared_ptr<Span> Story::Track(long start, long end) {
  if (spans_.size() >= 64 && (spans_.size() & (spans_.size() - 1)) == 0) {
    std::erase_if(spans_, [](const std::weak_ptr<Span>& w) { return w.expired(); });
  }
  auto span = std::make_shared<Span>(Span{start, end});
  spans_.push_back(span);
  return span;
}

}  // namespace office::word
