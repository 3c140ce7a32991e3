/*
 * Reserves room at the foot of each page for the footnotes referred to on it and paints them
 * there. References are found by the footnote text property on their char format, grouped by the
 * page their line falls on, and laid out in a small document of the page's width. Place pushes
 * text that would run into a page's notes onto the next page through StartOnNextPage, one move at
 * a time, and regroups every page after each move, because moving text shifts the references after
 * it. Once nothing moves, it keeps one notes document per page, which Paint draws at the bottom of
 * the page under a short rule. Place must run on a paginated document before Paint.
 */
#include "office/render/page_notes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <vector>

#include "office/render/page_flow.h"

namespace office::render {
namespace {

// Space between the text and the rule above the notes, in points.
constexpr double kNotesGap = 12;

// The page is the floor of the line's middle over the page height; e.g. a middle at 1000 with
// 792-point pages gives page 1. Without a line for the position, it uses the middle of the block.
int PageOfPosition(const QTextDocument& document, const QTextBlock& block, int position) {
  const double page_height = document.pageSize().height();
  const QRectF rect = document.documentLayout()->blockBoundingRect(block);
  const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
  const double middle =
      rect.top() + (line.isValid() ? line.y() + line.height() / 2 : rect.height() / 2);
  return page_height > 0 ? static_cast<int>(std::floor(middle / page_height)) : 0;
}

// A note as it prints: its text and the format of its text.
struct Note {
  QString text;
  QTextCharFormat format;
};

// Used for a note whose reference carries no format of its own.
QTextCharFormat DefaultNoteFormat() {
  QTextCharFormat format;
  format.setFontFamilies({"Liberation Serif"});
  format.setFontPointSize(9);
  return format;
}

// The notes referred to on each page, in order.
std::map<int, std::vector<Note>> NotesByPage(const QTextDocument& document) {
  // The map keeps pages in ascending order, so Place tries the earliest page first.
  std::map<int, std::vector<Note>> notes;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QVariant text = fragment.charFormat().property(kFootnoteTextProperty);
      if (!text.isValid()) continue;
      const QVariant format = fragment.charFormat().property(kFootnoteFormatProperty);
      // A reference belongs to the page of its own line, which for a long paragraph can differ
      // from the page where its block starts.
      notes[PageOfPosition(document, block, fragment.position())].push_back(
          {text.toString(),
           format.isValid() ? format.value<QTextFormat>().toCharFormat() : DefaultNoteFormat()});
    }
  }
  return notes;
}

std::unique_ptr<QTextDocument> LayOutNotes(const std::vector<Note>& notes, double width,
                                           QPaintDevice* device) {
  auto out = std::make_unique<QTextDocument>();
  out->setUndoRedoEnabled(false);
  // Laying out on the same device as the pages it paints on, so the measured height matches what
  // is drawn.
  out->documentLayout()->setPaintDevice(device);
  out->setDocumentMargin(0);
  out->setTextWidth(width);
  QTextCursor cursor(out.get());
  QTextBlockFormat block;
  // A left tab at 14 points lines up each note's text after the number and tab that start it.
  block.setTabPositions({QTextOption::Tab(14, QTextOption::LeftTab)});
  for (std::size_t k = 0; k < notes.size(); ++k) {
    // The first note takes the document's existing empty block; each later one adds a block.
    if (k == 0) {
      cursor.setBlockFormat(block);
    } else {
      cursor.insertBlock(block);
    }
    cursor.insertText(notes[k].text, notes[k].format);
  }
  return out;
}

// The first line of the main flow on the page that reaches below `limit` (a position in the
// document), as its block and line; an invalid block when none does or only the page's first
// line does.
std::pair<QTextBlock, int> FirstLineBelow(const QTextDocument& document, int page, double limit) {
  const double page_height = document.pageSize().height();
  bool first_on_page = true;
  for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
    const QTextBlock block = it.currentBlock();
    if (it.currentFrame() || !block.isValid()) continue;
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    if (rect.bottom() < page * page_height) continue;   // on an earlier page
    if (rect.top() >= (page + 1) * page_height) break;  // and the rest on later ones
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const double top = rect.top() + line.y();
      // Only lines whose middle falls on this page count, as LinePages decides.
      if (static_cast<int>(std::floor((top + line.height() / 2) / page_height)) != page) continue;
      // A line whose bottom passes the limit would overlap the notes.
      if (top + line.height() > limit) {
        // Moving the page's first line would leave the page without text, so in that case nothing
        // moves.
        if (first_on_page) return {QTextBlock(), 0};
        return {block, i};
      }
      first_on_page = false;
    }
  }
  return {QTextBlock(), 0};
}

}  // namespace

PageNotes::PageNotes() = default;
PageNotes::~PageNotes() = default;

void PageNotes::Place(QTextDocument& document, QPaintDevice* device) {
  const double page_height = document.pageSize().height();
  const double width = document.pageSize().width();
  if (page_height <= 0) return;
  // Each step moves text off a page to make room; the budget bounds the steps.
  for (int budget = 2 * document.blockCount() + 16; budget > 0; --budget) {
    bool moved = false;
    for (const auto& [page, notes] : NotesByPage(document)) {
      // Room is the notes' height plus the gap for the rule; e.g. notes 30 points tall on
      // 792-point pages put page 0's limit at 792 - 42 = 750.
      const double room = LayOutNotes(notes, width, device)->size().height() + kNotesGap;
      const auto [block, line] = FirstLineBelow(document, page, (page + 1) * page_height - room);
      if (!block.isValid()) continue;
      // Stops after one move, since StartOnNextPage reflows the document and the notes must then
      // be grouped by page again.
      StartOnNextPage(document, block, line);
      moved = true;
      break;
    }
    if (!moved) break;
  }
  // Pages without notes keep null entries, which Paint skips.
  pages_.clear();
  for (const auto& [page, notes] : NotesByPage(document)) {
    if (page < 0) continue;
    if (pages_.size() <= static_cast<std::size_t>(page))
      pages_.resize(static_cast<std::size_t>(page) + 1);
    pages_[static_cast<std::size_t>(page)] = LayOutNotes(notes, width, device);
  }
}

void PageNotes::Paint(QPainter& painter, int page, double top, double width, double height) const {
  if (page < 0 || static_cast<std::size_t>(page) >= pages_.size() ||
      !pages_[static_cast<std::size_t>(page)]) {
    return;
  }
  QTextDocument& notes = *pages_[static_cast<std::size_t>(page)];
  // The notes end at top + height, so their top is that bottom less their laid-out height.
  const double notes_top = top + height - notes.size().height();
  painter.save();
  painter.setPen(QPen(Qt::black, 0.5));
  // A rule a third of the width long, halfway up the gap above the notes.
  painter.drawLine(QPointF(0, notes_top - kNotesGap / 2),
                   QPointF(width / 3, notes_top - kNotesGap / 2));
  // drawContents paints from the origin, so the painter is moved down to the notes' top first.
  painter.translate(0, notes_top);
  notes.drawContents(&painter);
  painter.restore();
}

}  // namespace office::render
