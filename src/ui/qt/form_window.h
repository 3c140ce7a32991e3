// ui::qt::FormWindow: the Qt window of one form, laid out from its rows of controls. It has no
// close box and ignores the window manager's close request: a form is left through its buttons.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "ui/command_button.h"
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
  // Whether a refresh is to draw the window now: the first refresh after the window is shown
  // does, later ones no more often than a person can follow, so that a long job that reports its
  // progress thousands of times spends its time on the job and not on drawing.
  bool DrawDue();
  // The next refresh draws the window whenever it comes (the window is being shown).
  void DrawAtNextRefresh() { drawn_.invalidate(); }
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
  // The form's first enabled button that plays the role (Default, Cancel), or null.
  CommandButton* EnabledButton(bool (CommandButton::*role)() const) const;

  Form* form_;
  std::vector<std::unique_ptr<ControlView>> views_;
  bool centred_ = false;
  QElapsedTimer drawn_;  // since the last refresh that drew the window; invalid before the first
};

}  // namespace ui::qt
