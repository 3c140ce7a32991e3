// ui::TextBox: a text field, single or multi-line. Setting a different text raises Change.
#pragma once

#include <optional>

#include "ui/control.h"
#include "ui/label.h"

namespace ui {

class TextBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kTextBox; }

  const std::string& Text() const { return text_; }
  // Sets the text; raises Change when it differs from the text held.
  void SetText(std::string text) {
    if (Assign(text_, std::move(text))) Raise(on_change_);
  }
  bool MultiLine() const { return multi_line_; }
  void SetMultiLine(bool multi_line) { Assign(multi_line_, multi_line); }
  // A locked text box shows its text but takes no typing.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { Assign(locked_, locked); }
  Alignment TextAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { Assign(alignment_, alignment); }
  // The field's background; unset: the desktop's.
  std::optional<Color> BackColor() const { return back_color_; }
  void SetBackColor(Color color) { Assign(back_color_, std::optional<Color>(color)); }

  void OnChange(Handler handler) { on_change_ = std::move(handler); }

 private:
  std::string text_;
  bool multi_line_ = false;
  bool locked_ = false;
  Alignment alignment_ = Alignment::kLeft;
  std::optional<Color> back_color_;
  Handler on_change_;
};

}  // namespace ui
