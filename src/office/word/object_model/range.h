// Range: a [start, end) span of a document's story that moves with every edit, as Word's Range
// does. Its text is Word's text: paragraph marks as "\r", cell and row marks as "\r\a", and fields
// as their results, or as begin mark, code and end mark while the window shows field codes.
#pragma once

#include <memory>
#include <string>

#include "office/word/object_model/document_data.h"
#include "office/word/object_model/find.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"

namespace office::word {

class Document;
class Fields;
class Paragraphs;

enum class CollapseDirection : int { kEnd = 0, kStart = 1 };

class Range {
 public:
  // A range of the document's story; start and end are clamped to the story.
  Range(DocumentPtr doc, long start, long end);
  // A range over a span the caller already tracks (the selection's): both move together.
  static Range Over(DocumentPtr doc, std::shared_ptr<Span> span);

  long Start() const;
  long End() const;
  // Moves an edge; the other one follows when they would cross.
  void SetStart(long start);
  void SetEnd(long end);
  void SetRange(long start, long end);

  // The text as Word shows it (see above). Hidden text is included.
  std::string Text() const;
  // Replaces the range's content by text (a "\r" or "\n" makes a paragraph mark); the range then
  // spans the new text.
  void Text(const std::string& text);
  // Inserts text at the end (InsertAfter) or the start (InsertBefore); the range grows to hold it.
  // The text takes the format of the character before it (of the paragraph mark in an empty one).
  void InsertAfter(const std::string& text);
  void InsertBefore(const std::string& text);
  // Deletes the range's content by Word's rules (see Story::Delete); the range collapses.
  void Delete();
  void Collapse(CollapseDirection direction = CollapseDirection::kStart);
  // Selects the range in the document's window.
  void Select() const;
  Range Duplicate() const;

  office::word::Font Font() const;
  office::word::ParagraphFormat ParagraphFormat() const;
  office::word::Fields Fields() const;
  office::word::Paragraphs Paragraphs() const;
  office::word::Document Document() const;
  // The range's Find; its settings belong to this range and its copies. A match redefines the
  // range to the found text.
  office::word::Find Find() const;

  // For the engine: the document behind the range and its live span.
  const DocumentPtr& Data() const { return doc_; }
  const std::shared_ptr<Span>& LiveSpan() const { return span_; }

 private:
  Range() = default;
  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
  std::shared_ptr<FindSettings> find_ = std::make_shared<FindSettings>();
};

// The character and paragraph formats of a live span, as a range's Font and ParagraphFormat see
// them.
std::shared_ptr<CharFormatTarget> RangeCharFormatTarget(DocumentPtr doc,
                                                        std::shared_ptr<Span> span);
std::shared_ptr<ParaFormatTarget> RangeParaFormatTarget(DocumentPtr doc,
                                                        std::shared_ptr<Span> span);

// The text of [start, end) of a document as Range.Text shows it.
std::string VisibleText(const DocumentData& doc, long start, long end);
// The format a text inserted at pos takes: the character before it, or the paragraph mark.
std::uint32_t InsertionFormat(const Story& story, long pos);
// Converts API text (UTF-8) to story characters.
std::u32string StoryText(const std::string& text);

}  // namespace office::word
