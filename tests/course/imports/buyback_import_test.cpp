// The buyback import on its own: lab files missing, a roster it cannot use and the progress of a
// long run. Its run through the transfer window is in lab_imports_program_test.cpp.
#include "course/imports/buyback_import.h"

#include <gtest/gtest.h>

#include "label_files_fixture.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"

namespace course {
namespace {

namespace xl = office::excel;
using corvane::testing::TempDir;
using testing::CellKey;
using testing::CreditRow;

constexpr const char* kMissingTitle = "Corvane procedure Import Labs reports a missing LabFile";

xl::Value N(double n) {
  return xl::Value::Number(n);
}

std::string Credit(const std::string& label) {
  return "exam11_" + label + "_Fall 2026.xls";
}

std::string Summary(int transferred, int mismatches, int total) {
  return "The transfer procedure is finished.\r\n  number of extra credit scores transferred: " +
         std::to_string(transferred) +
         "\r\n              number of mismatched scores:  " + std::to_string(mismatches) +
         "\r\n                       = total number of scores      " + std::to_string(total);
}

class BuybackImport : public testing::LabelRunTest {
 protected:
  void Run(const std::string& exam = "1") {
    CourseContext cx = TransferContext();
    cmdImportLabs(cx, exam);
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
  }
  const ui::testing::BoxRecord& Box(std::size_t k) const { return host.Boxes().at(k); }
};

TEST_F(BuybackImport, MissingLabFilesAreReportedAndTheOthersImported) {
  LabCourse({"A", "B", "C"});
  folder.ExtraCredit(Credit("A"), {{"Abel, Bo", N(1001), N(3)}});
  folder.ExtraCredit(Credit("C"), {{"Cole, Di", N(1003), N(4)}, {"Abel, Bo", N(1001), N(6)}});
  host.ExpectMsgBox(ui::vbYes, "You have requested to transfer extra credit data for exam 1");
  host.ExpectMsgBox(ui::vbOK, "There is a problem opening the labfile: ");
  host.ExpectMsgBox(ui::vbOK, "The transfer procedure is finished.");
  Run();

  EXPECT_EQ(Box(1).prompt,
            "There is a problem opening the labfile: exam11_B_Fall 2026.xls .\r\n\r\nIt's OK to "
            "continue. Just be aware that the job will need to run again.\r\n\r\nRoster.xls will "
            "be saved with the scores that this procedure transfers. But remember to collect the "
            "missing labfile and carefully select job transfer choices when you re-run the job.");
  EXPECT_EQ(Box(1).title, kMissingTitle);
  EXPECT_EQ(Box(1).buttons & ui::vbCritical, ui::vbCritical);
  EXPECT_EQ(Box(2).prompt, Summary(3, 0, 3));
  EXPECT_EQ(Box(2).title, "Corvane");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_FALSE(ProgressShown());

  const auto cells = folder.Contents("roster.xls");
  EXPECT_EQ(cells.at(CellKey(8, 15)), "6") << "Abel: the later file wins";
  EXPECT_EQ(cells.at(CellKey(10, 15)), "4") << "Cole";
}

// The last label is the Section Designer's online section, which hands in no buyback file: its
// missing file is a line of the summary, the instructors' missing files a box each.
TEST_F(BuybackImport, EveryLabFileMissingLeavesTheRosterAsItWas) {
  LabCourse({"A", "B", "eLearner"});
  const auto before = folder.Contents("roster.xls");
  host.ExpectMsgBox(ui::vbYes);
  for (const char* label : {"A", "B"}) {
    host.ExpectMsgBox(ui::vbOK, "There is a problem opening the labfile: " + Credit(label) + " .");
  }
  host.ExpectMsgBox(ui::vbOK, Summary(0, 0, 0) + "\r\n\r\nNo extra credit file " +
                                  Credit("eLearner") + " from the online section eLearner.");
  Run();

  EXPECT_EQ(folder.Contents("roster.xls"), before);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
}

// A lab instructor's numbers and points typed as text: "00001001" is the roster's 1001, "3 " is
// the number 3, and points that read as no number reach no roster cell but a list of their own.
TEST_F(BuybackImport, NumbersMatchHoweverTypedAndTextPointsAreNumbersOrListed) {
  LabCourse({"A"});
  const auto T = [](const char* text) { return xl::Value::Text(text); };
  folder.ExtraCredit(Credit("A"), {{"Abel, Bo", T("00001001"), T("3 ")},
                                   {"Cole, Di", N(1003), T("three")},
                                   {"Dunn, Ed", T(" 1004"), T("1,5")},
                                   {"Fox, Ed", N(1006), T("2.5")},
                                   {"Gray, Al", N(1007), xl::Value::Error(xl::ErrorCode::kNA)}});
  host.ExpectMsgBox(ui::vbYes);
  const std::string refused =
      "This extra credit was not transferred because the points are no number; the roster keeps "
      "what it had for these students:\r\n\r\n    Cole, Di 1003    Points: three\r\n    Dunn, Ed  "
      "1004    Points: 1,5\r\n    Gray, Al 1007    Points: #N/A";
  host.ExpectMsgBox(ui::vbOK, refused);
  host.ExpectMsgBox(ui::vbOK, Summary(2, 3, 5));
  Run();

  EXPECT_EQ(Box(1).title, "Points that are no number, ... make a note");
  const auto saved = folder.OpenAsSaved("roster.xls");
  const auto numbers = saved.Names().Item("student_number").RefersToRange();
  EXPECT_EQ(numbers.Item(1, 1).Offset(0, 10).Value(), N(3));
  EXPECT_EQ(numbers.Item(6, 1).Offset(0, 10).Value(), N(2.5));
  for (const int student : {3, 4, 7}) {
    EXPECT_TRUE(numbers.Item(student, 1).Offset(0, 10).Value().IsEmpty()) << student;
  }
}

// The roster open in another program: No to the question that names its lock file ends the run
// before anything is opened or written.
TEST_F(BuybackImport, ARosterOpenInAnotherProgramIsLeftAloneOnNo) {
  LabCourse({"A"});
  folder.ExtraCredit(Credit("A"), {{"Abel, Bo", N(1001), N(3)}});
  const std::string lock = dir.WriteFile("grades/.~lock.roster.xls#", "Teacher,host;\n");
  ASSERT_EQ(lock, folder.File(".~lock.roster.xls#"));
  const std::string before = TempDir::ReadFile(folder.File("roster.xls"));
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbNo, "The roster " + folder.File("roster.xls") +
                                  " is open in another program: its lock file " + lock);
  Run();

