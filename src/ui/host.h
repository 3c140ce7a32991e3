// ui::Host: what program code asks of the windowing system. Forms and procedures reach windows,
// message boxes and input boxes only through it; QtHost answers with real windows, ScriptedHost
// with a test's script.
#pragma once

#include <string>

#include "ui/message_box.h"

namespace ui {

class Form;

enum class MousePointer { kDefault, kHourglass };

class Host {
 public:
  virtual ~Host() = default;

  // Shows the form; a modal show returns only when the form has been hidden or unloaded.
  virtual void ShowForm(Form& form, bool modal) = 0;
  virtual void HideForm(Form& form) = 0;
  // The form was unloaded: whatever stands for it on screen goes.
  virtual void FormUnloaded(Form& form) = 0;
  // The form object is going away (unloaded earlier, or the program's state is torn down).
  virtual void FormDestroyed(Form& form) = 0;
  // Repaints the form now, in the middle of a long job, without taking user input.
  virtual void RefreshForm(Form& form) = 0;

  // Shows a message box; buttons is a sum of the vb... button, icon and default-button values.
  virtual MsgBoxResult ShowMessageBox(const std::string& prompt, int buttons,
                                      const std::string& title) = 0;
  // Shows an input box; returns "" when the user cancels.
  virtual std::string ShowInputBox(const std::string& prompt, const std::string& title,
                                   const std::string& default_text) = 0;

  virtual void SetMousePointer(MousePointer pointer) = 0;
  // Ends the program once the running handler returns.
  virtual void EndProgram() = 0;
};

// The title that boxes shown without a title of their own carry.
inline constexpr const char* kProgramTitle = "Corvane";

// A message box; an empty title shows the program's name.
MsgBoxResult MsgBox(Host& host, const std::string& prompt, int buttons = vbOKOnly,
                    const std::string& title = {});

// An input box; an empty title shows the program's name. Returns "" when cancelled.
std::string InputBox(Host& host, const std::string& prompt, const std::string& title = {},
                     const std::string& default_text = {});

}  // namespace ui
