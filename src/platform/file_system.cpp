#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/error.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

FileTime ToTimePoint(const struct statx_timestamp& t) {
  return FileTime(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

[[noreturn]] void ThrowFileNotFound(const std::string& path) {
  throw office::Error(office::err::kFileNotFound, "File not found: " + path);
}

}  // namespace

bool FileSystemObject::FileExists(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileSystemObject::FolderExists(const std::string& path) const {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

FileInfo FileSystemObject::GetFile(const std::string& path) const {
  struct statx st {};
  if (!FileExists(path) ||
      statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    ThrowFileNotFound(path);
  }
  FileInfo info;
  info.path = path;
  info.name = fs::path(path).filename().string();
  info.size = st.stx_size;
  info.date_created = ToTimePoint((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
  info.date_last_modified = ToTimePoint(st.stx_mtime);
  info.date_last_accessed = ToTimePoint(st.stx_atime);
  return info;
}

std::vector<std::string> FileSystemObject::FolderFileNames(const std::string& folder) const {
  if (!FolderExists(folder)) {
    throw office::Error(office::err::kPathNotFound, "Path not found: " + folder);
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code type_ec;
    if (entry.is_regular_file(type_ec)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void FileSystemObject::CopyFile(const std::string& source, const std::string& target,
                                bool overwrite) const {
  if (!FileExists(source)) ThrowFileNotFound(source);
  const fs::path to(target);
  if (to.has_parent_path() && !FolderExists(to.parent_path().string())) {
    throw office::Error(office::err::kPathNotFound, "Path not found: " + target);
  }
  if (!overwrite && fs::exists(to)) {
    throw office::Error(office::err::kFileAlreadyExists, "File already exists: " + target);
  }
  std::error_code ec;
  fs::copy_file(source, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw office::Error(office::err::kPermissionDenied, "Permission denied: " + target);
}

void FileSystemObject::DeleteFile(const std::string& path) const {
  if (!FileExists(path)) ThrowFileNotFound(path);
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) throw office::Error(office::err::kPermissionDenied, "Permission denied: " + path);
}

}  // namespace platform
