/*
 * Each constructor sets the window's caption, colours and task-bar flag, configures its controls,
 * then adds one layout row per control from top to bottom: picture above banner, or step text
 * above the bar.
 */
#include "ui/shared_windows.h"

#include "ui/title_banner.h"

namespace ui {

frmSplash::frmSplash(Host& host, const std::string& picture_path) : Form(host, "frmSplash") {
  SetCaption("Corvane -- the Questerra");
  SetBackColor(kRoseBackground);
  SetShowInTaskbar(false);
  Image1.SetPicture(picture_path);
  MakeBannerLabel(lbl1);
  AddRow({&Image1});
  AddRow({&lbl1});
}

frmBackground::frmBackground(Host& host, const std::string& picture_path)
    : Form(host, "frmBackground") {
  SetCaption("Corvane... the Questerra");
  SetBackColor(kRoseBackground);
  SetShowInTaskbar(false);
  // The working screen is disabled as a whole, so it takes no clicks or keys while long jobs run
  // in front of it.
  SetEnabled(false);
  Image1.SetPicture(picture_path);
  Image1.SetStretch(true);
  MakeBannerLabel(lbl1);
  AddRow({&Image1});
  AddRow({&lbl1});
}

frmPercentage::frmPercentage(Host& host) : Form(host, "frmPercentage") {
  // Wide enough for a step text such as "Merging screen names for " and a student's name.
  constexpr int kWidth = 480;
  SetCaption("Percentage Complete");
  SetShowInTaskbar(false);
  // The label and the bar get the same width, so the step text spans exactly the bar beneath it.
  lblCaption.SetWidth(kWidth);
  PBarMakeDoc.SetWidth(kWidth);
  AddRow({&lblCaption});
  AddRow({&PBarMakeDoc});
}

}  // namespace ui
