#include "ui/file_opening.h"

#include <filesystem>

#include "ui/message_box.h"

namespace ui {

bool OpenForUser(Host& host, const FileOpener& open, const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> missed;
  for (const std::string& path : paths) {
    if (!open || !open(path)) missed.emplace_back(path);
  }
  if (missed.empty()) return true;
  std::string text = missed.size() == 1
                         ? "No program on this desktop could open this file. Open it from its "
                           "folder with a program of your choice."
                         : "No program on this desktop could open these files. Open them from "
                           "their folders with a program of your choice.";
  std::filesystem::path folder;
  for (std::size_t i = 0; i < missed.size(); ++i) {
    if (i == 0 || missed[i].parent_path() != folder) {
      folder = missed[i].parent_path();
      text += "\r\n\r\nIn the folder " + folder.string() + ":";
    }
    text += "\r\n  " + missed[i].filename().string();
  }
  MsgBox(host, text, vbOKOnly | vbExclamation);
  return false;
}

}  // namespace ui
