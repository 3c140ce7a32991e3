/*
 * Checks which files in a folder EarlierRunFiles counts as left by an earlier run for a master
 * name, and that RemoveEarlierRunFiles deletes just those.
 */
#include "generator/earlier_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace generator {
namespace {

using corvane::testing::TempDir;

TEST(EarlierRun, FilesAreTheMasterTheVersionsAndTheirWebCopiesOfThatNameOnly) {
  TempDir dir;
  // Near misses sit beside the real files: padded or non-numeric versions, a docx, other case, a
  // longer stem, and webCT and QList copies.
  for (const char* name :
       {"exam1.doc", "exam1.htm", "exam1_Ver1.doc", "exam1_Ver12.htm", "exam1_Ver3.doc",
        "exam1_Ver01.doc", "exam1_Ver.doc", "exam1_VerA.doc", "exam1_Ver2.docx", "exam10.doc",
        "exam1_webCT.doc", "exam1_QList.html", "Report.txt", "Exam1_Ver2.doc"}) {
    dir.WriteFile(name, "x");
  }
  // A directory with a version's name is left out.
  std::filesystem::create_directories(dir.File("exam1_Ver4.doc"));
  const std::vector<std::string> expected = {"exam1.doc", "exam1.htm", "exam1_Ver1.doc",
                                             "exam1_Ver12.htm", "exam1_Ver3.doc"};
  EXPECT_EQ(EarlierRunFiles(dir.Path(), "exam1.doc"), expected);
  // A folder that does not exist yields an empty list.
  EXPECT_TRUE(EarlierRunFiles(dir.File("gone"), "exam1.doc").empty());

  RemoveEarlierRunFiles(dir.Path(), expected);
  EXPECT_TRUE(EarlierRunFiles(dir.Path(), "exam1.doc").empty());
  // Near misses outlive the removal.
  EXPECT_TRUE(std::filesystem::exists(dir.File("exam1_Ver01.doc")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("exam1_webCT.doc")));
}

}  // namespace
}  // namespace generator
