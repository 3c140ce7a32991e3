#include "support/hostile_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace corvane::testing {

std::vector<HostilePath> LayHostilePaths(const TempDir& dir, const std::string& extension) {
  namespace fs = std::filesystem;
  const std::string fifo = dir.File("fifo" + extension);
  if (mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  const std::string linked = dir.File("linked" + extension);
  fs::create_symlink(fifo, linked);
  const std::string folder = dir.File("folder" + extension);
  fs::create_directory(folder);
  const std::string zeros = dir.WriteFile("zeros" + extension, "PK\x03\x04");
  fs::resize_file(zeros, std::uintmax_t{500} << 20);
  return {{"a FIFO", fifo, false},
          {"a link to a FIFO", linked, false},
          {"a device", "/dev/zero", false},
          {"a folder", folder, false},
          {"a package of 500 MB of zeros", zeros, true}};
}

}  // namespace corvane::testing
