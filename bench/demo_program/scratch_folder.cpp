// A folder under /tmp that a benchmark works in, removed with all it holds when the benchmark ends.
#include "scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace bench_demo {

ScratchFolder::ScratchFolder(const std::string& name) {
  const std::string pattern = "/tmp/" + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  path_ = mkdtemp(buffer.data());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bench_demo
