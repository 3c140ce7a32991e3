// ui::ScrollBar: a scroll bar whose Value runs between Min and Max (Min may be the larger, for a
// bar whose top is its maximum). Setting a different value raises Change.
#pragma once

#include "ui/control.h"

namespace ui {

enum class Orientation { kVertical, kHorizontal };

class ScrollBar : public Control {
 public:
  ScrollBar(std::string name, Orientation orientation = Orientation::kVertical)
      : Control(std::move(name)), orientation_(orientation) {}
  ControlKind Kind() const override { return ControlKind::kScrollBar; }

  Orientation BarOrientation() const { return orientation_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  // Changing the range pulls the value into it (raising Change when that moves it).
  void SetMin(int min);
  void SetMax(int max);
  int Value() const { return value_; }
  // Throws office::Error 380 (invalid property value) when the value lies outside the range.
  void SetValue(int value);
  int SmallChange() const { return small_change_; }
  void SetSmallChange(int step) { Assign(small_change_, step); }
  int LargeChange() const { return large_change_; }
  void SetLargeChange(int step) { Assign(large_change_, step); }

  void OnChange(Handler handler) { on_change_ = std::move(handler); }

 private:
  void PullValueIntoRange();

  Orientation orientation_;
  int min_ = 0;
  int max_ = 32767;
  int value_ = 0;
  int small_change_ = 1;
  int large_change_ = 1;
  Handler on_change_;
};

}  // namespace ui
