#include "office/word/model/copied_span.h"

#include <algorithm>

namespace office::word {
namespace {

bool InTable(const Story& s, long pos) {
  return s.ParaFormats().Get(s.ParaIdOfParagraphAt(pos)).in_table;
}

// A paragraph mark outside any table: where a search for a row's edge gives up.
bool OutsideMark(const Story& s, long pos) {
  return s.At(pos) == ch::kParagraph && !s.ParaFormats().Get(s.ParaIdAt(pos)).in_table;
}

// The row mark that ends the row holding pos, or -1 when a paragraph outside a table comes first.
long RowMarkFrom(const Story& s, long pos) {
  for (long i = pos; i < s.Length(); ++i) {
    if (s.IsRowMark(i)) return i;
    if (OutsideMark(s, i)) return -1;
  }
  return -1;
}

// The first position of the row that the row mark ends.
long RowStart(const Story& s, long row_mark) {
  long i = row_mark - 1;
  while (i >= 0 && !s.IsRowMark(i) && !OutsideMark(s, i)) --i;
  return i + 1;
}

}  // namespace

CopiedSpan SpanOfCopy(const Story& story, long start, long end) {
  CopiedSpan span;
  span.start = std::clamp(start, 0L, story.Length());
  span.end = std::clamp(end, span.start, story.Length());
  if (span.start == span.end) return span;
  bool touches_rows = InTable(story, span.start) != InTable(story, span.end - 1);
  for (long i = span.start; i < span.end && !touches_rows; ++i)
    touches_rows = story.At(i) == ch::kCellMark;
  if (!touches_rows) return span;
  span.takes_rows = true;
  span.rows_whole = true;
  if (InTable(story, span.start)) {
    const long row = RowMarkFrom(story, span.start);
    if (row >= 0) span.start = RowStart(story, row);
    span.rows_whole = row >= 0;
  }
  if (InTable(story, span.end - 1) && !story.IsRowMark(span.end - 1)) {
    const long row = RowMarkFrom(story, span.end - 1);
    if (row >= 0) span.end = row + 1;
    span.rows_whole = span.rows_whole && row >= 0;
  }
  return span;
}

}  // namespace office::word
