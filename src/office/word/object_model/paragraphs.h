// Paragraphs: the paragraphs of a document or of a range, each ending with its paragraph mark (or
// a cell or row mark in a table, as Word counts them).
#pragma once

#include <memory>

#include "office/word/object_model/document_data.h"

namespace office::word {

class Range;
class ParagraphFormat;

class Paragraph {
 public:
  Paragraph(DocumentPtr doc, long start, long end);
  office::word::Range Range() const;
  office::word::ParagraphFormat Format() const;
  // The paragraph's outline level (1-9 for headings, 10 body text), styles included.
  long OutlineLevel() const;

 private:
  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
};

class Paragraphs {
 public:
  Paragraphs(DocumentPtr doc, std::shared_ptr<Span> span)
      : doc_(std::move(doc)), span_(std::move(span)) {}
  long Count() const;
  // By 1-based index; throws office::Error 5941 when out of range.
  Paragraph Item(long index) const;
  Paragraph First() const { return Item(1); }
  Paragraph Last() const { return Item(Count()); }

 private:
  std::pair<long, long> IndexRange() const;  // first and last+1 paragraph index
  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
};

}  // namespace office::word
