// ui::CommandButton: a push button. Click() presses it, from code or from the user alike.
#pragma once

#include "ui/control.h"

namespace ui {

class CommandButton : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kCommandButton; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Assign(caption_, std::move(caption)); }
  // The default button answers Enter, the cancel button Escape.
  bool Default() const { return default_; }
  void SetDefault(bool is_default) { Assign(default_, is_default); }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool is_cancel) { Assign(cancel_, is_cancel); }
  bool FontBold() const { return font_bold_; }
  void SetFontBold(bool bold) { Assign(font_bold_, bold); }

  void OnClick(Handler handler) { on_click_ = std::move(handler); }
  // Presses the button: raises Click.
  void Click() { Raise(on_click_); }

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  bool font_bold_ = false;
  Handler on_click_;
};

}  // namespace ui
