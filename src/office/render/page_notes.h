// Footnotes at the foot of their page: a note's reference carries the note's text in its
// character format; once the document is cut into pages, each page keeps room at its foot for the
// notes referred to on it (its text ending earlier where they need the room), and the notes are
// painted there under a short rule.
#pragma once

#include <QTextFormat>

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace office::render {

// The character format property of a footnote's reference: the note's text as it prints at the
// foot of the page (its number, a tab and its text).
inline constexpr int kFootnoteTextProperty = QTextFormat::UserProperty + 7;
// The character format property of a footnote's reference: the format the note's text prints in
// (a QTextFormat); notes without one print in a 9-point serif face.
inline constexpr int kFootnoteFormatProperty = QTextFormat::UserProperty + 8;

// The notes of each page of a paginated document, laid out to the page's width.
class PageNotes {
 public:
  // Makes room at the foot of each page for the notes referred to on it, moving the text that
  // would lie there to the next page, and lays the notes out on the device.
  void Place(QTextDocument& document, QPaintDevice* device);
  // Paints the notes of the page (from 0) at the foot of its text area, which lies from `top` in
  // the document's coordinates and is `width` by `height`.
  void Paint(QPainter& painter, int page, double top, double width, double height) const;
  ~PageNotes();
  PageNotes();
  PageNotes(const PageNotes&) = delete;
  PageNotes& operator=(const PageNotes&) = delete;

 private:
  std::vector<std::unique_ptr<QTextDocument>> pages_;  // null where a page has none
};

}  // namespace office::render
