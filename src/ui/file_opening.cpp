#include "ui/file_opening.h"

#include <filesystem>

#include "ui/message_box.h"

namespace ui {
namespace {

// The files under the folders they lie in, a folder line where the folder changes.
std::string FolderListing(const std::vector<std::filesystem::path>& files) {
  std::string text;
  std::filesystem::path folder;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i == 0 || files[i].parent_path() != folder) {
      folder = files[i].parent_path();
      text += "\r\n\r\nIn the folder " + folder.string() + ":";
    }
    text += "\r\n  " + files[i].filename().string();
  }
  return text;
}

}  // namespace

bool OpenForUser(Host& host, const FileOpener& open, const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> missed;
  std::vector<std::filesystem::path> handed_over;
  for (const std::string& path : paths) {
    const platform::FileOpening opening = open ? open(path) : platform::FileOpening::kNotTaken;
    if (!opening.Taken()) missed.emplace_back(path);
    if (opening.kind == platform::FileOpening::kHandedOver) handed_over.emplace_back(path);
  }
  if (missed.empty() && handed_over.empty()) return true;
  std::string text;
  if (!missed.empty()) {
    text = missed.size() == 1
               ? "No program on this desktop could open this file. Open it from its folder with "
                 "a program of your choice."
               : "No program on this desktop could open these files. Open them from their "
                 "folders with a program of your choice.";
    text += FolderListing(missed);
  }
  if (!handed_over.empty()) {
    if (!text.empty()) text += "\r\n\r\n";
    text += handed_over.size() == 1
                ? "This file was given to the desktop to show. If no window shows it, open it "
                  "from its folder with a program of your choice."
                : "These files were given to the desktop to show. If no window shows them, open "
                  "them from their folders with a program of your choice.";
    text += FolderListing(handed_over);
  }
  MsgBox(host, text, vbOKOnly | vbExclamation);
  return missed.empty();
}

}  // namespace ui
