// A temporary folder that a test works in, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace corvane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The path of a name inside the folder.
  std::string File(std::string_view name) const;
  // Writes bytes exactly as given (no line-end translation) and returns the file's path.
  std::string WriteFile(std::string_view name, std::string_view bytes) const;
  // The whole file as bytes.
  static std::string ReadFile(const std::string& path);

 private:
  std::string path_;
};

}  // namespace corvane::testing
