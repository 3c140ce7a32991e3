#include "office/render/sheet_grid.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace office::render {
namespace {

constexpr double kStandardWidth = 8.43;

// A column of w characters is about 7 pixels a character plus 5 of padding at 96 dpi.
double WidthInPoints(double characters) {
  return (characters * 7 + 5) * 0.75;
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
  format.setCellPadding(2);
  format.setCellSpacing(0);
  format.setHeaderRowCount(0);
  QList<QTextLength> widths;
  for (std::size_t c = 0; c < columns; ++c) {
    const double w = c < grid.column_widths.size() ? grid.column_widths[c] : kStandardWidth;
    widths.append(QTextLength(QTextLength::FixedLength, WidthInPoints(w)));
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
      at.setBlockFormat(block);
      QTextCharFormat chars;
      chars.setFontWeight(cell.bold ? QFont::Bold : QFont::Normal);
      at.insertText(QString::fromStdString(cell.text), chars);
    }
  }
  return document;
}

}  // namespace office::render
