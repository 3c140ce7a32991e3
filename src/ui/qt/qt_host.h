// ui::qt::QtHost: the Host that draws forms as real windows with Qt Widgets. Each form becomes a
// window built from its layout rows; widgets follow the control models and the user's actions go
// back through the models, raising the same events as code does.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/host.h"

class QEventLoop;
class QWidget;

namespace ui::qt {

class FormWindow;

class QtHost : public Host {
 public:
  // A QApplication must exist for as long as the host.
  QtHost();
  ~QtHost() override;

  // Runs the event loop until EndProgram; returns at once when the program already ended.
  int Run();

  // The window that stands for a form, or nullptr when it has none (for tests).
  QWidget* WindowOf(const Form& form) const;

  void ShowForm(Form& form, bool modal) override;
  void HideForm(Form& form) override;
  void FormUnloaded(Form& form) override;
  void FormDestroyed(Form& form) override;
  void RefreshForm(Form& form) override;
  void FocusControl(Form& form, Control& control) override;
  MsgBoxResult ShowMessageBox(const std::string& prompt, int buttons,
                              const std::string& title) override;
  std::string ShowInputBox(const std::string& prompt, const std::string& title,
                           const std::string& default_text) override;
  void SetMousePointer(MousePointer pointer) override;
  void EndProgram() override;
  bool AnyFormShown() const override;

 private:
  FormWindow& WindowFor(Form& form);
  void DropWindow(const Form& form);
  void QuitModalLoop(const Form& form);

  std::map<const Form*, FormWindow*> windows_;  // owned; deleted through Qt's deleteLater
  std::map<const Form*, QEventLoop*> modal_loops_;
  bool ended_ = false;
  bool busy_cursor_ = false;
};

}  // namespace ui::qt
