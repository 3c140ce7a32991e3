// Bookmarks: the named [start, end) spans of a document, which the story moves with every edit.
// The collection lists them by name (Word's order) or by location (DefaultSorting), and leaves out
// hidden bookmarks (names starting with "_") unless ShowHidden is set. Names compare without
// regard to case.
#pragma once

#include <string>
#include <vector>

#include "office/word/object_model/document_data.h"

namespace office::word {

class Range;

inline constexpr int kSortByName = 0;
inline constexpr int kSortByLocation = 1;

class Bookmark {
 public:
  Bookmark(DocumentPtr doc, std::string name) : doc_(std::move(doc)), name_(std::move(name)) {}
  // The name as the document holds it. Throws err::kObjectDeleted once the bookmark is gone.
  std::string Name() const;
  office::word::Range Range() const;
  long Start() const;
  long End() const;
  bool Empty() const;
  // Selects the bookmark's range in the document's window.
  void Select() const;
  void Delete();

 private:
  BookmarkMark Mark() const;
  DocumentPtr doc_;
  std::string name_;
};

class Bookmarks {
 public:
  explicit Bookmarks(DocumentPtr doc) : doc_(std::move(doc)) {}
  long Count() const;
  // By 1-based index in the collection's order; throws office::Error 5941 when out of range.
  Bookmark Item(long index) const;
  // By name; throws office::Error 5941 when there is none of that name.
  Bookmark Item(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Adds a bookmark over the range, or moves the one of that name there. Throws
  // err::kBadBookmarkName for a name Word refuses (not a letter first; other than letters, digits
  // and "_"; longer than 40 characters).
  Bookmark Add(const std::string& name, const office::word::Range& range);
  int DefaultSorting() const;
  void DefaultSorting(int sorting);
  bool ShowHidden() const;
  void ShowHidden(bool show);

  // Enumeration over the bookmarks as the collection lists them when it starts.
  std::vector<Bookmark>::const_iterator begin() const;
  std::vector<Bookmark>::const_iterator end() const;

 private:
  const std::vector<std::size_t>& Listed() const;
  DocumentPtr doc_;
  mutable std::vector<Bookmark> snapshot_;
};

// True for a name that Word accepts for a bookmark.
bool IsValidBookmarkName(const std::string& name);

}  // namespace office::word
