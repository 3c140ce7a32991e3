// Paths that an engine must refuse to open before it reads a byte of them, for tests of the
// engines' open calls: what is no regular file (a FIFO that no program writes, a device that
// never ends, a folder), and a file far larger than any document or workbook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace corvane::testing {

struct HostilePath {
  std::string name;  // what the path leads to, for messages
  std::string path;
  bool too_large = false;  // a regular file, refused for its size; else no regular file
};

// Lays the paths out in the folder, each named with the extension (".docx", ".xlsx") where it is
// a name of the folder's own. The large file is sparse: it takes no room on the disk.
std::vector<HostilePath> LayHostilePaths(const TempDir& dir, const std::string& extension);

}  // namespace corvane::testing
