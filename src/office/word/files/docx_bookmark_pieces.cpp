#include "office/word/files/docx_bookmark_pieces.h"

#include <algorithm>
#include <unordered_map>

#include "platform/case_folding.h"

namespace office::word::docx {

std::vector<BookmarkMark> JoinBookmarkPieces(const std::vector<BookmarkPiece>& pieces) {
  // The pieces of each name (ASCII lower-cased, as the story compares names), in document order.
  std::unordered_map<std::string, std::vector<std::size_t>> by_name;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    by_name[platform::AsciiLower(pieces[i].name)].push_back(i);
  }
  std::vector<bool> joined_away(pieces.size(), false);
  std::vector<BookmarkPiece> out = pieces;
  for (const auto& [name, indexes] : by_name) {
    for (std::size_t k = 0; k + 1 < indexes.size(); ++k) {
      BookmarkPiece& first = out[indexes[k]];
      const BookmarkPiece& later = out[indexes[k + 1]];
      const bool first_is_a_stub = !first.end || *first.end == first.start;
      if (joined_away[indexes[k]] || !first_is_a_stub || !later.end || later.start <= first.start)
        continue;
      first.end = std::max(*later.end, first.start);
      first.end_order = later.end_order;
      joined_away[indexes[k + 1]] = true;
    }
  }
  std::vector<const BookmarkPiece*> kept;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!joined_away[i] && out[i].end) kept.push_back(&out[i]);
  }
  // The story keeps the first of a name to end: the order of the bookmarkEnd elements.
  std::stable_sort(kept.begin(), kept.end(), [](const BookmarkPiece* a, const BookmarkPiece* b) {
    return a->end_order < b->end_order;
  });
  std::vector<BookmarkMark> marks;
  marks.reserve(kept.size());
  for (const BookmarkPiece* piece : kept) marks.push_back({piece->name, piece->start, *piece->end});
  return marks;
}

}  // namespace office::word::docx
