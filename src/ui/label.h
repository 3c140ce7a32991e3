// ui::Label: a caption shown on a form, with its own font size, weight, colour and alignment.
#pragma once

#include "ui/control.h"

namespace ui {

enum class Alignment { kLeft, kCenter, kRight };

class Label : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kLabel; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Assign(caption_, std::move(caption)); }
  // Font size in points; 0 keeps the host's default.
  double FontSize() const { return font_size_; }
  void SetFontSize(double points) { Assign(font_size_, points); }
  bool FontBold() const { return font_bold_; }
  void SetFontBold(bool bold) { Assign(font_bold_, bold); }
  std::optional<Color> ForeColor() const { return fore_color_; }
  void SetForeColor(Color color) { Assign(fore_color_, std::optional<Color>(color)); }
  Alignment TextAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { Assign(alignment_, alignment); }

 private:
  std::string caption_;
  double font_size_ = 0;
  bool font_bold_ = false;
  std::optional<Color> fore_color_;
  Alignment alignment_ = Alignment::kLeft;
};

}  // namespace ui
