// The grade scaling window on an analyzer laid from the analyzer template and open in the
// operation's Excel instance: the boxes at load, the scroll bars' steps, Refresh with and
// without Autofit, and the two ways out.
#include "course/exams/scaling/frm_rs_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "course_context_fixture.h"
#include "course_template_analyzer.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "support/temp_dir.h"

namespace course {
namespace {

using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;

constexpr const char* kAnalyzer = "exam1_Fall 2026.xls";

class FrmRSPreviewTest : public testing::CourseContextTest {
 protected:
  // Two students (raw points 95 then 80, so the load's sort swaps them), a maximum and cut-offs;
  // key 0 leaves both students unscored.
  void Lay(double max, double cut90, double cut70, int key = 1) {
    tools::BuildAnalyzerTemplate(Path());
    Application excel;
    auto book = excel.Workbooks().Open(Path());
    auto raw = book.Sheets().Item("RawData");
    const std::pair<const char*, double> students[] = {{"First", 95}, {"Second", 80}};
    for (int i = 0; i < 2; ++i) {
      raw.Cells(12 + i, 2).Value(Value::Number(key));
      raw.Cells(12 + i, 3).Value(Value::Number(students[i].second));
      raw.Cells(12 + i, 9).Value(Value::Text(students[i].first));
    }
    auto an = book.Sheets().Item("Analysis");
    an.Range("F5").Value(Value::Number(max));
    an.Range("F6").Value(Value::Number(cut90));
    an.Range("F7").Value(Value::Number(cut70));
    excel.Calculate();
    book.Save();
  }
  std::string Path() const { return dir.Path() + "/" + kAnalyzer; }

  // Opens the analyzer in the operation's instance, as the import leaves it, and the window.
  // `open` false: Excel runs without the analyzer, so every step on it fails.
  frmRSPreview& Show(bool open = true) {
    course.sAnalyzerFile = kAnalyzer;
    course.sDirGrades = dir.Path() + "/";
    xl_app = std::make_unique<Application>();
    if (open) xl_app->Workbooks().Open(Path());
    xl_app->Calculation(-4135);
    saved = TempDir::ReadFile(Path());
    slot.Get().Show();
    return slot.Get();
  }
  Value Cell(const std::string& address) {
    return xl_app->Workbooks().Item(kAnalyzer).Sheets().Item("Analysis").Range(address).Value();
  }

  TempDir dir;
  std::string saved;
  ui::FormSlot<frmRSPreview> slot{[this] {
    return std::make_unique<frmRSPreview>(host, Context({.show_course_menu = Shows("course menu")}),
                                          [this] { slot.Unload(); });
  }};
};

TEST_F(FrmRSPreviewTest, LoadFillsTheBoxesAndStepsMoveTheCutOffsFromTheCell) {
  Lay(100, 90.5, 70);
  auto& form = Show();
  EXPECT_EQ(form.Caption(), "Distributional data for the exam");
  EXPECT_EQ(form.BackColor(), 0xFFE0C0u);
  EXPECT_EQ(form.txtFor_90.BackColor(), 0xC0C0FFu);
  EXPECT_TRUE(form.optFit1.Value());
  EXPECT_EQ(form.txtMax_Points.Text(), "100");
  EXPECT_EQ(form.vscr90.Value(), 100);
  EXPECT_EQ(form.txtFor_90.Text(), "90") << "90.5 rounds to the even neighbour";
  EXPECT_EQ(form.txtFor_70.Text(), "70");
  // Raw: 95 and 80 of 100 points. Scaled: against 90.5 and 70 they give 94.39... and 79.75...;
  // the mean of the two, 87.073..., shows rounded to two decimals.
  EXPECT_EQ(form.txtMeanPercent.Text(), "87.5");
  EXPECT_EQ(form.txtMeanPoints.Text(), "87.5");
  EXPECT_EQ(form.txtMeanScaled.Text(), "87.07");
  EXPECT_EQ(form.olePreview.Cell(0, 0), "At least");
  EXPECT_EQ(form.olePreview.Cell(1, 2), "0") << "nobody at 100 or more";

  form.vscr90.SetValue(99);  // up
  EXPECT_EQ(form.txtFor_90.Text(), "91");
  form.txtFor_90.SetText("77");
  form.vscr90.SetValue(100);
  form.vscr90.SetValue(101);  // two down from 91
  EXPECT_EQ(form.txtFor_90.Text(), "89") << "a typed value is lost on a step";
}

TEST_F(FrmRSPreviewTest, RefreshWritesTheCutOffsAndAutofitAppliesOnce) {
  Lay(97.5, 90, 70);
  auto& form = Show();
  EXPECT_EQ(form.vscr90.Value(), 98);
  EXPECT_EQ(form.txtFor_90.Text(), "89.5");
  const std::string raw_mean = form.txtMeanPercent.Text();

  form.vscr70.SetValue(96);  // two up
  EXPECT_EQ(form.txtFor_70.Text(), "71.5");
  form.cmdRefresh.Click();
  EXPECT_EQ(Cell("F6"), Value::Number(89.5));
  EXPECT_EQ(Cell("F7"), Value::Number(71.5));
  EXPECT_EQ(form.vscr70.Value(), 98);
  EXPECT_EQ(form.txtFor_70.Text(), "71.5") << "the moved bar steps from the new cut-off";
  EXPECT_EQ(form.txtFor_90.Text(), "89.5") << "the unmoved bar keeps its box";
  EXPECT_EQ(form.txtMeanPercent.Text(), raw_mean);
  EXPECT_NE(form.txtMeanScaled.Text(), raw_mean);

  form.optFit0.SetValue(true);
  form.cmdRefresh.Click();
  EXPECT_TRUE(form.optFit1.Value());
  EXPECT_EQ(Cell("F6"), Cell("F13"));
  EXPECT_EQ(Cell("F7"), Cell("F18"));

  form.txtFor_90.SetText("ninety");
  host.ExpectMsgBox(ui::vbOK, "must be numbers");
  form.cmdRefresh.Click();
  EXPECT_EQ(Cell("F6"), Cell("F13")) << "nothing written";
}

TEST_F(FrmRSPreviewTest, CancelLeavesTheFileAndSaveStoresTheCutOffsAndTheSort) {
  Lay(100, 90, 70);
  auto& form = Show();
  form.vscr90.SetValue(95);
  form.cmdRefresh.Click();
  form.cmdClosePreview.Click();
  EXPECT_EQ(TempDir::ReadFile(Path()), saved);
  EXPECT_EQ(xl_app, nullptr);
  EXPECT_FALSE(slot.Loaded());
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});

