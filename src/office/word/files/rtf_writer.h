// Writes a document as Rich Text Format: paragraphs with their alignment, indents and spacing,
// runs with font, size, bold, italic, underline, colour and hidden text (\v), page breaks, tables
// with their column widths and merged cells, fields (code and result), bookmarks, and every
// character beyond ASCII as a \u escape. Pictures are written as picture groups at their size, list
// numbers and bullets as text, footnotes and endnotes as notes, text boxes and equations as their
// text, Symbol-font characters as the characters they stand for.
#pragma once

#include <string>
#include <vector>

#include "office/word/model/document_model.h"

namespace office::word {

// The file's bytes (ASCII). Never fails: what the file cannot hold (a chart, a GIF picture, a
// picture whose image is missing) is left out and named in `omitted`, one entry each.
std::string WriteRtf(const DocumentModel& model, std::vector<std::string>& omitted);
std::string WriteRtf(const DocumentModel& model);

}  // namespace office::word
