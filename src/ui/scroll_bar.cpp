/*
 * Keeps Value inside the span of Min and Max, whichever order they are in: both range setters
 * clamp the value and pass it back through SetValue, which throws on out-of-range values and
 * raises Change only when the value really moves.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

#include "platform/error.h"

namespace ui {

void ScrollBar::SetMin(int min) {
  Assign(min_, min);
  PullValueIntoRange();
}

void ScrollBar::SetMax(int max) {
  Assign(max_, max);
  PullValueIntoRange();
}

void ScrollBar::SetValue(int value) {
  if (value < std::min(min_, max_) || value > std::max(min_, max_)) {
    throw office::Error(office::err::kInvalidPropertyValue, "Invalid property value");
  }
  if (Assign(value_, value)) Raise(on_change_);
}

void ScrollBar::PullValueIntoRange() {
  // Example: with Min 0 and Value 12, lowering Max to 10 clamps Value to 10 and raises Change; a
  // value already in range is reassigned unchanged and raises nothing.
  SetValue(std::clamp(value_, std::min(min_, max_), std::max(min_, max_)));
}

}  // namespace ui
