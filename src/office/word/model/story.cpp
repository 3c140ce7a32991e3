// The characters of a story and what a position holds: its text, the objects marks carry, and
// the table it lies in.
#include "office/word/model/story.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace office::word {

// The character 7 ends a paragraph whether it is a cell mark or a row mark.
bool IsParagraphEnd(char32_t c) {
  return c == ch::kParagraph || c == ch::kCellMark;
}

// Everything from 0x20 on except DEL is kept; below 0x20 only these characters are, so the object,
// cell and field marks are refused.
bool IsAllowedText(char32_t c) {
  if (c >= 0x20) return c != 0x7F;
  switch (c) {
    case ch::kTab:
    case ch::kLineBreak:
    case ch::kPageBreak:
    case ch::kParagraph:
    case ch::kColumnBreak:
    case ch::kNoBreakHyphen:
    case ch::kSoftHyphen:
      return true;
    default:
      return false;
  }
}

std::u32string Story::Text(long start, long end) const {
  // `start` is clamped first so that `end` cannot fall before it; a reversed range yields an empty
  // string.
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  std::u32string out;
  out.reserve(static_cast<std::size_t>(end - start));
  for (long i = start; i < end; ++i) out.push_back(At(i));
  return out;
}

Story::Story() {
  Reset();
  // Reset leaves no characters, so the final paragraph mark that every story ends with is appended
  // here.
  Append(ch::kParagraph, 0);
}

std::uint32_t Story::AddObject(StoryObject object) {
  objects_.push_back(std::move(object));
  return static_cast<std::uint32_t>(objects_.size() - 1);
}

bool Story::IsCellMark(long pos) const {
  // The character 7 alone does not tell a cell from a row; the kind of its object does.
  return At(pos) == ch::kCellMark && std::holds_alternative<CellData>(Object(ObjectIdAt(pos)));
}

bool Story::IsRowMark(long pos) const {
  return At(pos) == ch::kCellMark && std::holds_alternative<RowData>(Object(ObjectIdAt(pos)));
}

bool Story::InTableAt(long pos) const {
  // This goes by the format carried by the mark that ends the paragraph.
  return para_formats_.Get(ParaIdOfParagraphAt(pos)).in_table;
}

// Walks back to the previous row mark, or to a paragraph mark outside any table; the row starts
// just after it, or at 0 when there is neither.
long Story::RowStart(long row_mark) const {
  long i = row_mark - 1;
  while (i >= 0) {
    if (IsRowMark(i)) break;
    if (At(i) == ch::kParagraph && !para_formats_.Get(ParaIdAt(i)).in_table) break;
    --i;
  }
  return i + 1;
}

// A position never passes the final paragraph mark, and it steps past row marks, so that inserted
// text never lands just before a row mark.
long Story::ClampInsertPos(long pos) const {
  pos = std::clamp(pos, 0L, Length() - 1);
  while (pos < Length() - 1 && IsRowMark(pos)) ++pos;
  return pos;
}

}  // namespace office::word
