#include "course/common/host_alert_prompts.h"

namespace course {

bool HostAlertPrompts::Confirm(const std::string& question) {
  return ui::MsgBox(host_, question, ui::vbYesNo | ui::vbExclamation) == ui::vbYes;
}

}  // namespace course
