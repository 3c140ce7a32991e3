// The automation constants that callers pass to Application.Calculation and to Range.Insert
// and Range.Delete, by the numbers the object model has always used for them.
#pragma once

namespace office::excel {

inline constexpr int kCalculationManual = -4135;
inline constexpr int kCalculationAutomatic = -4105;
inline constexpr int kShiftDown = -4121;
inline constexpr int kShiftRight = -4161;

}  // namespace office::excel
