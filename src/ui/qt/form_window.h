// ui::qt::FormWindow: the Qt window of one form, laid out from its rows of controls. It has no
// close box and ignores the window manager's close request: a form is left through its buttons.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "ui/form.h"
#include "ui/qt/control_view.h"

namespace ui::qt {

class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;

  // Copies the form's caption, colour and enabled state onto the window.
  void Sync();
  // Centres the window on its screen (done before it is first shown).
  void Centre();
  // Stops following the form, whose object is going away; the widgets stay until the window is
  // deleted.
  void Detach();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Widens the window, as far as the screen allows, until the window manager shows its whole
  // caption.
  void FitTitle();

  Form* form_;
  std::vector<std::unique_ptr<ControlView>> views_;
  bool centred_ = false;
};

}  // namespace ui::qt
