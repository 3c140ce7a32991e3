// Text inserted, deleted and replaced: what an insertion keeps, and what a deletion grows to and
// leaves standing.
#include "office/word/model/story.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "office/word/model/story_edit_map.h"

namespace office::word {

void Story::InsertText(long pos, std::u32string_view text, std::uint32_t format) {
  pos = ClampInsertPos(pos);
  std::u32string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The CR is dropped and the LF that follows becomes the single mark; a lone CR is left to
    // IsAllowedText.
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;  // CR LF: one mark
    if (c == U'\n') c = ch::kParagraph;
    if (IsAllowedText(c)) clean.push_back(c);
  }
  if (clean.empty()) return;
  // New marks take the format of the paragraph being split, so both halves keep it; other
  // characters carry paragraph format 0.
  const std::uint32_t para = ParaIdOfParagraphAt(pos);
  std::vector<Attr> attrs(clean.size(), Attr{format, 0, 0});
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (clean[i] == ch::kParagraph) attrs[i].para = para;
  }
  RawInsert(pos, clean, attrs);
}

std::vector<std::pair<long, long>> Story::DeletableSegments(long start, long end) {
  std::vector<std::pair<long, long>> segments;
  long seg_start = -1;
  auto close = [&](long i) {
    if (seg_start >= 0) segments.emplace_back(seg_start, i);
    seg_start = -1;
  };
  for (long i = start; i < end; ++i) {
    bool keep = false;
    const char32_t c = At(i);
    // A cell mark goes only if its whole row, from RowStart to the row mark, lies within [start,
    // end); a row with no row mark after it is kept.
    if (c == ch::kCellMark) {
      long row = i;
      while (row < Length() && !IsRowMark(row)) ++row;
      keep = row >= Length() || RowStart(row) < start || row >= end;
      if (!keep && IsRowMark(i)) {
        // A deleted first row hands the table's properties on to the row that follows it.
        auto& data = std::get<RowData>(objects_[ObjectIdAt(i)]);
        if (data.starts_table && i + 1 < Length() && InTableAt(i + 1)) {
          long next = i + 1;
          while (next < Length() && !IsRowMark(next)) ++next;
          // The properties are handed on only when the next row survives the deletion.
          if (next < Length() && next >= end) {
            auto& following = std::get<RowData>(objects_[ObjectIdAt(next)]);
            if (!following.starts_table) {
              following.starts_table = true;
              following.table_preserved = data.table_preserved;
              following.grid_preserved = data.grid_preserved;
            }
          }
        }
      }
    } else if (c == ch::kParagraph && !para_formats_.Get(ParaIdAt(i)).in_table &&
               i + 1 < Length() && InTableAt(i + 1)) {
      keep = true;  // the paragraph before a table keeps its mark
    }
    if (keep) {
      close(i);
    } else if (seg_start < 0) {
      seg_start = i;
    }
  }
  // Flushes the run that is still open at end.
  close(end);
  return segments;
}

void Story::Delete(long start, long end) {
  start = std::clamp(start, 0L, Length());
  // End is capped at Length()-1, so the story's last character is never deleted.
  end = std::min(std::max(end, start), Length() - 1);
  if (start >= end) return;
  // A range that holds part of a field grows to the whole field.
  for (bool changed = true; changed;) {
    changed = false;
    for (const FieldSpan& f : Fields()) {
      auto inside = [&](long x) { return x >= 0 && start <= x && x < end; };
      const bool begin_in = inside(f.begin), end_in = inside(f.end);
      const bool any = begin_in || end_in || inside(f.separator);
      if (any && !(begin_in && end_in)) {
        start = std::min(start, f.begin);
        end = std::max(end, f.end + 1);
        changed = true;
      }
    }
  }
  // Growing to a field's end can pass the last character, so the cap is applied again.
  end = std::min(end, Length() - 1);
  const auto segments = DeletableSegments(start, end);
  // Segments are erased from the back so that the positions of earlier segments stay valid.
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) RawErase(it->first, it->second);
  // Only the row that follows where text went can have become the first of its table.
  long erased = 0;
  for (const auto& [from, to] : segments) {
    // Each earlier erasure shifts later positions left: with segments [2,5) and [8,10), the second
    // repair happens at 8-3=5.
    RepairTableAfter(from - erased);
    erased += to - from;
  }
}

void Story::ReplaceText(long start, long end, std::u32string_view text, std::uint32_t format) {
  start = std::clamp(start, 0L, Length() - 1);
  end = std::clamp(end, start, Length() - 1);
  ApplyEdits({{start, end, text, format}});
}

void Story::ReplaceTexts(std::vector<TextReplacement> replacements) {
  std::sort(replacements.begin(), replacements.end(),
            [](const TextReplacement& a, const TextReplacement& b) { return a.start < b.start; });
  std::vector<Edit> edits;
  edits.reserve(replacements.size());
  for (const TextReplacement& r : replacements) {
    const long start = std::clamp(r.start, 0L, Length() - 1);
    const long end = std::clamp(r.end, start, Length() - 1);
    // After clamping, replacements must be strictly apart: sharing even one boundary fails the
    // assertion.
    assert((edits.empty() || edits.back().end < start) && "replacements overlap or touch");
    edits.push_back({start, end, r.text, r.format});
  }
  // Every replacement is applied in one pass, with positions taken from the story before any of
  // them.
  ApplyEdits(edits);
}

}  // namespace office::word
