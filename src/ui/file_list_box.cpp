#include "ui/file_list_box.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace ui {
namespace fs = std::filesystem;
namespace {

bool MatchesAny(const std::string& name, const std::string& patterns) {
  std::istringstream in(patterns);
  for (std::string pattern; std::getline(in, pattern, ';');) {
    pattern.erase(0, pattern.find_first_not_of(' '));
    // "*.*" means every file, also one without a dot in its name.
    if (pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

}  // namespace

void FileListBox::SetPath(std::string path) {
  path_ = std::move(path);
  Refresh();
}

void FileListBox::SetPattern(std::string pattern) {
  pattern_ = std::move(pattern);
  Refresh();
}

std::string FileListBox::FileName() const {
  return ListIndex() < 0 ? "" : List(ListIndex());
}

void FileListBox::Refresh() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path_, ec)) {
    std::error_code type_ec;
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(type_ec) && !name.starts_with('.') && MatchesAny(name, pattern_)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  Clear();
  for (auto& name : names) AddItem(std::move(name));
}

}  // namespace ui
