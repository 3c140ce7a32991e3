// ui::DirListBox: a folder chooser showing one folder and the folders inside it. Setting a new
// path raises Change.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class DirListBox : public Control {
 public:
  using Control::Control;
  ControlKind Kind() const override { return ControlKind::kDirListBox; }

  const std::string& Path() const { return path_; }
  // Goes to a folder and lists its subfolders; raises Change when the path changed.
  // Throws office::Error 76 (path not found) when the folder does not exist.
  void SetPath(std::string path);
  // Goes to the folder that holds the current one (nothing at the root).
  void GoUp();
  // The full paths of the subfolders of Path, sorted by name; hidden folders are left out.
  const std::vector<std::string>& SubFolders() const { return sub_folders_; }
  // Reads the subfolders afresh.
  void Refresh();

  void OnChange(Handler handler) { on_change_ = std::move(handler); }

 private:
  std::string path_;
  std::vector<std::string> sub_folders_;
  Handler on_change_;
};

}  // namespace ui
