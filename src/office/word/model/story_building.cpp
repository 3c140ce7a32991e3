// Building a story as a reader does: emptied, appended to, then made whole (fields balanced, a
// final paragraph mark, the first row of each table marked as such).
#include "office/word/model/story.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "office/word/model/unbalanced_field_marks.h"

namespace office::word {

void Story::Reset() {
  text_.clear();
  attrs_.clear();
  objects_.assign(1, std::monostate{});
  char_formats_ = FormatTable<CharFormat>();
  para_formats_ = FormatTable<ParaFormat>();
  bookmarks_.clear();
  bookmark_by_name_current_ = false;
  DropBookmarkIndex();
  spans_.clear();
  appended_marks_.clear();
  appended_marks_known_ = true;
  ++version_;
}

void Story::Finish() {
  std::vector<long> marks;
  if (appended_marks_known_) {
    marks = std::move(appended_marks_);
  } else {
    const std::u32string_view text = Text();
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (NeedsRepairCheck(text[i])) marks.push_back(static_cast<long>(i));
    }
  }
  appended_marks_.clear();
  appended_marks_known_ = false;
  BalanceFields(marks);
  // A cell mark needs its object to be one; anything else with the character 7 is no mark.
  for (const long pos : marks) {
    if (At(pos) == ch::kCellMark && !IsCellMark(pos) && !IsRowMark(pos)) {
      text_[static_cast<std::size_t>(pos)] = ch::kParagraph;
    }
  }
  const bool ends_well = !text_.empty() && text_.back() == ch::kParagraph &&
                         !para_formats_.Get(attrs_.back().para).in_table;
  if (!ends_well) Append(ch::kParagraph, 0);
  SyncBookmarkPositions();
  for (BookmarkMark& b : bookmarks_) {
    b.start = std::clamp(b.start, 0L, Length() - 1);
    b.end = std::clamp(b.end, b.start, Length());
  }
  DropBookmarkIndex();
  RepairTables(marks);
  ++version_;
  // The field marks are known: the field index costs them alone, not a pass over the text.
  IndexFields(marks);
}

void Story::BalanceFields(std::vector<long>& marks) {
  const std::vector<long> bad = UnbalancedFieldMarksAt(Text(), marks);
  if (bad.empty()) return;
  for (auto it = bad.rbegin(); it != bad.rend(); ++it) RawErase(*it, *it + 1);
  // The marks that stay move back by the erased ones before them.
  std::vector<long> kept;
  kept.reserve(marks.size());
  std::size_t before = 0;
  for (const long pos : marks) {
    while (before < bad.size() && bad[before] < pos) ++before;
    if (before < bad.size() && bad[before] == pos) continue;
    kept.push_back(pos - static_cast<long>(before));
  }
  marks = std::move(kept);
}

void Story::RepairTables(const std::vector<long>& marks) {
  for (const long i : marks) {
    if (!IsRowMark(i)) continue;
    const long start = RowStart(i);
    const bool first = start == 0 || !IsRowMark(start - 1);
    auto& row = std::get<RowData>(objects_[ObjectIdAt(i)]);
    if (first && !row.starts_table) row.starts_table = true;
  }
}

void Story::RepairTableAfter(long pos) {
  for (long i = pos; i < Length(); ++i) {
    if (IsRowMark(i)) {
      const long row_start = RowStart(i);
      if (row_start == 0 || !IsRowMark(row_start - 1)) {
        std::get<RowData>(objects_[ObjectIdAt(i)]).starts_table = true;
      }
      return;
    }
    // A later row looks back no further than this mark.
    if (At(i) == ch::kParagraph && !para_formats_.Get(ParaIdAt(i)).in_table) return;
  }
}

}  // namespace office::word
