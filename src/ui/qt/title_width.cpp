/*
 * Measures the title in the application font, adds the fixed title-bar allowance, and caps the sum
 * at the primary screen's usable width, or at 1024 pixels when no primary screen exists.
 */
#include "ui/qt/title_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

namespace ui::qt {

int TitleBarWidth(const QString& title) {
  constexpr int kTitleBarExtra = 140;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int available = screen ? screen->availableGeometry().width() : 1024;
  return std::min(QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarExtra,
                  available);
}

}  // namespace ui::qt
