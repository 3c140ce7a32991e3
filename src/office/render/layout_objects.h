// What the objects a document keeps as its file had them show on paper: pictures drawn at their
// size (PNG, JPEG, GIF and BMP images; a framed box of the picture's size for a format Qt cannot
// draw, such as EMF and WMF, or an image missing from the file, and for a chart), text boxes and
// equations as their text, notes as numbered references (footnotes at the foot of their page,
// endnotes at the end), symbols as the characters they stand for.
#pragma once

#include <QTextCharFormat>

#include <vector>

#include "office/word/files/embedded_content.h"

class QTextCursor;
class QTextDocument;

namespace office::render {

class LayoutObjects {
 public:
  // Pictures go into the document's resources; they are fitted to the width of the page's text.
  // Notes print in `notes_format`.
  LayoutObjects(const word::DocumentModel& model, QTextDocument& document,
                const QTextCharFormat& notes_format);

  // Writes what the object shows at the cursor, in the format of its run. A text box's text stands
  // apart from the text before it and, where `text_follows`, from the text after it.
  void Write(const word::OpaqueObject& object, QTextCursor& cursor, const QTextCharFormat& format,
             bool text_follows);
  // The width of the page's text, in points.
  double TextWidth() const { return text_width_; }
  // Writes the endnotes referred to so far in blocks of their own.
  void WriteEndnotes(QTextCursor& cursor);

 private:
  void Picture(const word::PictureContent& picture, QTextCursor& cursor);

  word::EmbeddedContent content_;
  QTextDocument& document_;
  double text_width_;
  QTextCharFormat notes_format_;
  int pictures_ = 0;
  std::vector<word::NoteContent> endnotes_;
};

}  // namespace office::render
