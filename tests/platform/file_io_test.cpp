// Whole-file reading, and atomic saves that leave the old file and no temporary file behind when
// they fail.
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

// Every file under a folder, by relative path, with its bytes; folders show as "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    files[name] = entry.is_directory() ? "<folder>" : TempDir::ReadFile(entry.path().string());
  }
  return files;
}

// Lowers the file size limit for as long as it lives, so that a write fails halfway (EFBIG).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit small = before_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_{};
};

TEST(WriteFileAtomically, AFailedSaveLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    // Lays out the folder and returns the path to save to.
    std::function<std::string(const TempDir&)> prepare;
    rlim_t file_size_limit;  // 0: none
  };
  const Case cases[] = {
      {"the write fails halfway",
       [](const TempDir& dir) { return dir.WriteFile("exam.doc", "the old file"); }, 1000},
      {"the target is a folder that is not empty",
       [](const TempDir& dir) {
         dir.WriteFile("exam.doc/inside.txt", "kept");
         return dir.File("exam.doc");
       },
       0},
      {"the folder does not exist", [](const TempDir& dir) { return dir.File("no/exam.doc"); }, 0},
  };
  const std::string bytes(1200, 'x');
  for (const Case& c : cases) {
    TempDir dir;
    const std::string target = c.prepare(dir);
    const auto before = Snapshot(dir.Path());
    long number = 0;
    try {
      std::optional<FileSizeLimit> limit;
      if (c.file_size_limit) limit.emplace(c.file_size_limit);
      WriteFileAtomically(target, bytes);
    } catch (const office::Error& e) {
      number = e.Number();
      EXPECT_NE(e.Description().find(target), std::string::npos) << c.name;
    }
    EXPECT_EQ(number, office::err::kFolderNotWritable) << c.name;
    EXPECT_EQ(Snapshot(dir.Path()), before) << c.name << ": a file changed or one was left";
  }
}

TEST(WriteFileAtomically, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
  for (const Durability durability : {Durability::kSynced, Durability::kUnsynced}) {
    TempDir dir;
    const std::string target = dir.WriteFile("exam.doc", "the old file, longer than the new");
    const std::string bytes("new\0bytes\r\n", 11);
    WriteFileAtomically(target, bytes, durability);
    const std::map<std::string, std::string> expected = {{"exam.doc", bytes}};
    EXPECT_EQ(Snapshot(dir.Path()), expected) << static_cast<int>(durability);
    EXPECT_EQ(ReadWholeFile(target), bytes);
  }
}

// The permission bits of a file.
fs::perms Mode(const std::string& path) {
  return fs::status(path).permissions();
}

TEST(WriteFileAtomically, RespectsTheFileAlreadyThere) {
  struct Case {
    const char* name;
    // Lays out the folder and returns the path to save to.
    std::function<std::string(const TempDir&)> prepare;
    // Checks the folder after a save that succeeded, or, with `refused`, one that was refused.
    std::function<void(const TempDir&)> check;
    bool refused = false;
  };
  const std::string bytes = "new grades";
  const Case cases[] = {
      {"a private file stays private",
       [](const TempDir& dir) {
         const std::string path = dir.WriteFile("grades.xls", "old");
         fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
         return path;
       },
       [&](const TempDir& dir) {
         EXPECT_EQ(Mode(dir.File("grades.xls")), fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a file the group may read stays so",
       [](const TempDir& dir) {
         const std::string path = dir.WriteFile("grades.xls", "old");
         fs::permissions(path,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         return path;
       },
       [&](const TempDir& dir) {
         EXPECT_EQ(Mode(dir.File("grades.xls")),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       }},
      {"a read-only file is not replaced",
       [](const TempDir& dir) {
         const std::string path = dir.WriteFile("grades.xls", "old");
         fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
         return path;
       },
       [](const TempDir& dir) { EXPECT_EQ(TempDir::ReadFile(dir.File("grades.xls")), "old"); },
       true},
      {"a symbolic link saves into the file it leads to, through a second link",
       [](const TempDir& dir) {
         dir.WriteFile("real/grades.xls", "old");
         fs::create_symlink("real/grades.xls", dir.File("middle.xls"));
         fs::create_symlink(dir.File("middle.xls"), dir.File("link.xls"));
         return dir.File("link.xls");
       },
       [&](const TempDir& dir) {
         EXPECT_TRUE(fs::is_symlink(dir.File("link.xls")));
         EXPECT_TRUE(fs::is_symlink(dir.File("middle.xls")));
         EXPECT_EQ(TempDir::ReadFile(dir.File("real/grades.xls")), bytes);
       }},
      {"a link to no file yet makes that file",
       [](const TempDir& dir) {
         fs::create_directory(dir.File("real"));
         fs::create_symlink("real/new.xls", dir.File("link.xls"));
         return dir.File("link.xls");
       },
       [&](const TempDir& dir) {
         EXPECT_TRUE(fs::is_symlink(dir.File("link.xls")));
         EXPECT_EQ(TempDir::ReadFile(dir.File("real/new.xls")), bytes);
       }},
      {"a loop of links is refused",
       [](const TempDir& dir) {
         fs::create_symlink("b.xls", dir.File("a.xls"));
         fs::create_symlink("a.xls", dir.File("b.xls"));
         return dir.File("a.xls");
       },
       [](const TempDir& dir) { EXPECT_TRUE(fs::is_symlink(dir.File("a.xls"))); }, true},
      {"a name of 240 bytes leaves room for the temporary file",
       [](const TempDir& dir) { return dir.WriteFile(std::string(236, 'g') + ".xls", "old"); },
       [&](const TempDir& dir) {
         EXPECT_EQ(TempDir::ReadFile(dir.File(std::string(236, 'g') + ".xls")), bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = c.prepare(dir);
    long number = 0;
    try {
      WriteFileAtomically(target, bytes);
    } catch (const office::Error& e) {
      number = e.Number();
      EXPECT_NE(e.Description().find(target), std::string::npos) << e.Description();
    }
    EXPECT_EQ(number, c.refused ? office::err::kFolderNotWritable : 0);
    c.check(dir);
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".~")) << "temporary file left";
  }
}

TEST(AtomicFile, TheTargetChangesOnlyWhenCommitted) {
  TempDir dir;
  const std::string path = dir.WriteFile("list.txt", "old");
  {
    AtomicFile file(path);
    file.Write("half");
  }
  const std::map<std::string, std::string> untouched = {{"list.txt", "old"}};
  EXPECT_EQ(Snapshot(dir.Path()), untouched) << "a dropped file leaves the old one alone";
  AtomicFile file(path);
  file.Write("one ");
  file.Write("two");
  EXPECT_EQ(TempDir::ReadFile(path), "old");
  file.Commit();
  const std::map<std::string, std::string> committed = {{"list.txt", "one two"}};
  EXPECT_EQ(Snapshot(dir.Path()), committed);
}

TEST(ReadWholeFile, AMissingFileIsPermissionDeniedNamingIt) {
  TempDir dir;
  try {
    ReadWholeFile(dir.File("missing.txt"));
    FAIL() << "read a missing file";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kPermissionDenied);
    EXPECT_NE(e.Description().find("missing.txt"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform
