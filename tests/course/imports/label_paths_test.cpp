// A lab label of the course settings file becomes part of the lab, extra-credit and courier
// workbooks' names: one that would lead out of the grades folder stops every operation that builds
// such a name, with a message naming it, before anything is opened; and a link at a lab
// workbook's name gets the replace question.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "course/exams/label_files/courier_files.h"
#include "course/exams/label_files/lab_files.h"
#include "course/imports/buyback_import.h"
#include "course/imports/lab_data_import.h"
#include "label_files_fixture.h"
#include "support/temp_dir.h"

namespace course {
namespace {

namespace fs = std::filesystem;

class LabelPaths : public testing::LabelRunTest {};

TEST_F(LabelPaths, ALabelThatLeavesTheFolderStopsEveryLabOperationBeforeItOpens) {
  const std::string label = "x/../../escaped";
  LabCourse({"A", label});
  struct Case {
    const char* what;
    std::function<void()> arrange;  // the boxes before the check
    std::function<void(CourseContext&)> run;
    const char* ends_on;
  };
  const Case cases[] = {
      {"buyback import",
       [&] { host.ExpectMsgBox(ui::vbYes, "You have requested to transfer extra credit data"); },
       [](CourseContext& cx) { cmdImportLabs(cx, "1"); }, "course menu"},
      {"lab data import",
       [&] { host.ExpectInputBox("27", "Transfer data at the end of the semester"); },
       [](CourseContext& cx) { cmdQuizOnly(cx); }, "transfer window"},
      {"lab workbooks", [&] { host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls"); },
       [](CourseContext& cx) { cmdLabs(cx); }, "course menu"},
      {"courier workbooks",
       [&] { host.ExpectMsgBox(ui::vbYes, "You have requested to transfer data for exam 1"); },
       [](CourseContext& cx) { cmdExportScores(cx, "1"); }, "course menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    c.arrange();
    host.ExpectMsgBox(ui::vbOK, "The lab label \"" + label + "\" cannot be used");
    CourseContext cx = Context();
    c.run(cx);
    EXPECT_EQ(excel_started, 0) << "nothing is opened";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.ends_on);
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos) << entry.path();
}

TEST_F(LabelPaths, ALinkAtALabWorkbookIsAskedAbout) {
  LabCourse({"A"});
  const std::string outside = dir.Path() + "/outside.xls";
  const std::string lab = folder.File("lab_A_Fall 2026.xls");
  fs::create_symlink(outside, lab);
  host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
  host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
  host.ExpectInputBox("school.edu", "What is the domain of the students' e-mail addresses");
  host.ExpectInputBox("Prof. Ash", "The instructor name for this lab code is A.");
  host.ExpectMsgBox(ui::vbNo, "A file named 'lab_A_Fall 2026.xls' already exists");
  host.ExpectMsgBox(ui::vbOK);
  CourseContext cx = Context();
  cmdLabs(cx);
  EXPECT_TRUE(fs::is_symlink(lab));
  EXPECT_FALSE(fs::exists(outside));
}

}  // namespace
}  // namespace course
