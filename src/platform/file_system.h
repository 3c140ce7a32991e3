// The file-system object: the members of the scripting runtime's FileSystemObject that the
// program uses, over std::filesystem. Paths are UTF-8 strings.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using FileTime = std::chrono::system_clock::time_point;

// What GetFile reports of one file.
struct FileInfo {
  std::string path;  // as given
  std::string name;  // the last path component
  std::uintmax_t size = 0;
  FileTime date_created;  // the birth time where the file system keeps one, else the change time
  FileTime date_last_modified;
  FileTime date_last_accessed;
};

class FileSystemObject {
 public:
  // True when a regular file (not a folder) exists at the path.
  bool FileExists(const std::string& path) const;
  bool FolderExists(const std::string& path) const;

  // Throws office::Error 53 when the file does not exist.
  FileInfo GetFile(const std::string& path) const;

  // The regular files of a folder (names only, sorted). Throws office::Error 76 when the folder
  // does not exist.
  std::vector<std::string> FolderFileNames(const std::string& folder) const;

  // Copies a file. Throws office::Error 53 when the source is missing, 58 when the target exists
  // and overwrite is false, 76 when the target's folder is missing, 70 when it cannot be written.
  void CopyFile(const std::string& source, const std::string& target, bool overwrite = true) const;

  // Throws office::Error 53 when the file does not exist, 70 when it cannot be deleted.
  void DeleteFile(const std::string& path) const;
};

}  // namespace platform
