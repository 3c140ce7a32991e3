#include "ui/qt/fixed_pitch_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace ui::qt {

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QFontInfo(font).fixedPitch()) return font;
  // A desktop without a theme (the offscreen platform, a bare X server) names no fixed font.
  font = QFont("Liberation Mono");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(QApplication::font().pointSizeF());
  return font;
}

}  // namespace ui::qt
