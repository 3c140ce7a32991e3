#include "ui/qt/form_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "ui/command_button.h"
#include "ui/qt/layout_builder.h"
#include "ui/qt/title_width.h"

namespace ui::qt {

FormWindow::FormWindow(Form& form) : form_(&form) {
  setObjectName(QString::fromStdString(form.Name()));
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!form.ShowInTaskbar()) flags |= Qt::Tool;
  setWindowFlags(flags);
  BuildLayout(form.Layout(), *this, views_);
  Sync();
}

FormWindow::~FormWindow() {
  views_.clear();
}

void FormWindow::Sync() {
  if (!form_) return;
  setWindowTitle(QString::fromStdString(form_->Caption()));
  FitTitle();
  setEnabled(form_->Enabled());
  if (form_->BackColor()) {
    const Color c = *form_->BackColor();
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    setPalette(p);
    setAutoFillBackground(true);
  }
}

bool FormWindow::DrawDue() {
  // Four or five drawings a second show a progress bar moving and a caption changing as fast as
  // anyone reads them.
  constexpr qint64 kDrawInterval_ms = 200;
  if (drawn_.isValid() && drawn_.elapsed() < kDrawInterval_ms) return false;
  drawn_.start();
  return true;
}

void FormWindow::Centre() {
  if (centred_) return;
  centred_ = true;
  adjustSize();
  FitTitle();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void FormWindow::FitTitle() {
  const int needed = TitleBarWidth(windowTitle());
  if (width() < needed) resize(needed, height());
}

void FormWindow::Detach() {
  for (auto& view : views_) view->Detach();
  form_ = nullptr;
}

// The window's close button does what Escape does: it presses the form's cancel button, where
// there is one. The window itself only goes when its form hides or unloads it.
void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (CommandButton* cancel = EnabledButton(&CommandButton::Cancel)) cancel->Click();
}

CommandButton* FormWindow::EnabledButton(bool (CommandButton::*role)() const) const {
  if (!form_) return nullptr;
  for (Control* control : form_->Controls()) {
    if (control->Kind() != ControlKind::kCommandButton || !control->Enabled()) continue;
    auto* button = static_cast<CommandButton*>(control);
    if ((button->*role)()) return button;
  }
  return nullptr;
}

// Enter presses the default button and Escape the cancel button, as on any dialog.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (!form_) return;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  CommandButton* button = enter    ? EnabledButton(&CommandButton::Default)
                          : escape ? EnabledButton(&CommandButton::Cancel)
                                   : nullptr;
  if (button) {
    button->Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ui::qt