  EXPECT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(TempDir::ReadFile(folder.File("roster.xls")), before);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_EQ(excel_started, 0);
}

// A roster without student numbers (or none at all) cannot take points: the run says which file
// it is and ends before any lab file is opened.
TEST_F(BuybackImport, ARosterWithoutStudentNumbersEndsTheRunUnsaved) {
  folder.Settings("pExam+eBonus+eQuiz+Project+Lab", {"A"});
  {
    xl::Application excel;
    auto book = excel.Workbooks().Add();
    book.Sheets().Item(1).Range("E8").Value(N(1001));
    book.SaveAs(folder.File("roster.xls"));
  }
  folder.ExtraCredit(Credit("A"), {{"Abel, Bo", N(1001), N(3)}});
  course.sDirGrades = folder.Grades() + "/";
  course.sRoster = "roster.xls";
  const std::string roster_before = TempDir::ReadFile(folder.File("roster.xls"));
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, "The roster " + folder.File("roster.xls") + " could not be opened");
  Run();

  EXPECT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(TempDir::ReadFile(folder.File("roster.xls")), roster_before);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_FALSE(ProgressShown());
}

// More rows with points than the roster has rows: the bar stops at its end.
TEST_F(BuybackImport, TheProgressBarStopsAtItsEnd) {
  LabCourse({"A"});
  folder.ExtraCredit(Credit("A"), std::vector<CreditRow>(25, {"Abel, Bo", N(1001), N(1)}));
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, Summary(25, 0, 25));
  Run();

  const auto& window = progress.Get();
  EXPECT_EQ(window.Caption(), "Transferring student score 20 from A");
  EXPECT_EQ(window.PBarMakeDoc.Value(), 100);
}

}  // namespace
}  // namespace course
