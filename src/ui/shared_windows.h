// The three windows that every part of the program shares and that have no logic of their own:
// the start-up window, the "working" screen behind long jobs and the progress window.
#pragma once

#include <string>

#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/progress_bar.h"

namespace ui {

// The start-up window: banner and picture, not in the task bar.
class frmSplash : public Form {
 public:
  frmSplash(Host& host, const std::string& picture_path);

  Image Image1{"Image1"};
  Label lbl1{"lbl1"};
};

// The "working" screen shown behind long document jobs: banner over a stretched picture; it
// takes no input.
class frmBackground : public Form {
 public:
  frmBackground(Host& host, const std::string& picture_path);

  Image Image1{"Image1"};
  Label lbl1{"lbl1"};
};

// The progress window: a strip holding one bar from 0 to 100; its caption is the step text. The
// caption stands inside the window too, above the bar, where no title bar cuts it short.
class frmPercentage : public Form {
 public:
  explicit frmPercentage(Host& host);

  Label lblCaption{"lblCaption"};
  ProgressBar PBarMakeDoc{"PBarMakeDoc"};

 protected:
  void CaptionChanged() override { lblCaption.SetCaption(Caption()); }
};

}  // namespace ui
