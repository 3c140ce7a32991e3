// The program's banner: the navy title label and the picture that the main menu, the start-up
// window and the working screen share.
#pragma once

#include <string>

#include "ui/image.h"
#include "ui/label.h"

namespace ui {

inline constexpr Color kRoseBackground = 0xFFC0C0;
inline constexpr Color kNavy = 0x000080;
inline constexpr const char* kBannerText = "CORVANE:  The Questerra";

// Gives a label the banner's text and look (navy, 18 pt bold, centred).
void MakeBannerLabel(Label& label);

}  // namespace ui
