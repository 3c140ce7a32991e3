/*
 * Turns each embedded object of a Word document into what it shows in a QTextDocument at a cursor.
 * EmbeddedContent reads the object into a variant, and Write acts on whichever alternative it
 * holds. Pictures are decoded, sized in points and fitted to the text width, then stored in the
 * document's resources under a numbered name; an image that cannot be decoded becomes a framed
 * box. A footnote reference carries its text and format as char-format properties, which PageNotes
 * reads after layout. Endnotes are collected until WriteEndnotes writes and clears them, so it
 * must be called after the objects that refer to them.
 */
#include "office/render/layout_objects.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

#include "office/render/page_notes.h"
#include "office/word/files/list_numbering.h"
#include "office/word/files/omml.h"

namespace office::render {
namespace {

namespace wd = office::word;

// Pixels per point of the framed box drawn for a picture that cannot be drawn.
constexpr double kBoxResolution = 2;

// Puts the separator only between paragraphs, never before the first or after the last; an empty
// vector gives an empty string.
QString Joined(const std::vector<std::string>& paragraphs, QChar separator) {
  QString out;
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    if (k > 0) out += separator;
    out += QString::fromStdString(paragraphs[k]);
  }
  return out;
}

// A box of the picture's size with a thin frame and its description, standing for it.
QImage FramedBox(double width, double height, const std::string& description) {
  // At least one pixel each way, so a zero or negative size still makes a valid image; e.g. a 100
  // x 50 point picture gives a 200 x 100 pixel box.
  const int w = std::max(1, static_cast<int>(width * kBoxResolution));
  const int h = std::max(1, static_cast<int>(height * kBoxResolution));
  QImage box(w, h, QImage::Format_RGB32);
  box.fill(Qt::white);
  QPainter painter(&box);
  painter.setPen(QPen(Qt::black, kBoxResolution));
  // Inset by half the pen width so the whole stroke stays inside the image.
  painter.drawRect(
      QRectF(kBoxResolution / 2, kBoxResolution / 2, w - kBoxResolution, h - kBoxResolution));
  if (!description.empty()) {
    QFont font("Liberation Sans");
    // 9 points at 2 pixels per point.
    font.setPixelSize(static_cast<int>(9 * kBoxResolution));
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, w, h), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromStdString(description));
  }
  return box;
}

}  // namespace

LayoutObjects::LayoutObjects(const word::DocumentModel& model, QTextDocument& document,
                             const QTextCharFormat& notes_format)
    : content_(model), document_(document), notes_format_(notes_format) {
  const word::PageSetupData& page = model.page_setup;
  // The width left after both margins and the gutter, at least one point so Picture's scaling
  // never goes to zero or negative; e.g. 612 - 90 - 90 - 0 = 432.
  text_width_ = std::max(1.0, page.page_width - page.left_margin - page.right_margin - page.gutter);
}

void LayoutObjects::Write(const word::OpaqueObject& object, QTextCursor& cursor,
                          const QTextCharFormat& format, bool text_follows) {
  const wd::EmbeddedItem item = content_.Read(object);
  if (const auto* picture = std::get_if<wd::PictureContent>(&item)) {
    Picture(*picture, cursor);
  } else if (const auto* box = std::get_if<wd::TextBoxContent>(&item)) {
    QString text = Joined(box->paragraphs, QChar::LineSeparator);
    // A space goes before the box's text unless it starts the paragraph or already follows
    // whitespace.
    if (!cursor.atBlockStart() && !cursor.block().text().back().isSpace()) text.prepend(' ');
    if (text_follows) text.append(' ');
    cursor.insertText(text, format);
  } else if (const auto* equation = std::get_if<wd::EquationContent>(&item)) {
    cursor.insertText(QString::fromStdString(wd::EquationLinearText(equation->omml)), format);
  } else if (const auto* note = std::get_if<wd::NoteContent>(&item)) {
    QTextCharFormat reference = format;
    reference.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // Footnotes are numbered in decimals, endnotes in the lowerRoman list format.
    QString number = QString::number(note->number);
    if (note->endnote) {
      number = QString::fromStdString(wd::FormatListNumber(note->number, "lowerRoman"));
      endnotes_.push_back(*note);
    } else {
      // The number, a tab and the note's text ride on the reference's format, so PageNotes can
      // print the note at the foot of whatever page the reference lands on.
      reference.setProperty(kFootnoteTextProperty,
                            number + "\t" + Joined(note->paragraphs, QChar::LineSeparator));
      reference.setProperty(kFootnoteFormatProperty, QVariant(QTextFormat(notes_format_)));
    }
    cursor.insertText(number, reference);
  } else if (const auto* symbol = std::get_if<wd::SymbolContent>(&item)) {
    // A zero character writes nothing.
    if (symbol->character != 0) {
      const char32_t one[] = {symbol->character};
      cursor.insertText(QString::fromUcs4(one, 1), format);
    }
  } else if (const auto* unknown = std::get_if<wd::UnknownContent>(&item)) {
    // A drawing that cannot be drawn here (a chart) keeps its place as a framed box.
    if (unknown->cx > 0 && unknown->cy > 0) {
      // With no bytes, Picture cannot decode anything and draws a framed box labelled with the
      // drawing's description instead.
      wd::PictureContent box;
      box.cx = unknown->cx;
      box.cy = unknown->cy;
      box.description = unknown->what;
      Picture(box, cursor);
    }
  }
}

void LayoutObjects::Picture(const word::PictureContent& picture, QTextCursor& cursor) {
  QImage image;
  if (!picture.bytes.empty()) {
    // A failed or empty decode leaves the image null, which later selects the framed box.
    image.loadFromData(reinterpret_cast<const uchar*>(picture.bytes.data()),
                       static_cast<int>(picture.bytes.size()));
  }
  double width = picture.WidthPoints();
  double height = picture.HeightPoints();
  if (width <= 0 || height <= 0) {  // no size in the file: the image's own at 96 dpi
    // Without an image either, a one-inch square; otherwise pixels at 96 dpi times 0.75 give
    // points, e.g. 400 pixels become 300 points.
    width = image.isNull() ? 72 : image.width() * 0.75;
    height = image.isNull() ? 72 : image.height() * 0.75;
  }
  if (width > text_width_) {  // as wide as the text at most, keeping its proportions
    // E.g. 600 x 300 points against a 432-point text width becomes 432 x 216.
    height *= text_width_ / width;
    width = text_width_;
  }
  if (image.isNull()) image = FramedBox(width, height, picture.description);
  // The counter gives each picture its own resource name, so no two pictures overwrite each
  // other's image.
  const QString name = QString("corvane-picture:%1").arg(++pictures_);
  document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  // Width and height are in points, since the document is laid out at 72 dpi.
  format.setWidth(width);
  format.setHeight(height);
  cursor.insertImage(format);
}

void LayoutObjects::WriteEndnotes(QTextCursor& cursor) {
  if (endnotes_.empty()) return;
  QTextBlockFormat block;
  // Only the first endnote block gets 12 points above it, setting the endnotes apart from the text
  // before them.
  block.setTopMargin(12);
  for (const wd::NoteContent& note : endnotes_) {
    cursor.insertBlock(block);
    block.setTopMargin(0);
    cursor.insertText(QString::fromStdString(wd::FormatListNumber(note.number, "lowerRoman")) +
                          "\t" + Joined(note.paragraphs, QChar::LineSeparator),
                      notes_format_);
  }
  // Cleared so a later call writes only the endnotes referred to after this one.
  endnotes_.clear();
}

}  // namespace office::render
