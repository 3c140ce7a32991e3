// Whole-file reading and the save that writes a new file and renames it into place, so that a
// failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a file. Throws office::Error(kPermissionDenied) when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// What reading a file to open it gave: its bytes, or why it was not read.
struct RegularFile {
  enum class Refusal {
    kNone,
    kMissing,     // nothing is there (or the path cannot be followed)
    kNotAFile,    // something other than a regular file (a folder, a FIFO, a device)
    kTooLarge,    // more than the bytes allowed
    kUnreadable,  // it cannot be opened or read
  };
  Refusal refusal = Refusal::kNone;
  std::string bytes;  // empty unless the file was read
};

// The bytes of a regular file of at most max_bytes, read through one descriptor once the path is
// known to lead to such a file: what is no regular file is refused without being opened or read
// (a FIFO is never waited on), one larger than max_bytes before a byte is read, and one that
// grows past max_bytes while it is read as soon as it does. Throws only std::bad_alloc.
RegularFile ReadRegularFile(const std::string& path, std::size_t max_bytes);

// A save in progress: a new file beside the target, created exclusively under a short fresh name,
// that replaces the target only when committed. Every save of the program goes through it. A path
// that is a symbolic link saves into the file the link leads to, and the link stays; a file that is
// replaced keeps its permissions (and its owners, as far as the system lets us give them).
// Whether a save waits until the new file is on the disk before it renames it into place. A file
// that the same run saves again later may skip the wait: the later save is the one that must last.
enum class Durability { kSynced, kUnsynced };

class AtomicFile {
 public:
  // Creates the new file. Throws office::Error(kFolderNotWritable, 5156) when it cannot, and when
  // the target is a read-only file (no write permission for anybody, or not for us).
  explicit AtomicFile(std::string path, Durability durability = Durability::kSynced);
  // Removes the new file unless it was committed; the target is then as it was.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends the bytes. Throws office::Error(kFolderNotWritable) when they cannot be written.
  void Write(std::string_view bytes);
  // Flushes the new file to disk (unless unsynced) and renames it over the target. Throws
  // office::Error(kFolderNotWritable) when that fails; the target is then untouched.
  void Commit();

 private:
  [[noreturn]] void Fail(int error_number);

  std::string path_;    // the target as given, named in messages
  std::string target_;  // the file the path leads to, through symbolic links
  std::string folder_;  // the target's folder, named in messages
  std::string temp_;    // the new file
  Durability durability_;
  int fd_ = -1;
  bool committed_ = false;
};

// Writes the bytes to a new file next to the target and renames it into place (an AtomicFile).
// Throws office::Error(kFolderNotWritable, 5156) when that fails; the old file is then untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         Durability durability = Durability::kSynced);

}  // namespace platform
