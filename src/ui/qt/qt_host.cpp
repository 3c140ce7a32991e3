#include "ui/qt/qt_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/qt/fixed_pitch_font.h"
#include "ui/qt/form_window.h"
#include "ui/qt/title_width.h"

namespace ui::qt {
namespace {

// Message texts break lines with CR, LF or CR LF; Qt wants LF.
QString BoxText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

// Prompts wrap at a width that reads comfortably. A box is made wide enough for its title, as far
// as the screen allows, so that the window manager does not cut the title.
constexpr int kReadableWidth = 520;
// What a box takes beside its prompt: margins, and a message box's icon.
constexpr int kBoxExtra = 100;

int AvailableWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return (screen ? screen->availableGeometry().width() : 1024) - kBoxExtra;
}

// The width a box's prompt needs for the box to show its whole title, within the screen.
int WidthForTitle(const QString& title) {
  return TitleBarWidth(title) - kBoxExtra;
}

// The width of an input box's prompt: its longest line up to the readable width, and no less than
// the title needs, within the screen.
int PromptWidth(const QLabel& prompt, const QString& title) {
  const QFontMetrics text(prompt.font());
  int longest = 0;
  for (const QString& line : prompt.text().split('\n')) {
    longest = std::max(longest, text.horizontalAdvance(line));
  }
  return std::min(std::max(std::min(longest, kReadableWidth), WidthForTitle(title)),
                  AvailableWidth());
}

QMessageBox::Icon IconFor(int style) {
  switch (IconOf(style)) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

struct BoxButton {
  const char* text;
  MsgBoxResult result;
  QMessageBox::ButtonRole role;
};

std::vector<BoxButton> ButtonsFor(int style) {
  switch (ButtonsOf(style)) {
    case vbOKCancel:
      return {{"OK", vbOK, QMessageBox::AcceptRole}, {"Cancel", vbCancel, QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
      return {{"&Abort", vbAbort, QMessageBox::RejectRole},
              {"&Retry", vbRetry, QMessageBox::AcceptRole},
              {"&Ignore", vbIgnore, QMessageBox::AcceptRole}};
    case vbYesNoCancel:
      return {{"&Yes", vbYes, QMessageBox::YesRole},
              {"&No", vbNo, QMessageBox::NoRole},
              {"Cancel", vbCancel, QMessageBox::RejectRole}};
    case vbYesNo:
      return {{"&Yes", vbYes, QMessageBox::YesRole}, {"&No", vbNo, QMessageBox::NoRole}};
    case vbRetryCancel:
      return {{"&Retry", vbRetry, QMessageBox::AcceptRole},
              {"Cancel", vbCancel, QMessageBox::RejectRole}};
    default:
      return {{"OK", vbOK, QMessageBox::AcceptRole}};
  }
}

}  // namespace

QtHost::QtHost() = default;

QtHost::~QtHost() {
  for (auto& [form, window] : windows_) delete window;
}

int QtHost::Run() {
  if (ended_) return 0;
  return QApplication::exec();
}

QWidget* QtHost::WindowOf(const Form& form) const {
  const auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second;
}

FormWindow& QtHost::WindowFor(Form& form) {
  FormWindow*& window = windows_[&form];
  if (!window) window = new FormWindow(form);
  return *window;
}

void QtHost::ShowForm(Form& form, bool modal) {
  FormWindow& window = WindowFor(form);
  if (!window.isVisible()) window.DrawAtNextRefresh();
  window.Sync();
  window.Centre();
  window.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  window.show();
  window.raise();
  if (!modal || ended_) return;
  QEventLoop loop;
  modal_loops_[&form] = &loop;
  // The modal window's handlers run from this loop: the host reports their failures, so that no
  // exception crosses Qt's event dispatch.
  RunNestedLoop([&] {
    loop.exec();
    modal_loops_.erase(&form);
  });
}

bool QtHost::AnyFormShown() const {
  for (const auto& [form, window] : windows_) {
    if (window->isVisible()) return true;
  }
  return false;
}

void QtHost::QuitModalLoop(const Form& form) {
  const auto it = modal_loops_.find(&form);
  if (it != modal_loops_.end()) it->second->quit();
}

void QtHost::HideForm(Form& form) {
  if (QWidget* window = WindowOf(form)) window->hide();
  QuitModalLoop(form);
}

void QtHost::DropWindow(const Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  FormWindow* window = it->second;
  windows_.erase(it);
  window->hide();
  window->Detach();
  // The window may be the one whose button is running this very handler: delete it later.
  window->deleteLater();
}

void QtHost::FormUnloaded(Form& form) {
  QuitModalLoop(form);
  DropWindow(form);
}

void QtHost::FormDestroyed(Form& form) {
  QuitModalLoop(form);
  DropWindow(form);
}

void QtHost::RefreshForm(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  FormWindow& window = *it->second;
  window.Sync();
  // The controls' changes wait, as Qt's updates, for the next drawing: the job goes on at once
  // when the last drawing is too recent for the eye to see another.
  if (!window.DrawDue()) return;
  window.repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::FocusControl(Form& form, Control& control) {
  // Each control's widget carries the control's name; a hidden window gives the focus to the
  // widget when it is shown.
  QWidget* widget = WindowFor(form).findChild<QWidget*>(QString::fromStdString(control.Name()));
  if (widget) widget->setFocus();
}

MsgBoxResult QtHost::ShowMessageBox(const std::string& prompt, int buttons,
                                    const std::string& title) {
  QMessageBox box(IconFor(buttons), QString::fromStdString(title), BoxText(prompt));
  box.setTextFormat(Qt::PlainText);
  if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
    if (buttons & kFixedPitchPrompt) {
      label->setFont(FixedPitchFont());
    }
    // A minimum width stands in for the one the prompt's text gives, which sizes the box: it
    // is the prompt's own width up to the readable width, and no less than the title needs.
    label->setMinimumWidth(PromptWidth(*label, box.windowTitle()));
  }
  const auto specs = ButtonsFor(buttons);
  std::vector<QPushButton*> pushes;
  for (const auto& button : specs) pushes.push_back(box.addButton(button.text, button.role));
  const auto default_index = static_cast<std::size_t>(DefaultButtonOf(buttons));
  box.setDefaultButton(pushes[default_index < pushes.size() ? default_index : 0]);
  // Escape answers Cancel where there is one, or OK on a box that has only OK.
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].result == vbCancel || specs.size() == 1) box.setEscapeButton(pushes[i]);
  }
  box.exec();
  for (std::size_t i = 0; i < pushes.size(); ++i) {
    if (box.clickedButton() == pushes[i]) return specs[i].result;
  }
  return specs.size() == 1 ? vbOK : vbCancel;
}

std::string QtHost::ShowInputBox(const std::string& prompt, const std::string& title,
                                 const std::string& default_text) {
  QInputDialog box;
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(QString::fromStdString(title));
  box.setLabelText(BoxText(prompt));
  box.setTextValue(QString::fromStdString(default_text));
  if (auto* label = box.findChild<QLabel*>()) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(PromptWidth(*label, box.windowTitle()));
  }
  if (box.exec() != QDialog::Accepted) return {};
  return box.textValue().toStdString();
}

void QtHost::SetMousePointer(MousePointer pointer) {
  const bool busy = pointer == MousePointer::kHourglass;
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtHost::EndProgram() {
  ended_ = true;
  for (auto& [form, loop] : modal_loops_) loop->quit();
  QApplication::quit();
}

}  // namespace ui::qt
