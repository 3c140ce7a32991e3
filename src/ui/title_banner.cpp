/*
 * Overwrites the label's caption, colour, font and alignment, so any per-form changes to these
 * must come after this call.
 */
#include "ui/title_banner.h"

namespace ui {

void MakeBannerLabel(Label& label) {
  label.SetCaption(kBannerText);
  label.SetForeColor(kNavy);
  label.SetFontSize(18);
  label.SetFontBold(true);
  label.SetAlignment(Alignment::kCenter);
}

}  // namespace ui
