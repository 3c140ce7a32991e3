#include "platform/paths.h"

#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::TempDir;

TEST(JoinPath, OneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(JoinPath("/home/t", "a.doc"), "/home/t/a.doc");
  EXPECT_EQ(JoinPath("/home/t/", "a.doc"), "/home/t/a.doc");
  EXPECT_EQ(JoinPath("/home/t\\", "a.doc"), "/home/t\\a.doc");
  EXPECT_EQ(JoinPath("", "a.doc"), "a.doc");
}

TEST(NormalizeWindowsPath, BackslashesAreSeparatorsAndRunsCollapse) {
  EXPECT_EQ(NormalizeWindowsPath("C:\\\\Bank\\\\FIN.xls"), "C:/Bank/FIN.xls");
  EXPECT_EQ(NormalizeWindowsPath("/home/t/tb\\FIN\\FIN.xls"), "/home/t/tb/FIN/FIN.xls");
  EXPECT_EQ(NormalizeWindowsPath("/home//t\\/x.doc"), "/home/t/x.doc");
  EXPECT_EQ(NormalizeWindowsPath("\\\\server\\share\\\\a.xls"), "//server/share/a.xls");
  EXPECT_EQ(NormalizeWindowsPath("///a"), "//a");
  EXPECT_EQ(NormalizeWindowsPath("plain.xls"), "plain.xls");
}

TEST(AbsolutePath, AgainstTheCurrentFolderAndLexicallyNormal) {
  TempDir dir;
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(AbsolutePath("a/./b/../c.xls"), here + "/a/c.xls");
  EXPECT_EQ(AbsolutePath("/x//y/../z.xls"), "/x/z.xls");
  EXPECT_EQ(AbsolutePath("no such file.xls"), here + "/no such file.xls");
  // A current folder that is gone leaves a relative path relative, but still normal.
  std::filesystem::create_directory(dir.File("gone"));
  std::filesystem::current_path(dir.File("gone"));
  std::filesystem::remove(dir.File("gone"));
  EXPECT_EQ(AbsolutePath("a/../b.xls"), "b.xls");
  std::filesystem::current_path(saved);
}

TEST(TextBeforeNul, EndsAtTheFirstNul) {
  EXPECT_EQ(TextBeforeNul(std::string_view("/home/t\0\0\0\0", 11)), "/home/t");
  EXPECT_EQ(TextBeforeNul("/home/t"), "/home/t");
}

TEST(DocumentsFolder, XdgSettingElseHomeDocuments) {
  TempDir home;
  setenv("HOME", home.Path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DocumentsFolder(), home.Path() + "/Documents");

  home.WriteFile(".config/user-dirs.dirs",
                 "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(DocumentsFolder(), home.Path() + "/Dokumente");
  EXPECT_EQ(DataFolder(), home.Path() + "/Dokumente/Corvane");

  home.WriteFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
  EXPECT_EQ(DocumentsFolder(), home.Path() + "/Documents");

  TempDir config;
  config.WriteFile("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  EXPECT_EQ(DocumentsFolder(), "/srv/docs");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace platform
