#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Why a file of this status is not read, or kNone.
RegularFile::Refusal RefusalOf(const struct stat& st, std::size_t max_bytes) {
  if (!S_ISREG(st.st_mode)) return RegularFile::Refusal::kNotAFile;
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return RegularFile::Refusal::kTooLarge;
  return RegularFile::Refusal::kNone;
}

}  // namespace

RegularFile ReadRegularFile(const std::string& path, std::size_t max_bytes) {
  using Refusal = RegularFile::Refusal;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    return {errno == EACCES ? Refusal::kUnreadable : Refusal::kMissing, {}};
  if (const Refusal refusal = RefusalOf(st, max_bytes); refusal != Refusal::kNone)
    return {refusal, {}};
  // Without waiting: the path may have been replaced by a FIFO since it was looked at.
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) return {Refusal::kUnreadable, {}};
  if (fstat(fd.Get(), &st) != 0) return {Refusal::kUnreadable, {}};
  if (const Refusal refusal = RefusalOf(st, max_bytes); refusal != Refusal::kNone)
    return {refusal, {}};
  RegularFile file;
  // A byte more than the file holds, so that its end is seen without growing the buffer.
  file.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  while (true) {
    if (got == file.bytes.size()) {
      // The file grew while it was read: reads stop one byte past the limit.
      if (got > max_bytes) return {Refusal::kTooLarge, {}};
      file.bytes.resize(std::min(max_bytes + 1, 2 * got));
    }
    const ssize_t n = read(fd.Get(), file.bytes.data() + got, file.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {Refusal::kUnreadable, {}};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  file.bytes.resize(got);
  return file;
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

AtomicFile::AtomicFile(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability) {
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
  if (durability_ == Durability::kSynced && fsync(fd) != 0) {
    const int e = errno;
    close(fd);
    Fail(e);
  }
  if (close(fd) != 0) Fail(errno);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, Durability durability) {
  AtomicFile file(path, durability);
  file.Write(bytes);
  file.Commit();
}

}  // namespace platform
