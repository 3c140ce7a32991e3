// The span a copy of a stretch of a story takes. A copy keeps the tables it touches as tables by
// taking their whole rows: a stretch that holds a cell or row mark, or reaches from outside a
// table into one, grows to the rows it touches; a stretch within one cell is text.
#pragma once

#include "office/word/model/story.h"

namespace office::word {

struct CopiedSpan {
  long start = 0;
  long end = 0;
  bool takes_rows = false;  // the stretch touches table rows, which it takes whole
  bool rows_whole = false;  // each end found the mark of its row, so the tables stay tables
};

// What a copy of [start, end) takes, clamped to the story.
CopiedSpan SpanOfCopy(const Story& story, long start, long end);

}  // namespace office::word
