#include "platform/file_io.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::TempDir;

std::size_t EntriesIn(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
  TempDir dir;
  const std::string path = dir.WriteFile("book.xlsx", "old");
  WriteFileAtomically(path, std::string("new\0bytes", 9));
  EXPECT_EQ(TempDir::ReadFile(path), std::string("new\0bytes", 9));
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(WriteFileAtomically, FailureIsFolderNotWritableAndLeavesNoNewFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("taken"));
  try {
    WriteFileAtomically(dir.File("taken"), "bytes");  // a folder cannot be replaced by a file
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kFolderNotWritable);
    EXPECT_EQ(e.Description().rfind("The file " + dir.File("taken") + " cannot be saved: ", 0), 0u)
        << e.Description();
  }
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  try {
    WriteFileAtomically(dir.File("no/such/folder.xlsx"), "bytes");
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kFolderNotWritable);
  }
}

TEST(AtomicFile, TheTargetChangesOnlyWhenCommitted) {
  TempDir dir;
  const std::string path = dir.WriteFile("list.txt", "old");
  {
    AtomicFile file(path);
    file.Write("half");
  }
  EXPECT_EQ(TempDir::ReadFile(path), "old");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  AtomicFile file(path);
  file.Write("one ");
  file.Write("two");
  EXPECT_EQ(TempDir::ReadFile(path), "old");
  file.Commit();
  EXPECT_EQ(TempDir::ReadFile(path), "one two");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace
}  // namespace platform
