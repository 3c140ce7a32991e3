// ui::Host: what program code asks of the windowing system. Forms and procedures reach windows,
// message boxes and input boxes only through it; QtHost answers with real windows, ScriptedHost
// with a test's script.
#pragma once

#include <functional>
#include <string>

#include "ui/message_box.h"

namespace ui {

class Control;
class Form;

enum class MousePointer { kDefault, kHourglass };

// What Host::EndNow throws to stop the running procedure. It is no std::exception and no
// office::Error, so that neither an error handler nor office::ResumeNext takes it for a failure;
// only the host catches it.
struct EndNowSignal {};

class Host {
 public:
  virtual ~Host() = default;

  // Runs an event handler of the form named form_name. When no other handler is running (the
  // user's action, or the host's own start), a failure that escapes the handler (an
  // office::Error, or any other exception) is shown in the critical box "error #: " number, CR,
  // "Error: " description, titled "Corvane: warning from " and the form's name; the hourglass is
  // reset and, when no window is left on screen, the home window is shown. A handler run from
  // inside another one passes its failures to it.
  void RunEvent(const std::string& form_name, const std::function<void()>& handler);
  // Ends the program at once from inside a handler: no further statement of the running
  // procedure or of its callers runs, and then the program ends. Never returns.
  [[noreturn]] void EndNow();
  // Shows the program's main window; the host calls it when a failure left no window on screen.
  void SetHomeWindow(std::function<void()> show_home) { show_home_ = std::move(show_home); }

  // Shows the form; a modal show returns only when the form has been hidden or unloaded.
  virtual void ShowForm(Form& form, bool modal) = 0;
  virtual void HideForm(Form& form) = 0;
  // The form was unloaded: whatever stands for it on screen goes.
  virtual void FormUnloaded(Form& form) = 0;
  // The form object is going away (unloaded earlier, or the program's state is torn down).
  virtual void FormDestroyed(Form& form) = 0;
  // Repaints the form now, in the middle of a long job, without taking user input.
  virtual void RefreshForm(Form& form) = 0;
  // Gives a control of the form the keyboard focus; a form not on screen has it when shown.
  virtual void FocusControl(Form& form, Control& control) = 0;

  // Shows a message box; buttons is a sum of the vb... button, icon and default-button values.
  virtual MsgBoxResult ShowMessageBox(const std::string& prompt, int buttons,
                                      const std::string& title) = 0;
  // Shows an input box; returns "" when the user cancels.
  virtual std::string ShowInputBox(const std::string& prompt, const std::string& title,
                                   const std::string& default_text) = 0;

  virtual void SetMousePointer(MousePointer pointer) = 0;
  // Ends the program once the running handler returns.
  virtual void EndProgram() = 0;
  // True while any form is shown.
  virtual bool AnyFormShown() const = 0;

 protected:
  // Runs a loop of the host's own that dispatches events while a handler waits in it (a modal
  // window): the handlers it runs are outermost ones, reported by the host. When one of them
  // ended the program at once, the waiting handler is stopped too.
  void RunNestedLoop(const std::function<void()>& loop);

 private:
  void ReportEscapedFailure(const std::string& form_name, long number,
                            const std::string& description);

  int running_handlers_ = 0;
  bool ending_now_ = false;
  std::function<void()> show_home_;
};

// The title that boxes shown without a title of their own carry.
inline constexpr const char* kProgramTitle = "Corvane";

// A message box; an empty title shows the program's name.
MsgBoxResult MsgBox(Host& host, const std::string& prompt, int buttons = vbOKOnly,
                    const std::string& title = {});

// An input box; an empty title shows the program's name. Returns "" when cancelled.
std::string InputBox(Host& host, const std::string& prompt, const std::string& title = {},
                     const std::string& default_text = {});

// The text of an error box for a failure without a text of its own: "error #: ", the number, a
// carriage return, "Error: " and the description.
std::string ErrorText(long number, const std::string& description);
// The title of a warning box from a component: "Corvane: warning from " and its name.
std::string WarningTitle(const std::string& component);

}  // namespace ui
