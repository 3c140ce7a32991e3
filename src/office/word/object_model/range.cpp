#include "office/word/object_model/range.h"

#include <algorithm>
#include <map>

#include "office/word/object_model/document.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/paragraphs.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// A range's characters as a Font sees them.
class RangeCharTarget : public CharFormatTarget {
 public:
  RangeCharTarget(DocumentPtr doc, std::shared_ptr<Span> span)
      : doc_(std::move(doc)), span_(std::move(span)) {}
  void Read(CharFormat& value, CharFormat& mixed) const override {
    doc_->CheckOpen();
    const DocumentModel& m = doc_->model;
    const Story& s = m.story;
    long start = span_->start, end = span_->end;
    if (start >= end) {
      // An insertion point reads the format that text typed there would take.
      value = m.styles.EffectiveRun(s.ParaFormats().Get(s.ParaIdOfParagraphAt(start)),
                                    s.CharFormats().Get(InsertionFormat(s, start)));
      return;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> seen;
    bool first = true;
    long mark = -1;
    std::uint32_t para = 0;
    for (long i = start; i < end && i < s.Length(); ++i) {
      if (i > mark) {
        mark = s.ParagraphEndAt(i);
        para = s.ParaIdAt(mark);
      }
      const auto key = std::make_pair(para, s.FormatIdAt(i));
      if (!seen.emplace(key, true).second) continue;
      const CharFormat f =
          m.styles.EffectiveRun(s.ParaFormats().Get(para), s.CharFormats().Get(key.second));
      if (first) {
        value = f;
        first = false;
      } else {
        MergeCharFormat(value, mixed, f);
      }
    }
  }
  void Apply(const CharFormat& patch) override {
    doc_->CheckOpen();
    doc_->model.story.ApplyCharFormat(span_->start, span_->end, patch);
  }

 private:
  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
};

// The paragraphs a range touches, as a ParagraphFormat sees them.
class RangeParaTarget : public ParaFormatTarget {
 public:
  RangeParaTarget(DocumentPtr doc, std::shared_ptr<Span> span)
      : doc_(std::move(doc)), span_(std::move(span)) {}
  void Read(ParaFormat& value, ParaFormat& mixed) const override {
    doc_->CheckOpen();
    const DocumentModel& m = doc_->model;
    const Story& s = m.story;
    bool first = true;
    long mark = s.ParagraphEndAt(span_->start);
    while (true) {
      const ParaFormat f = m.styles.EffectivePara(s.ParaFormats().Get(s.ParaIdAt(mark)));
      if (first) {
        value = f;
        first = false;
      } else {
        MergeParaFormat(value, mixed, f);
      }
      if (mark + 1 >= span_->end || mark + 1 >= s.Length()) break;
      mark = s.ParagraphEndAt(mark + 1);
    }
  }
  void Apply(const ParaFormat& patch) override {
    doc_->CheckOpen();
    doc_->model.story.ApplyParaFormat(span_->start, span_->end, patch);
  }

 private:
  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
};

}  // namespace

std::shared_ptr<CharFormatTarget> RangeCharFormatTarget(DocumentPtr doc,
                                                        std::shared_ptr<Span> span) {
  return std::make_shared<RangeCharTarget>(std::move(doc), std::move(span));
}

std::shared_ptr<ParaFormatTarget> RangeParaFormatTarget(DocumentPtr doc,
                                                        std::shared_ptr<Span> span) {
  return std::make_shared<RangeParaTarget>(std::move(doc), std::move(span));
}

Range Range::Over(DocumentPtr doc, std::shared_ptr<Span> span) {
  doc->CheckOpen();
  Range r;
  r.doc_ = std::move(doc);
  r.span_ = std::move(span);
  return r;
}

office::word::Find Range::Find() const {
  return office::word::Find(doc_, span_, find_, false);
}

std::u32string StoryText(const std::string& text) {
  return platform::DecodeUtf8(text);
}

std::uint32_t InsertionFormat(const Story& story, long pos) {
  pos = std::clamp(pos, 0L, story.Length() - 1);
  if (pos > 0 && !IsParagraphEnd(story.At(pos - 1))) return story.FormatIdAt(pos - 1);
  return story.FormatIdAt(pos);
}

