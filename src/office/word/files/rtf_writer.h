// Writes a document as Rich Text Format: paragraphs with their alignment, indents and spacing,
// runs with font, size, bold, italic, underline, colour and hidden text (\v), page breaks, tables,
// fields (code and result), bookmarks, and every character beyond ASCII as a \u escape.
#pragma once

#include <string>

#include "office/word/model/document_model.h"

namespace office::word {

// The file's bytes (ASCII). Never fails; content the model keeps uninterpreted (pictures) is left
// out.
std::string WriteRtf(const DocumentModel& model);

}  // namespace office::word
