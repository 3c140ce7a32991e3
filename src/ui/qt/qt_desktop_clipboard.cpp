/*
 * Hands the office engines' clipboard text to the desktop clipboard through Qt; each call does
 * nothing when Qt gives no clipboard.
 */
#include "ui/qt/qt_desktop_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui::qt {

void QtDesktopClipboard::SetText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(QString::fromStdString(text));
  }
}

void QtDesktopClipboard::Clear() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

}  // namespace ui::qt
