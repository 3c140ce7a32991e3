// A document for selection tests written as text with the selection marked in it: "|" is a
// collapsed selection, "[" and "]" the ends of a selected stretch; "\r" ends a paragraph, and a
// final "\r" is the document's own final paragraph mark.
#pragma once

#include <string>

#include "office/word/object_model/application.h"
#include "office/word/object_model/range.h"
#include "platform/utf8.h"

namespace corvane::testing {

// Fills a new document of the application with the marked text and sets its selection.
inline office::word::Document MarkedDocument(office::word::Application& app,
                                             const std::string& marked) {
  std::u32string text;
  long start = -1, end = -1;
  for (char32_t c : platform::DecodeUtf8(marked)) {
    const long at = static_cast<long>(text.size());
    if (c == U'|') {
      start = end = at;
    } else if (c == U'[') {
      start = at;
    } else if (c == U']') {
      end = at;
    } else {
      text.push_back(c);
    }
  }
  // The document's own final paragraph mark ends the last paragraph.
  if (!text.empty() && text.back() == U'\r' && end <= static_cast<long>(text.size()) - 1) {
    text.pop_back();
  }
  office::word::Document doc = app.Documents().Add();
  doc.Range(0, 0).InsertAfter(platform::EncodeUtf8(text));
  app.Selection().SetRange(start < 0 ? 0 : start, end < 0 ? start : end);
  return doc;
}

// The document's text with the selection marked as above.
inline std::string Marked(office::word::Application& app) {
  office::word::Selection sel = app.Selection();
  const std::u32string text =
      platform::DecodeUtf8(office::word::VisibleText(*sel.Data(), 0, 1L << 30));
  std::u32string out;
  for (long i = 0; i <= static_cast<long>(text.size()); ++i) {
    if (sel.Start() == sel.End() && i == sel.Start()) out += U'|';
    if (sel.Start() < sel.End() && i == sel.Start()) out += U'[';
    if (sel.Start() < sel.End() && i == sel.End()) out += U']';
    if (i < static_cast<long>(text.size())) out += text[static_cast<std::size_t>(i)];
  }
  return platform::EncodeUtf8(out);
}

}  // namespace corvane::testing
