// The screen-name import on downloads written in code and a small roster with the name
// "student_number".
#include "course/settings/screen_names.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "course_context_fixture.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "support/temp_dir.h"
#include "utc_zone.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;

// The closing OK box expected after a successful import; Import passes it as the text of the last
// box.
constexpr const char* kDone =
    "Done! The screen names have been written over the right roster range.";

// Each test starts from a fresh roster.xls in the grades folder. Rows 8 to 12 hold a number in
// column E and "old" in column I, and a defined name "student_number" covers E8:E12.
class ScreenNamesTest : public testing::CourseContextTest {
 protected:
  ScreenNamesTest() {
    fs::create_directories(grades);
    // The trailing slash matters: the boxes' titles and prompts are expected to show the folder as
    // grades + "/".
    course.sDirGrades = grades + "/";
    course.sRoster = "roster.xls";
    // Rows 8 to 12; 9001 stands twice; I holds an older screen name.
    xl::Application excel;
    xl::Workbook book = excel.Workbooks().Add();
    const xl::Worksheet sheet = excel.ActiveSheet();
    // Entry i goes to row 8 + i, so 9001 sits on rows 8 and 11 and 9004 on row 12.
    const double numbers[] = {9001, 9002, 9003, 9001, 9004};
    for (int i = 0; i < 5; ++i) {
      sheet.Cells(8 + i, 5).Value(xl::Value::Number(numbers[i]));
      sheet.Cells(8 + i, 9).Value(xl::Value::Text("old"));
    }
    // The sheet name is quoted inside the reference, so the name resolves even if the sheet name
    // holds spaces. Column I (9), where the screen names land, is four columns right of this
    // range's column E.
    book.Names().Add("student_number", "='" + sheet.Name() + "'!$E$8:$E$12");
    book.SaveAs(Roster());
  }

  std::string Roster() const { return grades + "/roster.xls"; }
  // The path is relative to dir, and "grades" under dir is the same folder as `grades`, so the
  // import finds the file there.
  void Download(const std::string& name, const std::string& text) const {
    dir.WriteFile("grades/" + name, text);
  }
  // Column I of the roster's rows 8 to 12.
  std::vector<std::string> ScreenNames() const {
    // Each call opens its own Excel on the saved file, so it reads what the import saved rather
    // than what an open workbook holds.
    xl::Application excel;
    excel.Workbooks().Open(Roster());
    std::vector<std::string> names;
    for (int row = 8; row <= 12; ++row) {
      // CStr of the variant turns both text and numbers into strings, so a name stored as the
      // number 42 would read "42" and not "0042".
      names.push_back(office::vb::CStr(xl::ToVariant(excel.ActiveSheet().Cells(row, 9).Value())));
    }
    return names;
  }
  // Scripts one input box answered with the file name and the closing OK box, runs the command,
  // then checks that only the course menu was shown and that the command released its Excel
  // (xl_app is null).
  void Import(const std::string& answer, const std::string& last_box) {
    host.ExpectInputBox(answer);
    host.ExpectMsgBox(ui::vbOK, last_box);
    cmdScreenNames(cx);
    EXPECT_EQ(shown, std::vector<std::string>{"frmRSMain"});
    EXPECT_EQ(xl_app, nullptr);
  }

  // Makes local time UTC, so kNow gives the date 12/14/2026 in the default file name and in
  // Report.txt.
  testing::UtcZone utc;
  TempDir dir;
  std::string grades = dir.File("grades");
  // The fixed clock supplies the date part of the default answer, "screens20261214".
  CourseContext cx = Context({.show_main_menu = Shows("frmMain"),
                              .show_course_menu = Shows("frmRSMain"),
                              .clock = [] { return testing::kNow; }});
};

