// The transfer window's publishing list as the teacher clicks it, on a small roster: the idle
// entry, the exam-key lookup and the confirmation, the way back to the window after every
// function and after every refusal, and the grade export file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "course/menus/frm_transfer_exam_data.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using office::excel::Value;
using testing::DataFolder;

constexpr const char* kMakeTheDocument =
    "Before running these functions you must first create the exam documents.\r\n\r\nTo create "
    "exams Exit Rostellan and from the main Corvane menu select Recalculate ExamLibrary document.";

// A student row of the roster: user name (J) and final grade (B), kept as texts.
struct Student {
  std::string user;
  std::string grade;
};

class PublishingList : public ::testing::Test {
 protected:
  PublishingList() {
    fs::create_directories(grades);
    program.course.sDirGrades = grades + "/";
    program.course.sRoster = "roster.xls";
    program.course.sCourse = "Mk215 Finance";
    program.course.sTerm = "Fall 2026";
    program.sUserDocDir = grades;  // no separator at its end: paths are joined
    window().Show();
  }

  course::frmTransferExamData& window() { return *program.course_windows.frmTransferExamData; }
  ui::ListBox& list() { return window().lstRosterFunction; }
  std::string Grades(const std::string& name) const { return platform::JoinPath(grades, name); }

  // The roster: "student_number" over one cell per student from E8 down (E8 alone when there are
  // none), "ExamKey" at Z20 with the records below it (an empty text leaves a gap).
  void WriteRoster(const std::vector<std::string>& records, const std::vector<Student>& students,
                   bool with_exam_key = true, bool with_students = true) {
    office::excel::Application excel;
    auto book = excel.Workbooks().Add();
    auto sheet = book.Worksheets().Item(1);
    const std::string last = std::to_string(7 + std::max<std::size_t>(students.size(), 1));
    if (with_students) book.Names().Add("student_number", "=Sheet1!$E$8:$E$" + last);
    if (with_exam_key) book.Names().Add("ExamKey", "=Sheet1!$Z$20");
    for (std::size_t i = 0; i < records.size(); ++i)
      sheet.Cells(21 + int(i), 26).Value(Value::Text(records[i]));
    for (std::size_t i = 0; i < students.size(); ++i) {
      const int row = 8 + int(i);
      sheet.Cells(row, 5).Value(Value::Number(1000 + double(i)));
      if (!students[i].user.empty())
        sheet.Cells(row, 10).Value(Value::Text("'" + students[i].user));
      if (!students[i].grade.empty())
        sheet.Cells(row, 2).Value(Value::Text("'" + students[i].grade));
    }
    book.SaveAs(Grades("roster.xls"));
  }

  // The common end has run: the splash gone, the idle entry selected, the window shown, no Excel.
  void ExpectIdle() {
    EXPECT_EQ(list().ListIndex(), 0);
    EXPECT_TRUE(host.IsShown("frmTransferExamData"));
    EXPECT_FALSE(host.IsShown("frmSplash"));
    EXPECT_EQ(program.xlApp, nullptr);
  }

  DataFolder data;
  std::string grades = data.Documents() + "/grades";
  ui::testing::ScriptedHost host;
  Program program{host};
};

std::string Record(const std::string& document, const std::string& written = "10:00 9/1/2026") {
  return document + "/\\" + written + "/\\15/\\25 107 83/\\ABCDE";
}

TEST_F(PublishingList, TheIdleEntryDoesNothingAndTheTradingGameNeedsNoRoster) {
  host.ExpectMsgBox(ui::vbOK, "roster.xls");
  list().SetListIndex(1);  // no roster: the lookup is refused
  ASSERT_EQ(host.Boxes().size(), 1u);
  ExpectIdle();
  program.course_windows.operations.publish_from_roster();  // a click on the idle entry
  EXPECT_EQ(host.Boxes().size(), 1u);
  ExpectIdle();

  // "Publish TG scores" opens nothing before its box, which names the course and the term.
  host.ExpectMsgBox(ui::vbCancel);
  list().SetListIndex(3);
  const ui::testing::BoxRecord& box = host.Boxes().back();
  EXPECT_EQ(box.prompt,
            "Do you want to run this function:\r\nPublish TG scores\r\n\r\npertinent "
            "to this course and/or exam\r\n" +
                grades + "/Mk215 Finance\r\n\r\n...Fall 2026?");
  EXPECT_EQ(box.title, "Corvane");
  EXPECT_EQ(box.buttons & 7, ui::vbOKCancel);
  // Cancel: the entry stays chosen on the shown window.
  EXPECT_EQ(list().ListIndex(), 3);
  EXPECT_TRUE(host.IsShown("frmTransferExamData"));
  EXPECT_FALSE(host.IsShown("frmSplash"));

  // A click on the entry Cancel left chosen asks again; OK hands over to the trading-game page,
  // whose first question left empty ends it.
  host.ExpectMsgBox(ui::vbOK, "Publish TG scores");
  host.ExpectInputBox("", "Type the name of the file from the grader.");
  list().ClickCurrent();
  EXPECT_EQ(host.Boxes().back().title, "Filename.xls??");
  ExpectIdle();
}

