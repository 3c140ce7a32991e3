/*
 * Asks Excel's replace questions and the same question before a write through the host's Yes/No
 * boxes. Before a write it also tells the teacher when the path is a symbolic link and where it
 * leads.
 */
#include "course/common/host_alert_prompts.h"

#include <filesystem>

namespace course {

bool HostAlertPrompts::Confirm(const std::string& question) {
  return ui::MsgBox(host_, question, ui::vbYesNo | ui::vbExclamation) == ui::vbYes;
}

bool MayReplace(ui::Host& host, const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a dangling link still counts as existing and is
  // asked about. When the status cannot be read, it does not count as existing and no question is
  // asked.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return true;
  const std::string name = std::filesystem::path(path).filename().string();
  std::string question = office::excel::ReplaceQuestion(name);
  // A link's name stands in the folder, but what it names lies elsewhere: the teacher is told.
  if (std::filesystem::is_symlink(status)) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    question +=
        "\r\n\r\n'" + name + "' is a link to " + (ec ? "another file" : target.string()) + ".";
  }
  return HostAlertPrompts(host).Confirm(question);
}

bool IsLinkAt(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

}  // namespace course
