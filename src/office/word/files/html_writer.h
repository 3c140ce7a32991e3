// Writes a document as a web page: one self-contained HTML5 file in UTF-8 that shows what the
// document shows. Hidden text is left out, fields show their results, and fonts, bold, italic,
// underline, alignment, indents, tables and page breaks are carried as CSS.
#pragma once

#include <string>

#include "office/word/model/document_model.h"

namespace office::word {

// The page's bytes, titled `title` (a save names the page after its file). Never fails; content
// the model keeps uninterpreted (pictures) is left out.
std::string WriteHtml(const DocumentModel& model, const std::string& title);

}  // namespace office::word