std::string VisibleText(const DocumentData& doc, long start, long end) {
  const Story& s = doc.model.story;
  start = std::clamp(start, 0L, s.Length());
  end = std::clamp(end, start, s.Length());
  // Which characters the view hides: the results (codes shown) or the marks and codes.
  std::vector<int> hide(static_cast<std::size_t>(end - start + 1), 0);
  auto hide_span = [&](long from, long to) {  // [from, to)
    from = std::max(from, start);
    to = std::min(to, end);
    if (from >= to) return;
    ++hide[static_cast<std::size_t>(from - start)];
    --hide[static_cast<std::size_t>(to - start)];
  };
  for (const FieldSpan& f : s.FieldsTouching(start, end)) {
    if (f.begin < start) {
      // A range that starts inside a field (its code, say) shows what it starts in, but never
      // the separator, nor the end mark unless the view shows field codes.
      if (f.separator >= 0) hide_span(f.separator, f.separator + 1);
      if (!doc.show_field_codes) hide_span(f.end, f.end + 1);
      continue;
    }
    if (doc.show_field_codes) {
      if (f.separator >= 0) hide_span(f.separator, f.end);
    } else {
      hide_span(f.begin, f.ResultStart());
      hide_span(f.end, f.end + 1);
    }
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(end - start));
  int hidden = 0;
  for (long i = start; i < end; ++i) {
    hidden += hide[static_cast<std::size_t>(i - start)];
    if (hidden > 0) continue;
    const char32_t c = s.At(i);
    if (c == ch::kCellMark) {
      out += "\r\a";
    } else {
      platform::AppendUtf8(out, c);
    }
  }
  return out;
}

Range::Range(DocumentPtr doc, long start, long end) : doc_(std::move(doc)) {
  doc_->CheckOpen();
  const long n = doc_->model.story.Length();
  start = std::clamp(start, 0L, n);
  end = std::clamp(end, start, n);
  span_ = doc_->model.story.Track(start, end);
}

long Range::Start() const {
  return span_->start;
}
long Range::End() const {
  return span_->end;
}

void Range::SetStart(long start) {
  span_->start = std::clamp(start, 0L, doc_->model.story.Length());
  span_->end = std::max(span_->end, span_->start);
}

void Range::SetEnd(long end) {
  span_->end = std::clamp(end, 0L, doc_->model.story.Length());
  span_->start = std::min(span_->start, span_->end);
}

void Range::SetRange(long start, long end) {
  const long n = doc_->model.story.Length();
  start = std::clamp(start, 0L, n);
  end = std::clamp(end, 0L, n);
  if (end < start) std::swap(start, end);
  span_->start = start;
  span_->end = end;
}

std::string Range::Text() const {
  doc_->CheckOpen();
  return VisibleText(*doc_, span_->start, span_->end);
}

void Range::Text(const std::string& text) {
  doc_->CheckOpen();
  Story& s = doc_->model.story;
  const std::uint32_t format =
      InsertionFormat(s, span_->start < span_->end ? span_->start + 1 : span_->start);
  s.Delete(span_->start, span_->end);
  const long at = std::min(span_->start, s.Length() - 1);
  const long before = s.Length();
  s.InsertText(at, StoryText(text), format);
  span_->start = at;
  span_->end = at + (s.Length() - before);
}

void Range::InsertAfter(const std::string& text) {
  doc_->CheckOpen();
  Story& s = doc_->model.story;
  const long at = std::min(span_->end, s.Length() - 1);
  const long before = s.Length();
  s.InsertText(at, StoryText(text), InsertionFormat(s, at));
  span_->end = std::max(span_->end, at + (s.Length() - before));
}

void Range::InsertBefore(const std::string& text) {
  doc_->CheckOpen();
  Story& s = doc_->model.story;
  const long at = std::min(span_->start, s.Length() - 1);
  const long before = s.Length();
  const long end = span_->end;
  s.InsertText(at, StoryText(text), InsertionFormat(s, at));
  span_->start = at;
  span_->end = std::max(end + (s.Length() - before), span_->end);
}

void Range::Delete() {
  doc_->CheckOpen();
  doc_->model.story.Delete(span_->start, span_->end);
  span_->end = span_->start;
}

void Range::Collapse(CollapseDirection direction) {
  if (direction == CollapseDirection::kStart) {
    span_->end = span_->start;
  } else {
    span_->start = span_->end;
  }
}

void Range::Select() const {
  doc_->CheckOpen();
  doc_->Select(span_->start, span_->end);
}

Range Range::Duplicate() const {
  return Range(doc_, span_->start, span_->end);
}

office::word::Font Range::Font() const {
  return office::word::Font(std::make_shared<RangeCharTarget>(doc_, span_));
}

office::word::ParagraphFormat Range::ParagraphFormat() const {
  return office::word::ParagraphFormat(std::make_shared<RangeParaTarget>(doc_, span_));
}

office::word::Fields Range::Fields() const {
  return office::word::Fields(doc_, span_);
}

office::word::Paragraphs Range::Paragraphs() const {
  return office::word::Paragraphs(doc_, span_);
}

office::word::Document Range::Document() const {
  return office::word::Document(doc_);
}

}  // namespace office::word
