#include "platform/staged_files.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/error.h"
#include "platform/paths.h"

namespace platform {
namespace fs = std::filesystem;

StagedFiles::~StagedFiles() {
  if (staging_.empty()) return;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
}

std::string StagedFiles::PathOf(const std::string& name) {
  if (staging_.empty()) {
    // Beside the targets, so that moving a file into place is a rename within one file system.
    std::string pattern = JoinPath(folder_, ".corvane-run-XXXXXX");
    if (!mkdtemp(pattern.data())) {
      throw office::Error(
          office::err::kFolderNotWritable,
          "The folder " + folder_ + " cannot be written: " + std::strerror(errno) + ".");
    }
    staging_ = pattern;
  }
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
  return JoinPath(staging_, name);
}

std::string StagedFiles::TargetOf(const std::string& name) const {
  return JoinPath(folder_, name);
}

std::vector<std::string> StagedFiles::Written() const {
  std::vector<std::string> written;
  for (const std::string& name : names_) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(JoinPath(staging_, name), ec))) {
      written.push_back(name);
    }
  }
  return written;
}

void StagedFiles::Commit() {
  for (const std::string& name : Written()) {
    const std::string target = TargetOf(name);
    if (std::rename(JoinPath(staging_, name).c_str(), target.c_str()) != 0) {
      throw office::Error(office::err::kFolderNotWritable,
                          "The file " + target + " cannot be saved: " + std::strerror(errno) + ".");
    }
  }
}

}  // namespace platform
