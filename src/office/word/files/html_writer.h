// Writes a document as a web page: one self-contained HTML5 file in UTF-8 that shows what the
// document shows. Hidden text is left out, fields show their results, and fonts, bold, italic,
// underline, alignment, indents, tables (with merged cells) and page breaks are carried as CSS.
// Pictures are embedded in the page, equations written as MathML, list paragraphs show their
// numbers and bullets, hyperlinks are links, and footnotes and endnotes are listed at the end.
#pragma once

#include <string>
#include <vector>

#include "office/word/model/document_model.h"

namespace office::word {

// The page's bytes, titled `title` (a save names the page after its file). Never fails: what the
// page cannot show (a chart, a picture browsers cannot draw, which shows as an empty frame of its
// size) is named in `omitted`, one entry each.
std::string WriteHtml(const DocumentModel& model, const std::string& title,
                      std::vector<std::string>& omitted);
std::string WriteHtml(const DocumentModel& model, const std::string& title);

}  // namespace office::word
