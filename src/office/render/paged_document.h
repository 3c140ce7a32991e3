// A copy of a laid-out document cut into pages: laid out in points on a 72-dpi device, one page
// the size of the area inside the margins, with paragraphs moved to later pages as their keep
// settings and widow control ask, and room kept at the foot of each page for its footnotes.
#pragma once

#include <QBuffer>
#include <QRectF>

#include <memory>

#include "office/render/page_geometry.h"
#include "office/render/page_notes.h"

class QPdfWriter;
class QTextDocument;

namespace office::render {

class PagedDocument {
 public:
  PagedDocument(const QTextDocument& document, const PageGeometry& page);
  ~PagedDocument();
  PagedDocument(const PagedDocument&) = delete;
  PagedDocument& operator=(const PagedDocument&) = delete;

  QTextDocument& Document() { return *copy_; }
  // The area inside the margins of one page, in points.
  const QRectF& Body() const { return body_; }
  int Pages() const;
  // The footnotes at the foot of each page.
  const PageNotes& Notes() const { return notes_; }

 private:
  QBuffer sink_;
  std::unique_ptr<QPdfWriter> device_;
  std::unique_ptr<QTextDocument> copy_;
  QRectF body_;
  PageNotes notes_;
};

}  // namespace office::render
