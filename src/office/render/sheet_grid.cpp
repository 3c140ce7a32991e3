#include "office/render/sheet_grid.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace office::render {
namespace {

constexpr double kStandardWidth = 8.43;
constexpr double kCellPadding = 2;

// A column's width counts digits of the sheet's font, plus a little room at each side. The font is
// measured at 72 dpi, where the printers lay text out in points.
double WidthInPoints(double characters, const QFont& font) {
  QImage points(1, 1, QImage::Format_Mono);
  points.setDotsPerMeterX(2835);  // 72 dpi
  points.setDotsPerMeterY(2835);
  const double digit = QFontMetricsF(font, &points).horizontalAdvance('0');
  return characters * digit + 2 * kCellPadding + 2;
}

}  // namespace

std::unique_ptr<QTextDocument> SheetDocument(const SheetGrid& grid) {
  auto document = std::make_unique<QTextDocument>();
  QFont font("Liberation Sans");
  font.setPointSizeF(10);
  document->setDefaultFont(font);
  std::size_t columns = grid.column_widths.size();
  for (const auto& row : grid.rows) columns = std::max(columns, row.size());
  if (grid.rows.empty() || columns == 0) return document;

  QTextTableFormat format;
  format.setBorder(0.5);
  format.setBorderBrush(Qt::gray);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setCellPadding(kCellPadding);
  format.setCellSpacing(0);
  format.setHeaderRowCount(0);
  QList<QTextLength> widths;
  for (std::size_t c = 0; c < columns; ++c) {
    const double w = c < grid.column_widths.size() ? grid.column_widths[c] : kStandardWidth;
    widths.append(QTextLength(QTextLength::FixedLength, WidthInPoints(w, font)));
  }
  format.setColumnWidthConstraints(widths);

  QTextCursor cursor(document.get());
  QTextTable* table =
      cursor.insertTable(static_cast<int>(grid.rows.size()), static_cast<int>(columns), format);
  for (std::size_t r = 0; r < grid.rows.size(); ++r) {
    for (std::size_t c = 0; c < grid.rows[r].size(); ++c) {
      const GridCell& cell = grid.rows[r][c];
      QTextCursor at =
          table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
      QTextBlockFormat block;
      block.setAlignment(cell.align_right ? Qt::AlignRight : Qt::AlignLeft);
      block.setNonBreakableLines(true);  // a cell's text never wraps, as on the sheet
      at.setBlockFormat(block);
      QTextCharFormat chars;
      chars.setFontWeight(cell.bold ? QFont::Bold : QFont::Normal);
      at.insertText(QString::fromStdString(cell.text), chars);
    }
  }
  return document;
}

}  // namespace office::render
