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

// A file that cannot take its place (a folder stands at its name) leaves every name as it was:
// the files moved before it are moved back, whether a file, a link or nothing stood there.
TEST(StagedFilesTest, CommitMovesAllTheFilesOrNone) {
  TempDir dir;
  const std::string outside = dir.File("outside");
  fs::create_directory(outside);
  std::ofstream(outside + "/kept.htm") << "kept";
  const std::string grades = dir.File("grades");
  fs::create_directory(grades);
  std::ofstream(grades + "/page.xls") << "earlier run";
  fs::create_symlink(outside + "/kept.htm", grades + "/linked.htm");
  fs::create_directory(grades + "/page.htm");
  const std::vector<std::string> before = Names(grades);
  {
    StagedFiles files(grades);
    for (const char* name : {"page.xls", "new.csv", "linked.htm", "page.htm"})
      WriteFileAtomically(files.PathOf(name), std::string("this run's ") + name);
    EXPECT_THROW(files.Commit(), office::Error);
    EXPECT_TRUE(files.LeftInPlace().empty());
    EXPECT_EQ(TempDir::ReadFile(grades + "/page.xls"), "earlier run");
    EXPECT_FALSE(fs::exists(fs::symlink_status(grades + "/new.csv")));
    EXPECT_EQ(fs::read_symlink(grades + "/linked.htm"), outside + "/kept.htm");
    EXPECT_TRUE(fs::is_directory(grades + "/page.htm"));
  }
  EXPECT_EQ(Names(grades), before) << "nothing of the run is left behind";
  EXPECT_EQ(TempDir::ReadFile(outside + "/kept.htm"), "kept");
}

// The staging folder of a run that ended without removing it (a run killed half-way) goes with
// whatever it holds when the next run stages files in the folder; that of a run still going stays,
// and a link that bears such a name is no staging folder: neither it nor what it leads to goes.
TEST(StagedFilesTest, TheNextRunRemovesStaleStagingFoldersOnly) {
  TempDir dir;
  const std::string grades = dir.File("grades");
  fs::create_directory(grades);
  fs::create_directory(grades + "/.corvane-run-Ab12Cd");
  std::ofstream(grades + "/.corvane-run-Ab12Cd/page.xls") << "names and numbers";
  const std::string outside = dir.File("outside");
  fs::create_directory(outside);
  std::ofstream(outside + "/mine.xls") << "mine";
  fs::create_directory_symlink(outside, grades + "/.corvane-run-linked");
  std::ofstream(grades + "/roster.xls") << "roster";

  StagedFiles going(grades);
  const std::string going_file = going.PathOf("standings.htm");
  WriteFileAtomically(going_file, "half made");
  {
    StagedFiles next(grades);
    WriteFileAtomically(next.PathOf("page.htm"), "page");
    EXPECT_FALSE(fs::exists(grades + "/.corvane-run-Ab12Cd"));
    EXPECT_EQ(TempDir::ReadFile(going_file), "half made");
    EXPECT_TRUE(fs::is_symlink(grades + "/.corvane-run-linked"));
    EXPECT_EQ(TempDir::ReadFile(outside + "/mine.xls"), "mine");
    next.Commit();
  }
  EXPECT_EQ(TempDir::ReadFile(grades + "/page.htm"), "page");
  EXPECT_EQ(TempDir::ReadFile(grades + "/roster.xls"), "roster");
}

TEST(StagedFilesTest, AFolderThatCannotBeWrittenIsToldAtTheFirstPath) {
  TempDir dir;
  StagedFiles files(dir.File("missing"));
  EXPECT_THROW(files.PathOf("page.htm"), office::Error);
}

}  // namespace
}  // namespace platform
