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

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  const fs::path target(path_);
  folder_ = (target.has_parent_path() ? target.parent_path() : fs::path(".")).string();
  // A fresh random name beside the target, created exclusively, so that saves running at once
  // never share a temporary file.
  std::random_device random;
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    const auto suffix = (static_cast<unsigned long long>(random()) << 32) ^ random();
    temp_ = (fs::path(folder_) /
             (".~" + target.filename().string() + "." + std::to_string(suffix) + ".tmp"))
                .string();
    fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int e = errno;
    temp_.clear();  // not ours: another save may be writing it
    Fail(e);
  }
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

void AtomicFile::Fail(int error_number) {
  throw office::Error(office::err::kFolderNotWritable,
                      "The file " + path_ + " cannot be saved: " + std::strerror(error_number) +
                          " (" + folder_ + ").");
}

void AtomicFile::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void AtomicFile::Commit() {
  const int fd = fd_;
  fd_ = -1;
  if (fsync(fd) != 0) {
    const int e = errno;
    close(fd);
    Fail(e);
  }
  if (close(fd) != 0) Fail(errno);
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace platform
