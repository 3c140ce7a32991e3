#include "platform/paths.h"

#include <stdlib.h>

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
