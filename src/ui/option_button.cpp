#include "ui/option_button.h"

namespace ui {

OptionButton* OptionGroup::Selected() const {
  for (OptionButton* button : members_) {
    if (button->Value()) return button;
  }
  return nullptr;
}

OptionButton::OptionButton(std::string name, OptionGroup& group)
    : Control(std::move(name)), group_(group) {
  group_.members_.push_back(this);
}

void OptionButton::SetValue(bool value) {
  if (!value) {
    Assign(value_, false);
    return;
  }
  if (value_) return;
  for (OptionButton* other : group_.members_) {
    if (other != this) other->Assign(other->value_, false);
  }
  Assign(value_, true);
  Raise(on_click_);
}

}  // namespace ui