  auto& again = Show();
  EXPECT_EQ(again.txtFor_90.Text(), "90") << "a fresh load";
  again.vscr90.SetValue(98);
  again.cmdRefresh.Click();
  host.ExpectMsgBox(ui::vbOK,
                    "The file exam1_Fall 2026.xls has been saved and may be edited in Excel."
                    "\r\n\r\nThe Rostellan allows the scores to be transferred to the lecture "
                    "and lab grade rosters.");
  again.cmdSave.Click();
  EXPECT_EQ(xl_app, nullptr);
  EXPECT_FALSE(slot.Loaded());
  Application reader;
  auto book = reader.Workbooks().Open(Path());
  EXPECT_EQ(book.Sheets().Item("Analysis").Range("F6").Value(), Value::Number(92));
  EXPECT_EQ(book.Sheets().Item("RawData").Range("I12").Value(), Value::Text("Second"));
}

// A mean that stays an error value shows the error's text; Refresh still writes the cut-offs.
TEST_F(FrmRSPreviewTest, AMeanInErrorShowsItsText) {
  Lay(100, 90, 70, 0);
  auto& form = Show();
  EXPECT_EQ(form.txtMeanScaled.Text(), "#DIV/0!");
  EXPECT_EQ(form.txtMeanPercent.Text(), "#DIV/0!");
  EXPECT_EQ(form.txtMeanPoints.Text(), "");
  EXPECT_EQ(form.txtFor_90.Text(), "90");
  form.vscr90.SetValue(99);
  form.cmdRefresh.Click();
  EXPECT_EQ(Cell("F6"), Value::Number(91));
  EXPECT_EQ(form.txtMeanScaled.Text(), "#DIV/0!");
  form.cmdClosePreview.Click();
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
}

// Steps on an analyzer that is not open are reported; a failed save keeps the window, and Cancel
// still ends it with Excel quit.
TEST_F(FrmRSPreviewTest, FailingStepsAreReportedAndTheButtonsStillEndTheWindow) {
  Lay(100, 90, 70);
  const std::string failed = "The Exam Analyzer exam1_Fall 2026.xls could not be updated.";
  host.ExpectMsgBox(ui::vbOK, failed);  // the sort
  host.ExpectMsgBox(ui::vbOK, failed);  // the boxes
  auto& form = Show(false);
  EXPECT_EQ(form.txtMax_Points.Text(), "");
  host.ExpectMsgBox(ui::vbOK, failed);
  form.cmdRefresh.Click();
  host.ExpectMsgBox(ui::vbOK, failed);
  form.cmdSave.Click();
  EXPECT_TRUE(slot.Loaded());
  EXPECT_TRUE(host.IsShown("frmRSPreview"));
  EXPECT_NE(xl_app, nullptr);
  EXPECT_TRUE(shown.empty());
  form.cmdClosePreview.Click();
  EXPECT_FALSE(slot.Loaded());
  EXPECT_EQ(xl_app, nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_EQ(TempDir::ReadFile(Path()), saved);
}

}  // namespace
}  // namespace course
