// The buyback import through the transfer window of the program: the exam number as the window
// holds it, the boxes of a run and the roster it saves.
#include <gtest/gtest.h>

#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "label_files_fixture.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace xl = office::excel;
using corvane::testing::TempDir;
using testing::CellKey;

constexpr int kExam2Buyback = 21;
constexpr int kExam2Raw = 18;
constexpr int kExam2Score = 26;

xl::Value N(double n) {
  return xl::Value::Number(n);
}

class LabImportsInProgram : public ::testing::Test {
 protected:
  // The course's grades folder is set with a trailing slash, because the program appends file
  // names to it directly.
  LabImportsInProgram() {
    program.frmMain->Show();
    program.course.sDirGrades = folder.Grades() + "/";
  }
  // This writes the course settings with the given lab labels and a roster. It then goes from the
  // main menu through the course menu to the transfer window, as a user would click.
  void OpenTransferWindow(const std::vector<std::string>& labels) {
    folder.Settings("pExam+eBonus+eQuiz+Project+Lab", labels);
    folder.Roster(testing::Dozen());
    program.frmMain->cmdRostellan.Click();
    program.course_windows.frmRSMain->cmdImportAnalyzer.Click();
    ASSERT_TRUE(host.IsShown("frmTransferExamData"));
  }
  frmTransferExamData& Transfer() { return *program.course_windows.frmTransferExamData; }

  // Members are built in declaration order. The host comes before the program that takes it, and
  // data comes before the titles and the folder built on its path.
  ui::testing::ScriptedHost host;
  shell::testing::DataFolder data;
  shell::testing::TwoTitles titles{data};
  shell::Program program{host};
  testing::LabelFolder folder{data.Path()};
};

TEST_F(LabImportsInProgram, BuybackPointsOfEachLabFileGoIntoTheExamsColumn) {
  OpenTransferWindow({"A", "B"});
  {
    // Abel has raw points for exam 2 and the exam its cut-offs, so that his exam score counts
    // the buyback points; Cole has buyback points from before.
    xl::Application excel;
    auto roster = excel.Workbooks().Open(folder.File("roster.xls"));
    const auto numbers = roster.Names().Item("student_number").RefersToRange();
    // Abel is the first student in the student_number range, so his exam 2 raw points sit
    // kExam2Raw columns to the right of his number.
    numbers.Item(1, 1).Offset(0, kExam2Raw).Value(N(40));
    const auto cuts = roster.Names().Item("max_points2").RefersToRange();
    cuts.Offset(1, 0).Value(N(45));
    cuts.Offset(2, 0).Value(N(35));
    // The third student, Cole, already has 7 buyback points; his lab row has an empty cell, and
    // the roster must still hold 7 after the run.
    numbers.Item(3, 1).Offset(0, kExam2Buyback).Value(N(7));
    // The roster is saved and closed before the lab files exist and before the import runs, so the
    // program reads these edits from disk.
    roster.Save();
    roster.Close(false);
  }
  folder.ExtraCredit("exam22_A_Fall 2026.xls", {{"Abel, Bo", N(1001), N(3)},
                                                {"Baker, Al", N(1002), N(0)},
                                                {"Cole, Di", N(1003), {}},
                                                {"Nobody, Xi", N(9999), N(2)},
                                                {"Dunn, Ed", N(1004), xl::Value::Text("")},
                                                {"Evans, Jo", xl::Value::Text("1005"), N(4)},
                                                {"Blank, No", {}, N(1.5)}});
  folder.ExtraCredit(
      "exam22_B_Fall 2026.xls",
      {{"Abel, Bo", N(1001), N(5)}, {"Fox, Ed", N(1006), N(2.5)}, {"Zed, Al", N(8888), N(1)}});
  // A snapshot of every cell, taken before the import; it is patched with the four expected
  // buyback cells and compared whole afterwards.
  auto before = folder.Contents("roster.xls");
  const std::string lab_a = TempDir::ReadFile(folder.File("exam22_A_Fall 2026.xls"));
  const std::string lab_b = TempDir::ReadFile(folder.File("exam22_B_Fall 2026.xls"));

  // The scroll value runs opposite to the exam number: value 4 shows exam 1, so value 3 shows exam
  // 2.
  Transfer().vscrExamNum.SetValue(3);
  ASSERT_EQ(Transfer().txtExamNum.Text(), "2");
  // The queue holds one Yes for the confirmation, then four OKs: three for the mismatches and one
  // for the closing summary.
  host.ExpectMsgBox(ui::vbYes);
  for (int k = 0; k < 4; ++k) host.ExpectMsgBox(ui::vbOK);
  Transfer().cmdImportLabs.Click();

  const auto& boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].prompt,
            "You have requested to transfer extra credit data for exam 2 from the lab "
            "extra-credit files into the lecture roster.\r\n\r\nLab files should have this name "
            "structure: exam22_Bram_Fall 2026.xls\r\n\r\nDo you wish to continue?");
  EXPECT_EQ(boxes[0].title, "Get extra credit for exam 2?");
  EXPECT_EQ(boxes[0].buttons, ui::vbYesNo);
  const std::string mismatch =
      "This extra credit was not transferred because the student number did not find a "
      "match.\r\n\r\n";
  // Numbered over the run, each naming its lab file.
  const std::pair<std::string, std::string> mismatches[] = {
      {"Nobody, Xi 9999    Points: 2\r\n\r\nLab file: exam22_A_Fall 2026.xls",
       "Mismatch #1, ... make a note"},
      {"Blank, No     Points: 1.5\r\n\r\nLab file: exam22_A_Fall 2026.xls",
       "Mismatch #2, ... make a note"},
      {"Zed, Al 8888    Points: 1\r\n\r\nLab file: exam22_B_Fall 2026.xls",
       "Mismatch #3, ... make a note"}};
  // Box 0 is the confirmation, so mismatch k is shown as box 1 + k.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(boxes[1 + k].prompt, mismatch + mismatches[k].first) << k;
    EXPECT_EQ(boxes[1 + k].title, mismatches[k].second) << k;
    EXPECT_EQ(boxes[1 + k].buttons, ui::vbOKOnly) << k;
  }
  // Five transferred: Abel and Baker and Evans from A, then Abel and Fox from B. Three mismatched:
  // Nobody, Blank and Zed. Cole's empty cell and Dunn's empty text count in neither total.
  EXPECT_EQ(boxes[4].prompt,
            "The transfer procedure is finished.\r\n  number of extra credit scores transferred: "
            "5\r\n              number of mismatched scores:  3\r\n                       = total "
            "number of scores      8");
  EXPECT_EQ(boxes[4].title, "Corvane");

  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  // After the run the program holds no Excel application.
  EXPECT_EQ(program.xlApp, nullptr);

  // Abel 5 (B after A), Baker 0 in his first row and not in Ives's, Evans by his number held as
  // text, Fox 2.5; Cole keeps his 7 and nothing else of the roster changes.
  const int buyback = 5 + kExam2Buyback;
  before[CellKey(8, buyback)] = "5";
  before[CellKey(9, buyback)] = "0";
  before[CellKey(12, buyback)] = "4";
  before[CellKey(13, buyback)] = "2.5";
  EXPECT_EQ(folder.Contents("roster.xls"), before);
  // The import only reads the lab files; both must stay byte for byte as written.
  EXPECT_EQ(TempDir::ReadFile(folder.File("exam22_A_Fall 2026.xls")), lab_a);
  EXPECT_EQ(TempDir::ReadFile(folder.File("exam22_B_Fall 2026.xls")), lab_b);

  // The saved exam score counts the points: 70 + (40 - 35) * 20 / (45 - 35) + 5.
  const auto saved = folder.OpenAsSaved("roster.xls");
  const auto numbers = saved.Names().Item("student_number").RefersToRange();
  // The bracket works out to 5 * 20 / 10 = 10, so 70 + 10 + 5 = 85.
  EXPECT_EQ(numbers.Item(1, 1).Offset(0, kExam2Score).Value(), N(85));
}

