// The values of message boxes: buttons, icons and default button add up to one style value; the
// answer is one of the vb... results.
#pragma once

namespace ui {

enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

// The program's own style bit, beside the values above: the prompt lines its columns up with
// blanks, so the box shows it in a fixed-width font.
inline constexpr int kFixedPitchPrompt = 0x1000000;

enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

inline constexpr int kButtonsMask = 0x0F;
inline constexpr int kIconMask = 0x70;
inline constexpr int kDefaultButtonMask = 0x300;

inline int ButtonsOf(int style) {
  return style & kButtonsMask;
}
inline int IconOf(int style) {
  return style & kIconMask;
}
// 0 for the first button, 1 for the second, 2 for the third.
inline int DefaultButtonOf(int style) {
  return (style & kDefaultButtonMask) >> 8;
}

}  // namespace ui
