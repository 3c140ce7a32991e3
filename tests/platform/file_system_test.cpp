#include "platform/file_system.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;

TEST(FileSystemObject, ExistsGetFileAndListing) {
  TempDir dir;
  FileSystemObject fso;
  dir.WriteFile("b.doc", "12345");
  dir.WriteFile("a.xls", "");
  dir.WriteFile("sub/c.txt", "");
  EXPECT_TRUE(fso.FileExists(dir.File("b.doc")));
  EXPECT_FALSE(fso.FileExists(dir.File("sub")));  // a folder is not a file
  EXPECT_TRUE(fso.FolderExists(dir.File("sub")));
  const FileInfo info = fso.GetFile(dir.File("b.doc"));
  EXPECT_EQ(info.name, "b.doc");
  EXPECT_EQ(info.size, 5u);
  EXPECT_LE(info.date_created, info.date_last_modified + std::chrono::seconds(1));
  EXPECT_EQ(fso.FolderFileNames(dir.Path()), (std::vector<std::string>{"a.xls", "b.doc"}));
}

TEST(FileSystemObject, FailuresCarryTheirNumbers) {
  TempDir dir;
  FileSystemObject fso;
  const std::string src = dir.WriteFile("src.txt", "new");
  const std::string dst = dir.WriteFile("dst.txt", "old");
  EXPECT_EQ(ErrorNumberOf([&] { fso.GetFile(dir.File("none")); }), office::err::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.DeleteFile(dir.File("none")); }), office::err::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.CopyFile(dir.File("none"), dst); }),
            office::err::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.CopyFile(src, dst, false); }), office::err::kFileAlreadyExists);
  EXPECT_EQ(TempDir::ReadFile(dst), "old");
  EXPECT_EQ(ErrorNumberOf([&] { fso.CopyFile(src, dir.File("x/y.txt")); }),
            office::err::kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fso.FolderFileNames(dir.File("x")); }), office::err::kPathNotFound);
}

TEST(FileSystemObject, CopyOverwritesAndDeleteRemoves) {
  TempDir dir;
  FileSystemObject fso;
  const std::string src = dir.WriteFile("src.txt", "new");
  const std::string dst = dir.WriteFile("dst.txt", "old");
  fso.CopyFile(src, dst);
  EXPECT_EQ(TempDir::ReadFile(dst), "new");
  fso.DeleteFile(dst);
  EXPECT_FALSE(fso.FileExists(dst));
}

}  // namespace
}  // namespace platform
