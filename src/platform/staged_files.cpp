#include "platform/staged_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/error.h"
#include "platform/paths.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The names of staging folders begin so; the rest makes each unique.
constexpr std::string_view kStagingPrefix = ".corvane-run-";
// Attempts at a staging folder that a run of another process removes as it is made.
constexpr int kStagingAttempts = 4;

[[noreturn]] void NotWritable(const std::string& folder, int error_number) {
  throw office::Error(
      office::err::kFolderNotWritable,
      "The folder " + folder + " cannot be written: " + std::strerror(error_number) + ".");
}

// The folder at `path`, opened without following a link and locked without waiting; -1 when it
// cannot be opened or another holds it.
int LockFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Removes the staging folders of the folder that no living run holds: those of runs that were
// killed or stopped before they could remove their own, with the files they wrote. A link that
// bears such a name is no staging folder and is left alone, as is anything it leads to.
void RemoveStaleStaging(const std::string& folder) {
  std::vector<fs::path> stale;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().starts_with(kStagingPrefix)) continue;
    std::error_code status_error;
    if (!fs::is_directory(it->symlink_status(status_error))) continue;
    stale.push_back(it->path());
  }
  for (const fs::path& path : stale) {
    const int fd = LockFolder(path.string());
    if (fd < 0) continue;  // held by a run still going, or not ours to open
    std::error_code ignored;
    fs::remove_all(path, ignored);
    close(fd);
  }
}

// Keeps what stands at `target` (described by `status`) at `aside`, leaving it in place: a second
// name for it where the file system allows one, else a copy. 0, or why it could not be kept.
int KeepAside(const std::string& target, const std::string& aside, const fs::file_status& status) {
  if (fs::is_directory(status)) return EISDIR;
  // linkat without AT_SYMLINK_FOLLOW names a symbolic link itself, not what it leads to.
  if (linkat(AT_FDCWD, target.c_str(), AT_FDCWD, aside.c_str(), 0) == 0) return 0;
  std::error_code ec;
  if (fs::is_symlink(status)) {
    fs::copy_symlink(target, aside, ec);
  } else if (fs::is_regular_file(status)) {
    fs::copy_file(target, aside, ec);
  } else {
    return EPERM;
  }
  return ec ? ec.value() : 0;
}

}  // namespace

StagedFiles::~StagedFiles() {
  if (staging_.empty()) return;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
  if (held_ >= 0) close(held_);
}

void StagedFiles::MakeStaging() {
  RemoveStaleStaging(folder_);
  for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
    // Beside the targets, so that moving a file into place is a rename within one file system.
    std::string pattern = JoinPath(folder_, std::string(kStagingPrefix) + "XXXXXX");
    if (!mkdtemp(pattern.data())) NotWritable(folder_, errno);
    const int fd = LockFolder(pattern);
    struct stat st {};
    // Another run may have taken it for stale and removed it between its making and its lock.
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
      staging_ = pattern;
      held_ = fd;
      return;
    }
    if (fd >= 0) close(fd);
  }
  NotWritable(folder_, EBUSY);
}

std::string StagedFiles::PathOf(const std::string& name) {
  if (staging_.empty()) MakeStaging();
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
  left_in_place_.clear();
  const std::vector<std::string> written = Written();
  if (written.empty()) return;
  // What stands at the names goes aside here until every file has taken its place.
  std::string previous_folder = JoinPath(staging_, ".previous-XXXXXX");
  if (!mkdtemp(previous_folder.data())) NotWritable(folder_, errno);
  std::vector<Moved> moved;
  for (const std::string& name : written) {
    const std::string target = TargetOf(name);
    std::string previous;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    int failure = 0;
    if (fs::exists(status)) {
      previous = JoinPath(previous_folder, name);
      failure = KeepAside(target, previous, status);
    }
    if (failure == 0 && std::rename(JoinPath(staging_, name).c_str(), target.c_str()) != 0) {
      failure = errno;
    }
    if (failure == 0) {
      moved.push_back({name, previous});
      continue;
    }
    MoveBack(moved);
    std::string told = "The file " + target + " cannot be saved: " + std::strerror(failure) + ".";
    if (!left_in_place_.empty()) {
      told +=
          " These files of the same run took their places, and what stood there before "
          "could not be put back:";
      for (const std::string& kept : left_in_place_) told += " " + TargetOf(kept);
      told += ".";
    }
    throw office::Error(office::err::kFolderNotWritable, told);
  }
}

void StagedFiles::MoveBack(const std::vector<Moved>& moved) {
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    const std::string target = TargetOf(it->name);
    const bool back = it->previous.empty() ? unlink(target.c_str()) == 0
                                           : std::rename(it->previous.c_str(), target.c_str()) == 0;
    if (!back) left_in_place_.insert(left_in_place_.begin(), it->name);
  }
}

}  // namespace platform
