/*
 * Gives a course form its background colour and bold captions on its command buttons and labels.
 */
#include "course/common/course_look.h"

#include "ui/command_button.h"
#include "ui/label.h"

namespace course {

void DressCourseWindow(ui::Form& form) {
  form.SetBackColor(kCourseBackground);
  for (ui::Control* control : form.Controls()) {
    // Kind picks the cast, and controls of any other kind keep their font.
    if (control->Kind() == ui::ControlKind::kCommandButton) {
      static_cast<ui::CommandButton*>(control)->SetFontBold(true);
    } else if (control->Kind() == ui::ControlKind::kLabel) {
      static_cast<ui::Label*>(control)->SetFontBold(true);
    }
  }
}

}  // namespace course
