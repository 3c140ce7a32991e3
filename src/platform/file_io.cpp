#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/error.h"

namespace platform {
namespace fs = std::filesystem;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw office::Error(office::err::kPermissionDenied,
                        "Permission denied: the file " + path + " cannot be read.");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A fresh random name beside the target, created exclusively, so that saves running at once
  // never share a temporary file.
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    const auto suffix = (static_cast<unsigned long long>(random()) << 32) ^ random();
    temp = (folder / (".~" + target.filename().string() + "." + std::to_string(suffix) + ".tmp"))
               .string();
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  auto fail = [&](const std::string& why) {
    unlink(temp.c_str());
    throw office::Error(office::err::kFolderNotWritable, "The file " + path + " cannot be saved: " +
                                                             why + " (" + folder.string() + ").");
  };
  if (fd < 0) {
    const int e = errno;
    throw office::Error(office::err::kFolderNotWritable,
                        "The file " + path + " cannot be saved: " + std::strerror(e) + " (" +
                            folder.string() + ").");
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      close(fd);
      fail(std::strerror(e));
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) fail(std::strerror(errno));
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail(std::strerror(errno));
}
}  // namespace platform
