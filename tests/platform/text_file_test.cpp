#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::TempDir;

TEST(ReadTextLines, AcceptsCrLfAndLfAndAMissingLastLineEnd) {
  TempDir dir;
  const std::vector<std::string> expected = {"one", "", "two", "three"};
  EXPECT_EQ(ReadTextLines(dir.WriteFile("crlf.txt", "one\r\n\r\ntwo\r\nthree\r\n")), expected);
  EXPECT_EQ(ReadTextLines(dir.WriteFile("lf.txt", "one\n\ntwo\nthree")), expected);
  EXPECT_EQ(ReadTextLines(dir.WriteFile("mixed.txt", "one\r\n\ntwo\nthree\r\n")), expected);
  EXPECT_TRUE(ReadTextLines(dir.WriteFile("empty.txt", "")).empty());
}

TEST(ReadTextLines, KeepsUtf8AndConvertsWindows1252Lines) {
  TempDir dir;
  // "café" in UTF-8, then "naïve – €5" in Windows-1252.
  const auto lines = ReadTextLines(dir.WriteFile("enc.txt",
                                                 "caf\xC3\xA9\r\nna\xEFve \x96 \x80"
                                                 "5\r\n"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "caf\xC3\xA9");
  EXPECT_EQ(lines[1],
            "na\xC3\xAFve \xE2\x80\x93 \xE2\x82\xAC"
            "5");
}

TEST(ReadTextLines, MissingFileIsErrorFileNotFound) {
  TempDir dir;
  try {
    ReadTextLines(dir.File("nope.txt"));
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kFileNotFound);
  }
}

TEST(WriteTextLines, EndsEveryLineWithCrLfAndKeepsBytes) {
  TempDir dir;
  const std::string path = dir.File("out.txt");
  WriteTextLines(path, {"TITLE/\\Caf\xC3\xA9", "", "tab\there"});
  EXPECT_EQ(TempDir::ReadFile(path), "TITLE/\\Caf\xC3\xA9\r\n\r\ntab\there\r\n");
  WriteTextLines(path, {"replaced"});
  EXPECT_EQ(TempDir::ReadFile(path), "replaced\r\n");
}

TEST(AppendTextLines, CreatesThenAppends) {
  TempDir dir;
  const std::string path = dir.File("log.txt");
  AppendTextLines(path, {"first"});
  AppendTextLines(path, {"second", "third"});
  EXPECT_EQ(TempDir::ReadFile(path), "first\r\nsecond\r\nthird\r\n");
}

TEST(TextFileWriter, FailureWhileWritingLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.WriteFile("keep.txt", "old\r\n");
  try {
    TextFileWriter writer(path, TextFileWriter::Mode::kOutput);
    writer.WriteLine("half");
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(TempDir::ReadFile(path), "old\r\n");
  {
    TextFileWriter writer(path, TextFileWriter::Mode::kOutput);
    writer.WriteLine("new");
  }
  EXPECT_EQ(TempDir::ReadFile(path), "new\r\n");
}

TEST(TextFileWriter, AFailedReplaceIsPermissionDeniedAndLeavesNoNewFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("taken.txt"));
  TextFileWriter writer(dir.File("taken.txt"), TextFileWriter::Mode::kOutput);
  writer.WriteLine("x");
  try {
    writer.Close();
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kPermissionDenied);
    EXPECT_EQ(e.Description(), "Permission denied: " + dir.File("taken.txt"));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(TextFileWriter, MissingFolderIsPathNotFound) {
  TempDir dir;
  try {
    WriteTextLines(dir.File("no/such/folder.txt"), {"x"});
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kPathNotFound);
  }
}

}  // namespace
}  // namespace platform
