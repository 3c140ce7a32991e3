// ui::Frame: a captioned box that holds controls of its own. Option buttons placed in one frame
// form one group.
#pragma once

#include "ui/control.h"

namespace ui {

class Frame : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kFrame; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Assign(caption_, std::move(caption)); }
  ControlLayout& Layout() { return layout_; }
  const ControlLayout& Layout() const { return layout_; }

 private:
  std::string caption_;
  ControlLayout layout_;
};

}  // namespace ui
