// The automation constants that callers pass to Application.Calculation, to Range.Insert,
// Range.Delete, Range.PasteSpecial and Range.Sort and to Interior.ColorIndex, by the numbers the
// object model has always used for them.
#pragma once

namespace office::excel {

inline constexpr int kCalculationManual = -4135;
inline constexpr int kCalculationAutomatic = -4105;
inline constexpr int kShiftDown = -4121;
inline constexpr int kShiftRight = -4161;
inline constexpr int kShiftUp = -4162;
inline constexpr int kShiftToLeft = -4159;
inline constexpr int kPasteValues = -4163;
// Everything, with the source's theme.
inline constexpr int kPasteAllUsingSourceTheme = 13;
inline constexpr int kAscending = 1;
inline constexpr int kDescending = 2;
inline constexpr int kColorIndexNone = -4142;

}  // namespace office::excel
