// An estimate of how many pages a document fills. This program lays out no pages: the count comes
// from the page size and margins, each paragraph's font size and spacing, an average character
// width, page breaks and page-break-before; it is close for plain text and only an estimate for
// anything else (tables are counted as if their cells stood one below the other).
#pragma once

#include "office/word/model/document_model.h"

namespace office::word {

// The estimated number of pages (at least 1); hidden text counts only when include_hidden is set.
long EstimatePageCount(const DocumentModel& model, bool include_hidden);

}  // namespace office::word
