// ui::CheckBox: a check box with three states. Setting a different value raises Click.
#pragma once

#include "ui/control.h"

namespace ui {

enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kCheckBox; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Assign(caption_, std::move(caption)); }
  CheckValue Value() const { return value_; }
  // Sets the state; raises Click when it changed.
  void SetValue(CheckValue value) {
    if (Assign(value_, value)) Raise(on_click_);
  }

  void OnClick(Handler handler) { on_click_ = std::move(handler); }

 private:
  std::string caption_;
  CheckValue value_ = vbUnchecked;
  Handler on_click_;
};

}  // namespace ui
