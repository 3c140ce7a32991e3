/*
 * Reads a whole file as bytes, and saves one by writing a temporary file in the target's folder
 * and renaming it over the target. Renaming this way means the path holds either the old content
 * or the new. Every save failure becomes office::Error kFolderNotWritable.
 */
#include "office/common/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "office/common/error.h"

namespace office {
namespace fs = std::filesystem;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file fails to open as well, and it gets this same error.
  if (!in)
    throw Error(err::kPermissionDenied, "Permission denied: the file " + path + " cannot be read.");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Temporary names need only differ between saves running at once; the pid and a counter do it.
  static std::atomic<unsigned> counter{0};
  const fs::path target(path);
  // A bare file name puts the temporary file in the current directory. This keeps it in the same
  // folder as the target, so rename can replace the target.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // For example, "bank.doc" in process 1234 on its first save gives ".~bank.doc.1234.0.tmp".
  const std::string temp =
      (folder / (".~" + target.filename().string() + "." + std::to_string(getpid()) + "." +
                 std::to_string(counter++) + ".tmp"))
          .string();
  // Removes the temporary file before throwing, so a failed save leaves none behind.
  auto fail = [&](const std::string& why) {
    unlink(temp.c_str());
    throw Error(err::kFolderNotWritable,
                "The file " + path + " cannot be saved: " + why + " (" + folder.string() + ").");
  };
  // O_EXCL refuses an existing file of that name rather than writing into it.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    // No temporary file exists yet, so this throws directly instead of through `fail`.
    const int e = errno;
    throw Error(err::kFolderNotWritable, "The file " + path + " cannot be saved: " +
                                             std::strerror(e) + " (" + folder.string() + ").");
  }
  std::size_t done = 0;
  // write may store fewer bytes than asked, so the loop continues from `done`, and an interrupted
  // call is retried.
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
  // The data is flushed to disk before the rename makes the new content visible under the target's
  // name.
  if (fsync(fd) != 0 || close(fd) != 0) fail(std::strerror(errno));
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail(std::strerror(errno));
}
}  // namespace office
