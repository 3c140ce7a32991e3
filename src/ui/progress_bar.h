// ui::ProgressBar: a bar from 0 to 100. Values outside the range are clamped, never an error.
#pragma once

#include <algorithm>

#include "ui/control.h"

namespace ui {

class ProgressBar : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kProgressBar; }

  static constexpr double kMin = 0;
  static constexpr double kMax = 100;

  double Value() const { return value_; }
  void SetValue(double value) { Assign(value_, std::clamp(value, kMin, kMax)); }

 private:
  double value_ = 0;
};

}  // namespace ui
