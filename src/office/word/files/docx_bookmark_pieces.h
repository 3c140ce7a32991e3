// The bookmarks of a document part as its bookmarkStart and bookmarkEnd elements give them,
// before they become the story's marks: where one writer split a bookmark into pieces of one name,
// the pieces are joined again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "office/word/model/story.h"

namespace office::word::docx {

// A bookmarkStart as read, with where its bookmarkEnd stood (none when the part closes it nowhere)
// and how many bookmarkEnd elements came before that one.
struct BookmarkPiece {
  std::string name;
  long start = 0;
  std::optional<long> end;
  std::size_t end_order = 0;
};

// The bookmarks of the pieces, in the order of their ends in the part. A bookmark that spans
// paragraphs comes out of some LibreOffice versions' .docx export as two pieces of one name: an
// empty or never-closed one at its true start and one ending at its true end, started again in the
// paragraph where it ends. Such a pair becomes the one bookmark from the first start to the later
// end. Any other piece never closed is dropped; of other pieces of one name the story keeps the
// first to end, as before.
std::vector<BookmarkMark> JoinBookmarkPieces(const std::vector<BookmarkPiece>& pieces);

}  // namespace office::word::docx
