#include "office/word/object_model/paragraphs.h"

#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/range.h"
#include "platform/error.h"

namespace office::word {

Paragraph::Paragraph(DocumentPtr doc, long start, long end)
    : doc_(std::move(doc)), span_(doc_->model.story.Track(start, end)) {}

Range Paragraph::Range() const {
  return office::word::Range(doc_, span_->start, span_->end);
}

ParagraphFormat Paragraph::Format() const {
  return Range().ParagraphFormat();
}

long Paragraph::OutlineLevel() const {
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  return doc_->model.styles.OutlineLevel(s.ParaFormats().Get(s.ParaIdOfParagraphAt(span_->start)));
}

std::pair<long, long> Paragraphs::IndexRange() const {
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  if (!span_) return {0, s.ParagraphCount()};
  const long first = s.ParagraphIndexAt(span_->start);
  const long last = span_->end > span_->start ? s.ParagraphIndexAt(span_->end - 1) : first;
  return {first, last + 1};
}

long Paragraphs::Count() const {
  const auto [first, last] = IndexRange();
  return last - first;
}

Paragraph Paragraphs::Item(long index) const {
  const auto [first, last] = IndexRange();
  if (index < 1 || index > last - first) {
    throw Error(office::err::kBookmarkMissing,
                "The requested member of the collection does not exist.");
  }
  const auto [start, end] = doc_->model.story.ParagraphSpan(first + index - 1);
  return Paragraph(doc_, start, end);
}

}  // namespace office::word