TEST_F(ScreenNamesTest, WritesEachAnswerBesideTheFirstRowOfItsNumber) {
  // The rows exercise each rule. t6 has no number and t7 a number not on the roster. 9002 answers
  // twice, Tiger then 0042. t3's 30 characters are cut. The row with an empty first column ends
  // the reading, so t9's "Never read" is not applied to 9003.
  Download("screens.csv",
           "When,Please give your CWID (student number),Your DESIRED SCREEN name\r\n"
           "t1,9002,Tiger\r\n"
           "t2,9001,=B8\r\n"
           "t3,9003,ABCDEFGHIJKLMNOPQRSTUVWXYZabcd\r\n"
           "t4,9004, \r\n"
           "t5,9004,\r\n"
           "t6,,Nobody\r\n"
           "t7,7777,Stranger\r\n"
           "t8,9002,0042\r\n"
           ",9003,After the end\r\n"
           "t9,9003,Never read\r\n");
  // The answer is given without ".csv": the command appends it, which is why "screens.csv" in the
  // missing-file test becomes "screens.csv.csv".
  Import("screens", kDone);

  const auto& ask = host.Boxes().front();
  EXPECT_EQ(ask.title, " \"screens20100715\" for screens20100715.csv");
  EXPECT_EQ(ask.default_text, "screens20261214");
  EXPECT_EQ(ask.prompt,
            "The current procedure imports screen names into the master roster in Grades "
            "folder\r\n    " +
                grades +
                "/\r\n\r\nThis procedure presuppposes that...\r\n  1) A downloaded file in the "
                "Grades folder, e.g. screens20100715.csv, contains columns with headings that "
                "include strings  \"screen\" and \"CWID\".\r\n\r\nIf this is true then click "
                "YES.  If not, click NO to exit and improvise.\r\n\r\nWhat is the name of the "
                "file downloaded from GoogleSpreadsheets etal?");
  // The closing box is titled with the grades folder path.
  EXPECT_EQ(host.Boxes().back().title, grades + "/");

  // The last answer of a number wins; "=B8" and "0042" stay text; 24 characters; an empty or
  // one-blank answer keeps the old name; the second row of 9001 is untouched.
  EXPECT_EQ(ScreenNames(),
            (std::vector<std::string>{"=B8", "0042", "ABCDEFGHIJKLMNOPQRSTUVWX", "old", "old"}));
  // One CRLF-ended line is logged, dated by the fixed clock in UTC, naming the file with its
  // appended extension.
  EXPECT_EQ(TempDir::ReadFile(grades + "/Report.txt"),
            "12/14/2026 Execute importation of ScreenNames into roster from screens.csv\r\n");
}

TEST_F(ScreenNamesTest, HeadingsInRowTwoBehindATimestamp) {
  // Row 1 is a caption, so the headings are found in row 2. The number is read from the "cwid
  // again" column: Tiger lands on 9003's row (row 10), while the "CWID" column holds only "x".
  Download("s.csv",
           "Form answers\r\n"
           "Timestamp,CWID,Desired screen name,cwid again\r\n"
           "t1,x,Tiger,9003\r\n");
  Import("s", kDone);
  EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"old", "old", "Tiger", "old", "old"}));
}

TEST_F(ScreenNamesTest, AMissingFileIsAskedForAgainAndCancelEnds) {
  // The file exists only as screens.csv, so an answer that already ends in ".csv" misses it.
  Download("screens.csv", "CWID,desired screen\r\n");
  host.ExpectInputBox("screens.csv");
  host.ExpectMsgBox(ui::vbOK, "There is no file with name ");
  // An empty answer at the second ask cancels; no Report.txt is written afterwards.
  host.ExpectInputBox("");
  cmdScreenNames(cx);
  EXPECT_EQ(host.Boxes()[1].prompt,
            "There is no file with name \r\n" + grades + "/screens.csv.csv\r\n\r\nTry again.");
  EXPECT_EQ(host.Boxes()[1].title, "typo?");
  // The re-asked box offers the same dated default as the first.
  EXPECT_EQ(host.Boxes()[2].default_text, "screens20261214");
  EXPECT_EQ(shown, std::vector<std::string>{"frmRSMain"});
  EXPECT_FALSE(fs::exists(grades + "/Report.txt"));
}

TEST_F(ScreenNamesTest, AMissingHeadingOrRosterWritesNothing) {
  Download("a.csv", "Timestamp,CWID,screen\r\nt1,9001,Tiger\r\n");
  // The heading "screen" alone does not satisfy the required "desired screen".
  Import("a", "has no heading that contains \"desired screen\"");

  Download("b.csv", "Timestamp,Desired screen\r\nt1,Tiger\r\n");
  // `shown` is cleared before each further run, because Import expects exactly one course menu.
  shown.clear();
  Import("b", "has no heading that contains \"CWID\"");
  // Neither failed import touched column I.
  EXPECT_EQ(ScreenNames(), std::vector<std::string>(5, "old"));

  // The roster setting is pointed at a file that does not exist, and only the box naming its full
  // path is expected.
  course.sRoster = "missing.xls";
  Download("c.csv", "Timestamp,CWID,Desired screen\r\nt1,9001,Tiger\r\n");
  shown.clear();
  Import("c", "The roster " + grades + "/missing.xls could not be opened.");
}

}  // namespace
}  // namespace course
