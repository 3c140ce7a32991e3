#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "platform/error.h"
#include "platform/utf8.h"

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

namespace {

// The file a path leads to: through every symbolic link (relative ones from the link's folder),
// whether that file exists or not. Nullopt for a loop of links.
std::optional<fs::path> FollowLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) return path;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return std::nullopt;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  const std::optional<fs::path> followed = FollowLinks(path_);
  const fs::path target = followed.value_or(fs::path(path_));
  target_ = target.string();
  folder_ = (target.has_parent_path() ? target.parent_path() : fs::path(".")).string();
  if (!followed) Fail(ELOOP);
  // A file already there keeps its permissions and owners; one that is read-only (to everybody,
  // or to us) is not replaced, as the office programs refuse to.
  struct stat old {};
  const bool replaces = stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replaces && ((old.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0)) {
    throw office::Error(
        office::err::kFolderNotWritable,
        "The file " + path_ + " is read-only and cannot be replaced. Save it under another name.");
  }
  // A short fresh name beside the target, created exclusively, so that saves running at once never
  // share a temporary file and a name near the file system's limit still leaves room for it. A
  // file that replaces another starts private and takes the other's permissions below.
  std::random_device random;
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
    temp_ = (fs::path(folder_) / (".~" + std::string(Utf8Prefix(target.filename().string(), 24)) +
                                  "." + suffix + ".tmp"))
                .string();
    fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int e = errno;
    temp_.clear();  // not ours: another save may be writing it
    Fail(e);
  }
  if (replaces) {
    // Owners first: changing them may clear set-id bits that the mode then puts back. Only the
    // superuser may give a file away, so the group alone is the fallback. Where the file system
    // keeps neither (a FAT stick), the new file stays ours and private.
    const bool owned = fchown(fd_, old.st_uid, old.st_gid) == 0 ||
                       fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
    const bool moded = fchmod(fd_, old.st_mode & 07777) == 0;
    (void)owned, (void)moded;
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
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace platform
