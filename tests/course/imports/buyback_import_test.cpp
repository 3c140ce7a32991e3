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

TEST_F(BuybackImport, EveryLabFileMissingLeavesTheRosterAsItWas) {
  LabCourse({"A", "B", "C"});
  const auto before = folder.Contents("roster.xls");
  host.ExpectMsgBox(ui::vbYes);
  for (const char* label : {"A", "B", "C"}) {
    host.ExpectMsgBox(ui::vbOK, "There is a problem opening the labfile: " + Credit(label) + " .");
  }
  host.ExpectMsgBox(ui::vbOK, Summary(0, 0, 0));
  Run();

  EXPECT_EQ(folder.Contents("roster.xls"), before);
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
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
