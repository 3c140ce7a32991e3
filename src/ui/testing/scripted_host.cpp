/*
 * Serves as the test host: each box pops the next queued answer and checks its kind and prompt,
 * each modal show runs the next scripted action for that form name, and shows, hides, unloads,
 * refreshes and focus changes are appended to an event log. Visibility is tracked by name in
 * shown_, while on_screen_ keeps a pointer to the live form so GridShown can read its grid. A
 * mismatch is reported through ADD_FAILURE and answered with a harmless fallback so the test keeps
 * running; the destructor reports whatever was queued and never used.
 */
#include "ui/testing/scripted_host.h"

#include <gtest/gtest.h>

namespace ui::testing {

// Runs when the host leaves scope, so leftovers fail the very test that queued them.
ScriptedHost::~ScriptedHost() {
  for (const auto& answer : answers_) {
    ADD_FAILURE() << "a queued answer was never used: box expected with prompt containing \""
                  << answer.prompt_contains << "\"";
  }
  // ShowForm leaves emptied queues in the map, so only a queue that still holds actions counts as
  // an unmet expectation.
  for (const auto& [form, actions] : modal_actions_) {
    if (!actions.empty()) ADD_FAILURE() << "modal form " << form << " was expected but not shown";
  }
}

void ScriptedHost::ExpectMsgBox(MsgBoxResult answer, std::string prompt_contains) {
  answers_.push_back({BoxRecord::Kind::kMessage, answer, {}, std::move(prompt_contains)});
}

void ScriptedHost::ExpectInputBox(std::string answer, std::string prompt_contains) {
  // An input answer carries vbOK only to fill the field; callers read its text.
  answers_.push_back(
      {BoxRecord::Kind::kInput, vbOK, std::move(answer), std::move(prompt_contains)});
}

void ScriptedHost::ExpectModal(std::string form_name, std::function<void(Form&)> action) {
  modal_actions_[std::move(form_name)].push_back(std::move(action));
}

bool ScriptedHost::IsShown(const std::string& form_name) const {
  const auto it = shown_.find(form_name);
  return it != shown_.end() && it->second;
}

bool ScriptedHost::AnyFormShown() const {
  for (const auto& [form, shown] : shown_) {
    if (shown) return true;
  }
  return false;
}

void ScriptedHost::ShowForm(Form& form, bool modal) {
  events_.push_back((modal ? "show modal " : "show ") + form.Name());
  shown_[form.Name()] = true;
  on_screen_[form.Name()] = &form;
  // A modal show must come back with the form closed, as if a blocking modal loop had ended.
  if (!modal) return;
  auto& actions = modal_actions_[form.Name()];
  // With no scripted action the form is hidden through the form itself, so the caller sees the
  // modal show return.
  if (actions.empty()) {
    ADD_FAILURE() << "unexpected modal form " << form.Name();
    form.Hide();
    return;
  }
  // The action is moved out and popped before it runs, so an action that shows the same form
  // modally again gets the next queued action.
  auto action = std::move(actions.front());
  actions.pop_front();
  action(form);
  if (IsShown(form.Name())) {
    ADD_FAILURE() << "modal form " << form.Name() << " is still shown after its scripted action";
  }
}

void ScriptedHost::HideForm(Form& form) {
  events_.push_back("hide " + form.Name());
  shown_[form.Name()] = false;
  on_screen_.erase(form.Name());
}

void ScriptedHost::FormUnloaded(Form& form) {
  shown_[form.Name()] = false;
  on_screen_.erase(form.Name());
  events_.push_back("unload " + form.Name());
}

// Forgets the form only when the on-screen entry is this very object; a newer form of the same
// name shown since is left in place.
void ScriptedHost::FormDestroyed(Form& form) {
  const auto it = on_screen_.find(form.Name());
  if (it != on_screen_.end() && it->second == &form) {
    on_screen_.erase(it);
    shown_[form.Name()] = false;
  }
}

Grid::Rows ScriptedHost::GridShown(const std::string& form_name,
                                   const std::string& grid_name) const {
  const auto form = on_screen_.find(form_name);
  if (form == on_screen_.end()) {
    ADD_FAILURE() << "form " << form_name << " is not shown, so its grid " << grid_name
                  << " shows nothing";
    return {};
  }
  const Control* control = form->second->FindControl(grid_name);
  if (!control || control->Kind() != ControlKind::kGrid) {
    ADD_FAILURE() << "form " << form_name << " has no grid " << grid_name;
    return {};
  }
  // The kind check just above makes this downcast to Grid valid.
  const auto& grid = static_cast<const Grid&>(*control);
  if (!grid.Visible()) return {};
  Grid::Rows shown = grid.Cells();
  // Each row is padded or cut to the column count: a 2-cell row in a 4-column grid comes back with
  // 2 default cells appended.
  for (auto& row : shown) row.resize(grid.ColumnCount());
  return shown;
}

void ScriptedHost::RefreshForm(Form& form) {
  events_.push_back("refresh " + form.Name());
}

void ScriptedHost::FocusControl(Form& form, Control& control) {
  events_.push_back("focus " + form.Name() + "." + control.Name());
  focused_[form.Name()] = control.Name();
}

std::string ScriptedHost::FocusedControl(const std::string& form_name) const {
  const auto it = focused_.find(form_name);
  return it == focused_.end() ? std::string() : it->second;
}

// Every box is recorded first, expected or not, so Boxes() lists all boxes shown.
const ScriptedHost::Answer* ScriptedHost::NextAnswer(const BoxRecord& box) {
  boxes_.push_back(box);
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected box titled \"" << box.title << "\": " << box.prompt;
    return nullptr;
  }
  // The answer is moved into current_ so the returned pointer stays valid after the queue entry is
  // gone.
  current_ = std::move(answers_.front());
  answers_.pop_front();
  // A kind mismatch still consumes the queued answer and returns nullptr, so the caller uses its
  // fallback.
  if (current_.kind != box.kind) {
    ADD_FAILURE() << "expected "
                  << (current_.kind == BoxRecord::Kind::kMessage ? "a message" : "an input")
                  << " box, got another kind: " << box.prompt;
    return nullptr;
  }
  if (box.prompt.find(current_.prompt_contains) == std::string::npos) {
    ADD_FAILURE() << "box prompt \"" << box.prompt << "\" does not contain \""
                  << current_.prompt_contains << "\"";
  }
  return &current_;
}

MsgBoxResult ScriptedHost::ShowMessageBox(const std::string& prompt, int buttons,
                                          const std::string& title) {
  const Answer* answer = NextAnswer({BoxRecord::Kind::kMessage, prompt, title, buttons, {}});
  if (answer) return answer->result;
  // Unanswered message boxes get vbOK when ButtonsOf reports vbOKOnly, otherwise vbCancel.
  return ButtonsOf(buttons) == vbOKOnly ? vbOK : vbCancel;
}

std::string ScriptedHost::ShowInputBox(const std::string& prompt, const std::string& title,
                                       const std::string& default_text) {
  const Answer* answer = NextAnswer({BoxRecord::Kind::kInput, prompt, title, 0, default_text});
  // An unanswered input box returns an empty string, the value the header gives for Cancel.
  return answer ? answer->text : std::string();
}

}  // namespace ui::testing
