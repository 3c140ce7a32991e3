// ui::Image: a picture from a file, drawn at its size or stretched over its space.
#pragma once

#include "ui/control.h"

namespace ui {

class Image : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kImage; }

  // The picture file's path; "" shows nothing. A file that cannot be read shows nothing.
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string path) { Assign(picture_, std::move(path)); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch) { Assign(stretch_, stretch); }

 private:
  std::string picture_;
  bool stretch_ = false;
};

}  // namespace ui
