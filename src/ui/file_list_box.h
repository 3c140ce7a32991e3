// ui::FileListBox: a list box of the files of one folder that match a pattern. It selects like a
// list box; setting its path or pattern reads the folder again.
#pragma once

#include <string>

#include "ui/list_box.h"

namespace ui {

class FileListBox : public ListBox {
 public:
  explicit FileListBox(std::string name, MultiSelect multi_select = MultiSelect::kNone)
      : ListBox(std::move(name), ListStyle::kStandard, multi_select) {}
  ControlKind Kind() const override { return ControlKind::kFileListBox; }

  const std::string& Path() const { return path_; }
  // Lists the folder's files; an unreadable or missing folder lists nothing.
  void SetPath(std::string path);
  // One or more patterns separated by ";" ("*.xls;*.doc"), matched without regard to case.
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(std::string pattern);
  // The name of the current file, "" when none.
  std::string FileName() const;
  // Reads the folder again; the selection is cleared.
  void Refresh();

 private:
  std::string path_;
  std::string pattern_ = "*.*";
};

}  // namespace ui
