#include "ui/dir_list_box.h"

#include <algorithm>
#include <filesystem>

#include "platform/error.h"

namespace ui {
namespace fs = std::filesystem;

void DirListBox::SetPath(std::string path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    throw office::Error(office::err::kPathNotFound, "Path not found: " + path);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const bool changed = path != path_;
  path_ = std::move(path);
  Refresh();
  if (changed) Raise(on_change_);
}

void DirListBox::GoUp() {
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty() && parent != fs::path(path_)) SetPath(parent.string());
}

void DirListBox::Refresh() {
  sub_folders_.clear();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path_, ec)) {
    std::error_code type_ec;
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(type_ec) && !name.starts_with('.')) {
      sub_folders_.push_back(entry.path().string());
    }
  }
  std::sort(sub_folders_.begin(), sub_folders_.end());
  Changed();
}

}  // namespace ui
