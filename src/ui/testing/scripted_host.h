// ui::testing::ScriptedHost: a Host for tests. The test queues the answers to message and input
// boxes and what to do with each modal form; the host records every box and every show and hide.
// A box or a modal form the test did not expect fails the test; so does an answer left unused.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/grid.h"
#include "ui/host.h"

namespace ui::testing {

struct BoxRecord {
  enum class Kind { kMessage, kInput };
  Kind kind;
  std::string prompt;
  std::string title;
  int buttons = 0;           // message boxes: the buttons value with icon and default button
  std::string default_text;  // input boxes
};

class ScriptedHost : public Host {
 public:
  ScriptedHost() = default;
  ~ScriptedHost() override;

  // Answers the next box, which must be a message box; when prompt_contains is given the box's
  // prompt must contain it.
  void ExpectMsgBox(MsgBoxResult answer, std::string prompt_contains = {});
  // Answers the next box, which must be an input box ("" stands for Cancel).
  void ExpectInputBox(std::string answer, std::string prompt_contains = {});
  // Runs the action when the form of that name is shown modally; the action must leave the form
  // hidden or unloaded (by clicking its buttons, as a user would).
  void ExpectModal(std::string form_name, std::function<void(Form&)> action);

  const std::vector<BoxRecord>& Boxes() const { return boxes_; }
  // "show frmX", "show modal frmX", "hide frmX", "unload frmX", "refresh frmX",
  // "focus frmX.txtY", in order.
  const std::vector<std::string>& Events() const { return events_; }
  // The name of the control of the form that got the focus last, "" when none did.
  std::string FocusedControl(const std::string& form_name) const;
  bool ProgramEnded() const { return program_ended_; }
  MousePointer Pointer() const { return pointer_; }
  // True while the form is shown.
  bool IsShown(const std::string& form_name) const;
  // What the grid of that name shows on the form while the form is shown: every row of its
  // table, each with as many cells as the table has columns (a cell its row lacks shows empty),
  // each cell's text as displayed; an invisible grid shows no rows. A form that is not shown, or
  // has no grid of that name, fails the test and shows nothing.
  Grid::Rows GridShown(const std::string& form_name, const std::string& grid_name) const;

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
  void SetMousePointer(MousePointer pointer) override { pointer_ = pointer; }
  void EndProgram() override { program_ended_ = true; }
  bool AnyFormShown() const override;

 private:
  struct Answer {
    BoxRecord::Kind kind;
    MsgBoxResult result = vbOK;
    std::string text;
    std::string prompt_contains;
  };
  const Answer* NextAnswer(const BoxRecord& box);

  std::deque<Answer> answers_;
  Answer current_;
  std::map<std::string, std::deque<std::function<void(Form&)>>> modal_actions_;
  std::vector<BoxRecord> boxes_;
  std::vector<std::string> events_;
  std::map<std::string, bool> shown_;
  // The forms on screen, by name.
  std::map<std::string, const Form*> on_screen_;
  std::map<std::string, std::string> focused_;
  bool program_ended_ = false;
  MousePointer pointer_ = MousePointer::kDefault;
};

}  // namespace ui::testing