// Exam 4 has no buyback points; a number that names no exam with them is refused too. Neither
// opens anything, and the transfer window stays.
TEST_F(LabImportsInProgram, BuybackRefusesExamsWithoutBuybackPoints) {
  OpenTransferWindow({"A"});
  struct Case {
    const char* exam;
    const char* prompt;
  };
  // The prompts are matched by their start, so the shorter entries check only the common wording
  // for bad numbers.
  const Case cases[] = {
      {"4", "Extra credit is not available on the Final Exam!"},
      {"04", "Extra credit is not available on the Final Exam!"},
      {"5",
       "Extra credit is transferred for exam 1, 2 or 3; the exam number to transfer is \"5\"."},
      {"", "Extra credit is transferred for exam 1, 2 or 3; the exam number to transfer is \"\"."},
      {"0", "Extra credit is transferred for exam 1, 2 or 3"},
      {"two", "Extra credit is transferred for exam 1, 2 or 3"},
  };
  const std::string roster_before = TempDir::ReadFile(folder.File("roster.xls"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exam);
    // The scroll value is reset each round, because a final-exam case moves it to 2.
    Transfer().vscrExamNum.SetValue(4);
    Transfer().txtExamNum.SetText(c.exam);
    host.ExpectMsgBox(ui::vbOK, c.prompt);
    Transfer().cmdImportLabs.Click();
    EXPECT_EQ(host.Boxes().back().title, "Try again...");
    EXPECT_EQ(host.Boxes().back().buttons, ui::vbOKOnly);
    // For "4" and "04" the window falls back to exam 3, which is scroll value 2. Any other refused
    // number leaves the text as typed and the value at 4.
    const bool final_exam = std::string(c.exam).ends_with('4');
    EXPECT_EQ(Transfer().txtExamNum.Text(), final_exam ? "3" : c.exam);
    EXPECT_EQ(Transfer().vscrExamNum.Value(), final_exam ? 2 : 4);
    EXPECT_TRUE(host.IsShown("frmTransferExamData"));
    EXPECT_EQ(program.xlApp, nullptr);
  }

  // No: nothing opens, the course menu takes over.
  Transfer().txtExamNum.SetText("1");
  host.ExpectMsgBox(ui::vbNo, "You have requested to transfer extra credit data for exam 1");
  Transfer().cmdImportLabs.Click();
  EXPECT_FALSE(host.IsShown("frmTransferExamData"));
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  // The refused numbers and the No leave the roster file unchanged.
  EXPECT_EQ(TempDir::ReadFile(folder.File("roster.xls")), roster_before);
}

}  // namespace
}  // namespace course
