#include "course/common/host_alert_prompts.h"

#include <filesystem>

namespace course {

bool HostAlertPrompts::Confirm(const std::string& question) {
  return ui::MsgBox(host_, question, ui::vbYesNo | ui::vbExclamation) == ui::vbYes;
}

bool MayReplace(ui::Host& host, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  return HostAlertPrompts(host).Confirm(
      office::excel::ReplaceQuestion(std::filesystem::path(path).filename().string()));
}

bool IsLinkAt(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

}  // namespace course
