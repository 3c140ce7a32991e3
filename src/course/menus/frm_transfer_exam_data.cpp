/*
 * Builds and runs the transfer window. The constructor sets captions and sizes, ties each lettered
 * button and the publishing list to one of the shared course operations, and lays the controls out
 * in rows. Form_Load names the grades folder and puts the exam number on 1, and the scroll bar
 * handler keeps txtExamNum at 5 minus the bar's value. ExamNumber is where a started transfer
 * reads that number, refusing anything outside 1 to 4. Closing only hides the window, so the
 * number and the filled list stay until it is shown again.
 */
#include "course/menus/frm_transfer_exam_data.h"

#include <string>

#include "course/common/course_look.h"
#include "course/common/typed_names.h"
#include "course/menus/course_windows.h"
#include "course/menus/frm_rs_main.h"

namespace course {

frmTransferExamData::frmTransferExamData(ui::Host& host, CourseWindows& windows)
    : Form(host, "frmTransferExamData"), windows_(windows) {
  Label1.SetCaption("Exam number to transfer");
  Label1.SetFontSize(9.75);
  Label2.SetCaption("(for a-to-d only; n.a. to e, f)");
  Label2.SetFontSize(8.25);
  Label2.SetAlignment(ui::Alignment::kRight);
  txtExamNum.SetAlignment(ui::Alignment::kCenter);
  txtExamNum.SetToolTipText("Select exam number for procedures a-to-d");
  txtExamNum.SetWidth(48);
  vscrExamNum.SetMin(0);
  vscrExamNum.SetMax(32767);
  vscrExamNum.SetSmallChange(1);
  vscrExamNum.SetHeight(40);
  lstRosterFunction.SetWidth(340);
  lstRosterFunction.SetHeight(96);
  // An entry left chosen by a Cancel runs again when clicked again.
  lstRosterFunction.SetRepeatClicks(true);
  cmdGetScantrons.SetCaption("a. From scan sheets to Exam Analyzer");
  cmdImportAnalyzer.SetCaption("b. From Exam Analyzer to roster");
  cmdExportScores.SetCaption("c. From Exam Analyzer to label files");
  cmdImportLabs.SetCaption("d. Buyback points from labs to roster");
  cmdQuizOnly.SetCaption("e. Data from Courier/Section files");
  cmdImportWebCT.SetCaption("f.  Import eExam and eQuiz scores");
  cmdCancel.SetCaption("Exit Transfers");

  vscrExamNum.OnChange([this] { vscrExamNum_Change(); });
  // Every button and the list's click go through RunOperation with one member of
  // windows_.operations.
  const CourseOperations& ops = windows_.operations;
  cmdGetScantrons.OnClick([&ops] { RunOperation(ops.scan_sheets_to_analyzer); });
  cmdImportAnalyzer.OnClick([&ops] { RunOperation(ops.analyzer_to_roster); });
  cmdExportScores.OnClick([&ops] { RunOperation(ops.analyzer_to_label_files); });
  cmdImportLabs.OnClick([&ops] { RunOperation(ops.buyback_from_labs); });
  cmdQuizOnly.OnClick([&ops] { RunOperation(ops.courier_and_section_data); });
  cmdImportWebCT.OnClick([&ops] { RunOperation(ops.import_escores); });
  lstRosterFunction.OnClick([&ops] { RunOperation(ops.publish_from_roster); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  AddRow({&Label1, &txtExamNum, &vscrExamNum, &lstRosterFunction});
  AddRow({&Label2});
  // The five buttons a to e share one width and each take a row of their own; f is set narrower
  // below.
  ui::CommandButton* const column[] = {&cmdGetScantrons, &cmdImportAnalyzer, &cmdExportScores,
                                       &cmdImportLabs, &cmdQuizOnly};
  for (ui::CommandButton* button : column) {
    button->SetWidth(360);
    AddRow({button});
  }
  cmdImportWebCT.SetWidth(340);
  AddRow({&cmdImportWebCT});
  cmdCancel.SetWidth(200);
  cmdCancel.SetHeight(48);
  AddRow({&cmdCancel});
  DressCourseWindow(*this);
}

void frmTransferExamData::Form_Load() {
  SetCaption(windows_.Context().course.sDirGrades.value_or("") + " = GradesFolder");
  // Value 4 gives exam 5 - 4 = 1, which matches the text set next.
  vscrExamNum.SetValue(4);
  txtExamNum.SetText("1");
  // The first entry is only a prompt line; the four after it name the publishing functions.
  for (const char* entry : {"Click function below", "Publish exam.pdf",
                            "Publish Question statistic & Student score reports",
                            "Publish TG scores", "Export CourseGrade.csv"}) {
    lstRosterFunction.AddItem(entry);
  }
}

void frmTransferExamData::vscrExamNum_Change() {
  const int exam = 5 - vscrExamNum.Value();
  txtExamNum.SetText(std::to_string(exam));
  // Value 3 gives exam 2 and is kept; value 0 gives 5 and value 5 gives 0, and both are refused.
  if (exam >= 1 && exam <= 4) return;
  ui::MsgBox(GetHost(), "The legitimate range is 1 to 4!", ui::vbOKOnly, "For your information...");
  txtExamNum.SetText("1");
  // Setting the value back to 4 runs this handler again, which finds exam 1 in range and returns.
  vscrExamNum.SetValue(4);
}

std::optional<std::string> frmTransferExamData::ExamNumber() {
  const std::string exam = txtExamNum.Text();
  if (const std::optional<std::string> fault = ExamNumberFault(exam)) {
    ui::MsgBox(GetHost(), *fault, ui::vbOKOnly, "For your information...");
    return std::nullopt;
  }
  // The text is returned as it was typed, not as the scroll bar's number.
  return exam;
}

void frmTransferExamData::cmdCancel_Click() {
  Hide();
  windows_.frmRSMain->Show();
}

}  // namespace course
