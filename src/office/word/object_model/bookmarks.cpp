/*
 * Gives object-model access to the story's bookmark marks. A Bookmark holds only its document and
 * a name, and each member looks that name up again through Mark, so a handle follows edits that
 * move its span and throws once the mark or the document is gone. Bookmarks builds one listing
 * from the story's marks and the document's sorting and hidden settings, caches it as indexes, and
 * Count, Item by index and enumeration all read it.
 */
#include "office/word/object_model/bookmarks.h"

#include <algorithm>
#include <cctype>

#include "office/word/object_model/range.h"
#include "platform/case_folding.h"
#include "platform/error.h"

namespace office::word {

// Length counts bytes. The first byte must be a letter, "_" or 0x80 and up, and later bytes may
// also be digits: "Intro_2" passes, "2Intro" fails on its first byte, "a-b" on "-".
bool IsValidBookmarkName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!(std::isalpha(first) || first >= 0x80 || first == '_')) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || c == '_' || c >= 0x80;
  });
}

// Each Bookmark member starts here, so it checks that the document is open and finds the name
// again; the mark returned is a copy.
BookmarkMark Bookmark::Mark() const {
  doc_->CheckOpen();
  const int i = doc_->model.story.FindBookmark(name_);
  if (i < 0) throw Error(err::kObjectDeleted, "Object has been deleted.");
  return doc_->model.story.BookmarkAt(static_cast<std::size_t>(i));
}

std::string Bookmark::Name() const {
  return Mark().name;
}

Range Bookmark::Range() const {
  const BookmarkMark m = Mark();
  return office::word::Range(doc_, m.start, m.end);
}

long Bookmark::Start() const {
  return Mark().start;
}
long Bookmark::End() const {
  return Mark().end;
}
bool Bookmark::Empty() const {
  const BookmarkMark m = Mark();
  return m.start == m.end;
}

void Bookmark::Select() const {
  const BookmarkMark m = Mark();
  doc_->Select(m.start, m.end);
}

// Called only for its throws, so deleting a bookmark that is already gone fails.
void Bookmark::Delete() {
  Mark();
  doc_->model.story.RemoveBookmark(name_);
}

// The cached indexes are reused while the story's BookmarkOrderVersion, the sorting and the hidden
// setting all match what was recorded; otherwise the listing is filtered, sorted and stored again.
const std::vector<std::size_t>& Bookmarks::Listed() const {
  doc_->CheckOpen();
  DocumentData::BookmarkListing& kept = doc_->bookmark_listing;
  const std::uint64_t version = doc_->model.story.BookmarkOrderVersion();
  if (kept.version == version && kept.sorting == doc_->bookmark_sorting &&
      kept.show_hidden == doc_->show_hidden_bookmarks) {
    return kept.marks;
  }
  const std::vector<BookmarkMark>& all = doc_->model.story.Bookmarks();
  std::vector<const BookmarkMark*> list;
  for (const BookmarkMark& b : all) {
    if (doc_->show_hidden_bookmarks || b.name.empty() || b.name[0] != '_') list.push_back(&b);
  }
  // Any sorting other than kSortByLocation sorts by name. For "beta" 10..20, "Alpha" 5..8 and
  // "alpha2" 5..6, location gives alpha2, Alpha, beta, and name gives Alpha, alpha2, beta.
  if (doc_->bookmark_sorting == kSortByLocation) {
    std::stable_sort(list.begin(), list.end(), [](const BookmarkMark* a, const BookmarkMark* b) {
      return a->start != b->start ? a->start < b->start : a->end < b->end;
    });
  } else {
    std::vector<std::pair<std::string, const BookmarkMark*>> keyed;
    keyed.reserve(list.size());
    // Each name is lowered once rather than in every comparison; the stable sort keeps story order
    // for equal keys.
    for (const BookmarkMark* b : list) keyed.emplace_back(platform::AsciiLower(b->name), b);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < keyed.size(); ++k) list[k] = keyed[k].second;
  }
  kept = {version, doc_->bookmark_sorting, doc_->show_hidden_bookmarks, {}};
  kept.marks.reserve(list.size());
  // The pointer difference turns each kept pointer back into its index in the story's vector, and
  // that index is what the cache stores.
  for (const BookmarkMark* b : list) kept.marks.push_back(static_cast<std::size_t>(b - all.data()));
  return kept.marks;
}

long Bookmarks::Count() const {
  return static_cast<long>(Listed().size());
}

Bookmark Bookmarks::Item(long index) const {
  const std::vector<std::size_t>& list = Listed();
  // 1-based: with three listed bookmarks, 1 to 3 are valid, and 0 or 4 throws.
  if (index < 1 || index > static_cast<long>(list.size())) {
    throw Error(office::err::kBookmarkMissing,
                "The requested member of the collection does not exist.");
  }
  return Bookmark(doc_,
                  doc_->model.story.BookmarkAt(list[static_cast<std::size_t>(index - 1)]).name);
}

// Searches the story, not the listing, so a hidden name is found even with ShowHidden off.
Bookmark Bookmarks::Item(const std::string& name) const {
  doc_->CheckOpen();
  const int i = doc_->model.story.FindBookmark(name);
  if (i < 0)
    throw Error(office::err::kBookmarkMissing,
                "The requested member of the collection does not exist.");
  return Bookmark(doc_, doc_->model.story.BookmarkAt(static_cast<std::size_t>(i)).name);
}

bool Bookmarks::Exists(const std::string& name) const {
  doc_->CheckOpen();
  return doc_->model.story.FindBookmark(name) >= 0;
}

Bookmark Bookmarks::Add(const std::string& name, const office::word::Range& range) {
  doc_->CheckOpen();
  if (!IsValidBookmarkName(name)) throw Error(err::kBadBookmarkName, "Bad bookmark name.");
  // A range from another document is refused before any mark changes.
  if (range.Data() != doc_)
    throw Error(office::err::kInvalidCall, "The range belongs to another document.");
  doc_->model.story.SetBookmark(name, range.Start(), range.End());
  return Bookmark(doc_, name);
}

int Bookmarks::DefaultSorting() const {
  return doc_->bookmark_sorting;
}
void Bookmarks::DefaultSorting(int sorting) {
  doc_->bookmark_sorting = sorting;
}
bool Bookmarks::ShowHidden() const {
  return doc_->show_hidden_bookmarks;
}
void Bookmarks::ShowHidden(bool show) {
  doc_->show_hidden_bookmarks = show;
}

// Each call refills the snapshot, which ends iterators from an earlier call, and end() must follow
// begin(), as a range-based for does. The handles hold only names, so a bookmark deleted mid-loop
// throws when its handle is used.
std::vector<Bookmark>::const_iterator Bookmarks::begin() const {
  snapshot_.clear();
  for (const std::size_t mark : Listed())
    snapshot_.emplace_back(doc_, doc_->model.story.BookmarkAt(mark).name);
  return snapshot_.cbegin();
}

std::vector<Bookmark>::const_iterator Bookmarks::end() const {
  return snapshot_.cend();
}

}  // namespace office::word
