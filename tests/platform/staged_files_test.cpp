// A run's files made aside: the folder changes only when the run commits, and then only at the
// names the run wrote.
#include "platform/staged_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StagedFilesTest, NothingChangesUntilCommitAndAnUncommittedRunLeavesNoTrace) {
  TempDir dir;
  dir.WriteFile("page.htm", "earlier run");
  {
    StagedFiles files(dir.Path());
    WriteFileAtomically(files.PathOf("page.htm"), "half made");
    EXPECT_EQ(TempDir::ReadFile(dir.File("page.htm")), "earlier run");
  }
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"page.htm"});
  EXPECT_EQ(TempDir::ReadFile(dir.File("page.htm")), "earlier run");
}

TEST(StagedFilesTest, CommitMovesOnlyTheWrittenFilesIntoPlace) {
  TempDir dir;
  dir.WriteFile("page.htm", "earlier run");
  dir.WriteFile("roster.xls", "roster");
  {
    StagedFiles files(dir.Path());
    WriteFileAtomically(files.PathOf("page.htm"), "new page");
    WriteFileAtomically(files.PathOf("page.xls"), "new book");
    files.PathOf("roster.xls");  // asked for, never written
    EXPECT_EQ(files.Written(), (std::vector<std::string>{"page.htm", "page.xls"}));
    files.Commit();
  }
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"page.htm", "page.xls", "roster.xls"}));
  EXPECT_EQ(TempDir::ReadFile(dir.File("page.htm")), "new page");
  EXPECT_EQ(TempDir::ReadFile(dir.File("page.xls")), "new book");
  EXPECT_EQ(TempDir::ReadFile(dir.File("roster.xls")), "roster");
}

// A link at the name is replaced itself: the file it leads to, inside the folder or out of it,
// is never written.
TEST(StagedFilesTest, CommitReplacesALinkNotWhereItLeads) {
  TempDir dir;
  const std::string outside = dir.File("outside");
  fs::create_directory(outside);
  const std::string grades = dir.File("grades");
  fs::create_directory(grades);
  fs::create_symlink(outside + "/escaped.htm", grades + "/dangling.htm");
  std::ofstream(outside + "/kept.htm") << "kept";
  fs::create_symlink(outside + "/kept.htm", grades + "/linked.htm");
  {
    StagedFiles files(grades);
    WriteFileAtomically(files.PathOf("dangling.htm"), "page one");
    WriteFileAtomically(files.PathOf("linked.htm"), "page two");
    files.Commit();
  }
  EXPECT_FALSE(fs::exists(outside + "/escaped.htm"));
  EXPECT_EQ(TempDir::ReadFile(outside + "/kept.htm"), "kept");
  EXPECT_FALSE(fs::is_symlink(grades + "/dangling.htm"));
  EXPECT_EQ(TempDir::ReadFile(grades + "/dangling.htm"), "page one");
  EXPECT_EQ(TempDir::ReadFile(grades + "/linked.htm"), "page two");
}

TEST(StagedFilesTest, AFolderThatCannotBeWrittenIsToldAtTheFirstPath) {
  TempDir dir;
  StagedFiles files(dir.File("missing"));
  EXPECT_THROW(files.PathOf("page.htm"), office::Error);
}

}  // namespace
}  // namespace platform
