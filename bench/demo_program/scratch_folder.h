// A folder under /tmp that a benchmark works in, removed with all it holds when the benchmark ends.
#pragma once

#include <string>

namespace bench_demo {

class ScratchFolder {
 public:
  // The folder "/tmp/<name>.XXXXXX", made with a unique ending.
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench_demo