TEST_F(PublishingList, TheKeyIsTheLowestVersionOneRecordOfTheExam) {
  struct Case {
    const char* what;
    std::vector<std::string> records;
    const char* exam;
    const char* key;  // the document the box names; "" : no key
  };
  const std::vector<Case> cases = {
      {"three characters are compared", {Record("ex12_A_Ver1.doc")}, "1", "ex12_A_Ver1.doc"},
      {"a two-character number never matches", {Record("ex01_A_Ver1.doc")}, "01", ""},
      {"letter case counts", {Record("Ex1_A_Ver1.doc")}, "1", ""},
      {"the lowest wins",
       {Record("ex1_A_Ver1.doc"), Record("ex1_A_Ver2.doc"), Record("ex1_B_Ver1.doc")},
       "1",
       "ex1_B_Ver1.doc"},
      {"a gap ends the list",
       {Record("ex1_A_Ver1.doc"), "", Record("ex1_B_Ver1.doc")},
       "1",
       "ex1_A_Ver1.doc"},
      {"other versions never",
       {Record("ex1_A_Ver2.doc"), Record("ex1_A_Ver3.doc"), Record("ex1_A_Ver4.doc")},
       "1",
       ""},
      {"another exam's", {Record("ex2_A_Ver1.doc")}, "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRoster(c.records, {});
    window().txtExamNum.SetText(c.exam);
    for (int entry : {1, 2, 4}) {
      const std::string key = c.key;
      host.ExpectMsgBox(key.empty() ? ui::vbOK : ui::vbCancel);
      list().SetListIndex(entry);
      const ui::testing::BoxRecord& box = host.Boxes().back();
      EXPECT_EQ(program.xlApp, nullptr);
      EXPECT_TRUE(host.IsShown("frmTransferExamData"));
      if (key.empty()) {
        EXPECT_EQ(box.prompt, kMakeTheDocument);
        EXPECT_EQ(box.title, "Make the document first!");
        EXPECT_EQ(list().ListIndex(), 0);
      } else {
        EXPECT_EQ(box.prompt, "Do you want to run this function:\r\n" + list().List(entry) +
                                  "\r\n\r\npertinent to this course and/or exam\r\n" + grades +
                                  "/" + key + "\r\n\r\n...10:00 9/1/2026?");
        EXPECT_EQ(list().ListIndex(), entry);
        list().SetListIndex(0);
      }
    }
  }
  EXPECT_EQ(host.Boxes().size(), 3 * cases.size());
}

// "Publish Question statistic & Student score reports" hands the exam's key to the score pages,
// which look for the exam's analyzer beside the roster; a missing one is named, nothing is made.
TEST_F(PublishingList, TheScorePagesTakeTheKeysAnalyzer) {
  WriteRoster({Record("ex1_Fall_Ver1.doc")}, {});
  window().txtExamNum.SetText("1");
  host.ExpectMsgBox(ui::vbOK, "Publish Question statistic");
  host.ExpectMsgBox(ui::vbOK, "ex1_Fall_Analysis.xls could not be opened.");
  list().SetListIndex(2);
  EXPECT_EQ(program.course.sAnalyzerFile, "ex1_Fall_Analysis.xls");
  EXPECT_FALSE(fs::exists(Grades("ex1_Fall_StudentScores.xls")));
  ExpectIdle();
}

// What keeps the lookup from a key is named; Excel is gone and the window usable.
TEST_F(PublishingList, ARosterThatGivesNoKeyIsNamed) {
  struct Case {
    const char* what;
    bool roster, exam_key;
    std::vector<std::string> records;
    const char* title;
    const char* names;
  };
  const std::vector<Case> cases = {
      {"no roster", false, true, {}, "Roster not read", "could not be opened"},
      {"no ExamKey", true, false, {}, "Roster not read", "has no cell named ExamKey"},
      {"one field", true, true, {"ex1_A_Ver1.doc"}, "Exam key record damaged", "ex1_A_Ver1.doc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Grades("roster.xls"));
    if (c.roster) WriteRoster(c.records, {}, c.exam_key);
    host.ExpectMsgBox(ui::vbOK, c.names);
    list().SetListIndex(4);
    EXPECT_EQ(host.Boxes().back().title, c.title);
    EXPECT_NE(host.Boxes().back().prompt.find(Grades("roster.xls")), std::string::npos);
    ExpectIdle();
  }
  EXPECT_FALSE(fs::exists(Grades("coursegrades.csv")));
}

TEST_F(PublishingList, TheGradeExportKeepsWhatTheRosterShows) {
  WriteRoster({Record("ex1_A_Ver1.doc")},
              {{"0042", "A"}, {"", "B, late"}, {"o'neil", ""}, {"=1+1", "say \"hi\""}});
  const std::string roster_before = corvane::testing::TempDir::ReadFile(Grades("roster.xls"));
  host.ExpectMsgBox(ui::vbOK, "Export CourseGrade.csv");
  host.ExpectMsgBox(ui::vbOK);
  list().SetListIndex(4);
  const std::string path = Grades("coursegrades.csv");
  EXPECT_EQ(corvane::testing::TempDir::ReadFile(path),
            "Username,Final\r\n0042,A\r\n,\"B, late\"\r\no'neil,\r\n=1+1,\"say \"\"hi\"\"\"\r\n");
  EXPECT_EQ(host.Boxes().back().title, "Semester is almost over...");
  EXPECT_EQ(
      host.Boxes().back().prompt,
      "The file with Final grade and Username is ready to publish to Blackboard.\r\n\r\nLogon to "
      "your course shell:\r\na. Set gradebook Final grade for Type = Alphanumeric (> Grade Book "
      "Options > Column Settings > Final, type=Alphanumeric, Apply)\r\n\r\nb. Import from "
      "spreadsheet\r\n   Browse with MyComputer to find and upload this file:\r\n      " +
          path +
          "\r\n\r\nc. The grades import pretty quickly and easily. Subsequently, submit grades "
          "in the Gradebook procedure Export to SIS.\r\n\r\nd. Make Final Standings from the "
          "Rostellan entry page.");
  EXPECT_EQ(corvane::testing::TempDir::ReadFile(Grades("roster.xls")), roster_before);
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  ExpectIdle();

  // Three students: four lines. The run asks before it replaces the file; No leaves it and ends
  // without a word, as the teacher asked.
  WriteRoster({Record("ex1_A_Ver1.doc")}, {{"ann", "A"}, {"bob", "B"}, {"cy", "C"}});
  host.ExpectMsgBox(ui::vbOK, "Export CourseGrade.csv");
  host.ExpectMsgBox(ui::vbNo, "coursegrades.csv");
  const std::size_t before = host.Boxes().size();
  list().SetListIndex(4);
  EXPECT_EQ(host.Boxes().size(), before + 2);
  EXPECT_EQ(host.Boxes().back().prompt,
            "A file named 'coursegrades.csv' already exists in this location. Do you want to "
            "replace it?");
  EXPECT_NE(corvane::testing::TempDir::ReadFile(path).find("0042"), std::string::npos);
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  ExpectIdle();
  host.ExpectMsgBox(ui::vbOK, "Export CourseGrade.csv");
  host.ExpectMsgBox(ui::vbYes, "coursegrades.csv");
  host.ExpectMsgBox(ui::vbOK, "ready to publish");
  list().SetListIndex(4);
  EXPECT_EQ(corvane::testing::TempDir::ReadFile(path),
            "Username,Final\r\nann,A\r\nbob,B\r\ncy,C\r\n");

  // A roster without its students is named; nothing is written.
  fs::remove(path);
  WriteRoster({Record("ex1_A_Ver1.doc")}, {}, true, false);
  host.ExpectMsgBox(ui::vbOK, "Export CourseGrade.csv");
  host.ExpectMsgBox(ui::vbOK, "student_number");
  list().SetListIndex(4);
  EXPECT_NE(host.Boxes().back().prompt.find(Grades("roster.xls")), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  ExpectIdle();
}

// The document of an exam-key record names the files of the exam functions: one that would lead
// out of the grades folder is refused before the confirmation, naming the text.
TEST_F(PublishingList, ARecordWhoseDocumentLeavesTheFolderIsRefused) {
  const std::string document = "ex1/../../escaped_Ver1.doc";
  WriteRoster({Record(document)}, {{"ann", "A"}});
  for (const int entry : {1, 2}) {
    SCOPED_TRACE(entry);
    host.ExpectMsgBox(
        ui::vbOK, "The document name of the exam key record \"" + document + "\" cannot be used");
    const std::size_t before = host.Boxes().size();
    list().SetListIndex(entry);
    EXPECT_EQ(host.Boxes().size(), before + 1) << "no confirmation, nothing run";
    EXPECT_EQ(host.Boxes().back().title, "Exam key record damaged");
    ExpectIdle();
  }
  EXPECT_FALSE(fs::exists(data.Documents() + "/escaped_Analysis.xls"));
}

// A link at the export file's name, even one that leads nowhere, gets the replace question; Yes
// replaces the link itself and never writes where it leads.
TEST_F(PublishingList, ALinkAtTheExportFileIsAskedAbout) {
  WriteRoster({Record("ex1_A_Ver1.doc")}, {{"ann", "A"}});
  const std::string path = Grades("coursegrades.csv");
  const std::string outside = data.Documents() + "/escaped.csv";
  fs::create_symlink(outside, path);
  for (const ui::MsgBoxResult answer : {ui::vbNo, ui::vbYes}) {
    host.ExpectMsgBox(ui::vbOK, "Export CourseGrade.csv");
    host.ExpectMsgBox(answer, "A file named 'coursegrades.csv' already exists");
    if (answer == ui::vbYes) host.ExpectMsgBox(ui::vbOK, "ready to publish");
    list().SetListIndex(4);
    EXPECT_EQ(fs::is_symlink(path), answer == ui::vbNo);
    EXPECT_FALSE(fs::exists(outside));
    ExpectIdle();
  }
  EXPECT_EQ(corvane::testing::TempDir::ReadFile(path), "Username,Final\r\nann,A\r\n");
}

}  // namespace
}  // namespace shell
