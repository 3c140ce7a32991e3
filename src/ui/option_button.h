// ui::OptionButton and ui::OptionGroup: radio buttons, of which at most one in a group is on.
// Turning one on turns the others of its group off and raises its Click.
#pragma once

#include <vector>

#include "ui/control.h"

namespace ui {

class OptionButton;

// The buttons that exclude one another. Declare the group before its buttons.
class OptionGroup {
 public:
  const std::vector<OptionButton*>& Members() const { return members_; }
  // The button that is on, or nullptr.
  OptionButton* Selected() const;

 private:
  friend class OptionButton;
  std::vector<OptionButton*> members_;
};

class OptionButton : public Control {
 public:
  OptionButton(std::string name, OptionGroup& group);
  ControlKind Kind() const override { return ControlKind::kOptionButton; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Assign(caption_, std::move(caption)); }
  bool Value() const { return value_; }
  // Turning a button on turns the rest of its group off and raises Click; turning a button on
  // that already is on, or turning one off, raises nothing.
  void SetValue(bool value);
  const OptionGroup& Group() const { return group_; }

  void OnClick(Handler handler) { on_click_ = std::move(handler); }

 private:
  std::string caption_;
  bool value_ = false;
  OptionGroup& group_;
  Handler on_click_;
};

}  // namespace ui
