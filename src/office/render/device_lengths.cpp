/*
 * Keeps a QTextDocument's images and tables at the lengths their formats give on whatever device
 * its layout paints on. KeepLengthsOnDevice first registers SizedImageHandler to size and draw
 * image objects. It then has FrameScale measure how much the layout enlarges a fixed length on
 * that device. ScaleTables walks every frame and divides each table's fixed lengths by that
 * factor, so the layout's own scaling brings them back to their given size.
 */
#include "office/render/device_lengths.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

namespace office::render {
namespace {

class SizedImageHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  explicit SizedImageHandler(QObject* parent) : QObject(parent) {}

  // Width and height are taken from the format only when both are set. With either missing, the
  // size is the pixel size of the image resource the format names.
  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const QTextImageFormat image = format.toImageFormat();
    if (image.hasProperty(QTextFormat::ImageWidth) && image.hasProperty(QTextFormat::ImageHeight)) {
      return QSizeF(image.width(), image.height());
    }
    return Image(document, image).size();
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                  const QTextFormat& format) override {
    const QImage image = Image(document, format.toImageFormat());
    // A resource that is missing or not a QImage gives a null image, and nothing is drawn in its
    // rect.
    if (!image.isNull()) painter->drawImage(rect, image);
  }

 private:
  static QImage Image(QTextDocument* document, const QTextImageFormat& format) {
    return document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
  }
};

// How the document's layout scales a frame's fixed lengths on its device, measured on a frame of
// a known width.
double FrameScale(const QTextDocument& document) {
  QTextDocument probe;
  // The probe must paint on the same device as the document, since the enlargement depends on that
  // device. Margins, padding and borders are zero, so the measured width is the scaled 1000 alone.
  // Example: if it measures 1333.3, the scale is 1.333 and tables get 0.75 of their lengths.
  probe.documentLayout()->setPaintDevice(document.documentLayout()->paintDevice());
  probe.setDocumentMargin(0);
  QTextFrameFormat format;
  format.setWidth(QTextLength(QTextLength::FixedLength, 1000));
  format.setMargin(0);
  format.setPadding(0);
  format.setBorder(0);
  QTextFrame* frame = QTextCursor(&probe).insertFrame(format);
  const double width = probe.documentLayout()->frameBoundingRect(frame).width();
  // A width of zero or less falls back to 1, so nothing is rescaled.
  return width > 0 ? width / 1000 : 1;
}

QTextLength Scaled(const QTextLength& length, double factor) {
  // Percentage and variable lengths are relative to their container and pass through unchanged.
  return length.type() == QTextLength::FixedLength
             ? QTextLength(QTextLength::FixedLength, length.rawValue() * factor)
             : length;
}

void ScaleCell(QTextTableCell cell, double factor) {
  QTextTableCellFormat format = cell.format().toTableCellFormat();
  format.setTopPadding(format.topPadding() * factor);
  format.setBottomPadding(format.bottomPadding() * factor);
  format.setLeftPadding(format.leftPadding() * factor);
  format.setRightPadding(format.rightPadding() * factor);
  for (const auto property :
       {QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
        QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder}) {
    // Only borders the cell format sets are rescaled; unset ones stay unset.
    if (format.hasProperty(property)) {
      format.setProperty(property, format.doubleProperty(property) * factor);
    }
  }
  cell.setFormat(format);
}

// Scales the fixed lengths of the tables in the frame, and in theirs, by the factor.
void ScaleTables(QTextFrame* frame, double factor) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      QTextTableFormat format = table->format();
      format.setWidth(Scaled(format.width(), factor));
      QList<QTextLength> widths = format.columnWidthConstraints();
      for (QTextLength& width : widths) width = Scaled(width, factor);
      format.setColumnWidthConstraints(widths);
      format.setBorder(format.border() * factor);
      format.setCellPadding(format.cellPadding() * factor);
      table->setFormat(format);
      for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
          const QTextTableCell cell = table->cellAt(r, c);
          // A merged cell is met at each position it covers; it is scaled at its first.
          if (cell.row() == r && cell.column() == c) ScaleCell(cell, factor);
        }
      }
    }
    // Recurses into every child frame, table or not, so tables nested in cells or other frames are
    // reached too.
    ScaleTables(child, factor);
  }
}

}  // namespace

void KeepLengthsOnDevice(QTextDocument& document) {
  document.documentLayout()->registerHandler(QTextFormat::ImageObject,
                                             new SizedImageHandler(&document));
  const double scale = FrameScale(document);
  // Each call scales the tables again and adds another handler, so a second call would shrink the
  // tables twice.
  if (scale > 0 && scale != 1) ScaleTables(document.rootFrame(), 1 / scale);
}

}  // namespace office::render

#include "device_lengths.moc"
