#include "course/exams/scaling/frm_rs_preview.h"

#include <algorithm>
#include <cmath>

#include "course/common/course_look.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "platform/error.h"

namespace course {
namespace {

namespace xl = office::excel;
namespace vb = office::vb;

constexpr ui::Color kCutOffBackground = 0xC0C0FF;
constexpr int kBarMax = 32767;
constexpr const char* kMeanRawPoints = "F9";  // on "Analysis": the scored students' mean

std::string Text(const xl::Value& value) {
  return vb::CStr(xl::ToVariant(value));
}

// A cell as the boxes show it: its value as text, an error value as the cell displays it.
std::string Shown(const xl::Range& cell) {
  const xl::Value value = cell.Value();
  return value.IsError() ? cell.Text() : Text(value);
}

// A mean as its box shows it: rounded to two decimals.
std::string MeanText(double mean) {
  return vb::CStr(vb::RoundHalfEven(mean, 2));
}

// A cell holding a mean as its box shows it: a number rounded to two decimals, anything else as
// Shown gives it.
std::string ShownMean(const xl::Range& cell) {
  const xl::Value value = cell.Value();
  return value.IsNumber() ? MeanText(value.number()) : Shown(cell);
}

// The number a box's text stands for: blanks around it and thousands separators allowed.
std::optional<double> BoxNumber(const std::string& text) {
  if (!vb::IsNumericText(text)) return std::nullopt;
  std::string digits = text;
  std::erase(digits, ',');
  return vb::Val(digits);
}

// A cell's number for arithmetic: empty is 0; a text must read as a number.
double CellNumber(const xl::Value& value) {
  if (value.IsEmpty()) return 0;
  if (value.IsNumber()) return value.number();
  if (value.IsText()) {
    if (const auto number = BoxNumber(value.text())) return *number;
  }
  throw office::Error(office::err::kTypeMismatch, "Type mismatch");
}

}  // namespace

frmRSPreview::frmRSPreview(ui::Host& host, CourseContext cx, std::function<void()> unload)
    : Form(host, "frmRSPreview"), cx_(std::move(cx)), unload_(std::move(unload)) {
  SetCaption("Distributional data for the exam");
  olePreview.SetWidth(340);
  olePreview.SetHeight(330);
  Label1.SetCaption("maximum possible points on exam");
  Label4.SetCaption("mean points (raw)");
  Label5.SetCaption("mean percent (raw)");
  Label6.SetCaption(
      "Adjust the two parameters below to scale the grade distribution.  Then click \"Refresh "
      "Distribution.\"");
  // As wide as the boxes' column and as high as its wrapped lines need.
  Label6.SetWidth(240);
  Label2.SetCaption("raw points needed to earn a grade of 90");
  Label3.SetCaption("raw points needed to earn a grade of 70");
  Label7.SetCaption("mean percent (scaled)");
  Label8.SetCaption("Autofit");
  for (ui::Label* label :
       {&Label1, &Label4, &Label5, &Label6, &Label2, &Label3, &Label7, &Label8}) {
    label->SetFontSize(8.25);
  }
  for (ui::TextBox* box :
       {&txtMax_Points, &txtMeanPoints, &txtMeanPercent, &txtFor_90, &txtFor_70, &txtMeanScaled}) {
    box->SetAlignment(ui::Alignment::kCenter);
    box->SetWidth(41);
  }
  // A mean such as 100.00 needs more room than a number of points.
  for (ui::TextBox* box : {&txtMeanPoints, &txtMeanPercent, &txtMeanScaled}) box->SetWidth(60);
  for (ui::TextBox* box : {&txtMax_Points, &txtMeanPoints, &txtMeanPercent, &txtMeanScaled}) {
    box->SetLocked(true);
  }
  txtFor_90.SetBackColor(kCutOffBackground);
  txtFor_70.SetBackColor(kCutOffBackground);
  for (ui::ScrollBar* bar : {&vscr90, &vscr70}) {
    bar->SetMin(0);
    bar->SetMax(kBarMax);
    bar->SetSmallChange(1);
    bar->SetLargeChange(1);
    bar->SetHeight(25);
  }
  cmdRefresh.SetCaption("Refresh Distribution");
  optFit0.SetCaption("Yes");
  optFit0.SetToolTipText("Click Yes and Refresh Distribution for approx. 18% \"A\" and 14% F");
  optFit1.SetCaption("No");
  cmdClosePreview.SetCaption("Cancel changes");
  cmdSave.SetCaption("Save changes");

  vscr90.OnChange([this] { vscr90_Change(); });
  vscr70.OnChange([this] { vscr70_Change(); });
  cmdRefresh.OnClick([this] { cmdRefresh_Click(); });
  cmdSave.OnClick([this] { cmdSave_Click(); });
  cmdClosePreview.OnClick([this] { cmdClosePreview_Click(); });

  AddRow({&olePreview});
  AddRow({&Label1, &txtMax_Points});
  AddRow({&Label4, &txtMeanPoints});
  AddRow({&Label5, &txtMeanPercent});
  AddRow({&Label6});
  AddRow({&Label2, &txtFor_90, &vscr90});
  AddRow({&Label3, &txtFor_70, &vscr70});
  AddRow({&Label7, &txtMeanScaled});
  AddRow({&cmdRefresh});
  AddRow({&Label8, &optFit0, &optFit1});
  AddRow({&cmdClosePreview, &cmdSave});
  DressCourseWindow(*this);
}

xl::Application& frmRSPreview::X() {
  if (!cx_.xlApp || !*cx_.xlApp) {
    throw office::Error(office::err::kObjectNotSet, "Object variable not set");
  }
  return **cx_.xlApp;
}

xl::Workbook frmRSPreview::Analyzer() {
  return X().Workbooks().Item(cx_.course.sAnalyzerFile);
}

xl::Range frmRSPreview::MaxPoints() {
  return Analyzer().Names().Item("max_points").RefersToRange();
}

void frmRSPreview::Form_Load() {
  try {
    auto analyzer = Analyzer();
    analyzer.Sheets().Item("RawData").Select();
    X().Goto("only_sort_this_data");
    X().Selection().Sort(X().Range("B16"), 1, X().Range("G16"), 1, 0, 1, false, 1);
    X().Calculate();
    analyzer.Activate();
    analyzer.Sheets().Item("Analysis").Select();
  } catch (const office::Error& error) {
    Report(error);
  }
  optFit1.SetValue(true);
  try {
    auto mean = Analyzer().Sheets().Item("Analysis").Range("D19");
    if (mean.Value().IsError()) mean.Formula(mean.Formula());
    txtMeanScaled.SetText(ShownMean(mean));
    txtMax_Points.SetText(Text(MaxPoints().Value()));
    txtFor_90.SetText(Text(MaxPoints().Offset(1, 0).Value()));
    txtFor_70.SetText(Text(MaxPoints().Offset(2, 0).Value()));
    // The raw mean is the scored students' mean raw points over the maximum. The analyzer's mean
    // (D19) is scaled by the cut-offs the import wrote, so it stands in only where there is no
    // mean of scored students to take.
    const auto maximum = BoxNumber(txtMax_Points.Text());
    const xl::Value raw = Analyzer().Sheets().Item("Analysis").Range(kMeanRawPoints).Value();
    if (mean.Value().IsNumber() && raw.IsNumber() && maximum && *maximum != 0) {
      txtMeanPercent.SetText(MeanText(100 * raw.number() / *maximum));
      txtMeanPoints.SetText(MeanText(raw.number()));
    } else {
      txtMeanPercent.SetText(ShownMean(mean));
      const auto percent = BoxNumber(Shown(mean));
      txtMeanPoints.SetText(maximum && percent ? MeanText(*maximum * *percent / 100) : "");
    }
    ShowTable();
    ResetScrollBars();
  } catch (const office::Error& error) {
    Report(error);
  }
}

void frmRSPreview::vscr90_Change() {
  StepCutOff(txtFor_90, vscr90, 1);
}

void frmRSPreview::vscr70_Change() {
  StepCutOff(txtFor_70, vscr70, 2);
}

void frmRSPreview::StepCutOff(ui::TextBox& box, const ui::ScrollBar& bar, int below) {
  const auto maximum = BoxNumber(txtMax_Points.Text());
  if (!maximum) return;
  try {
    const double cut_off = vb::RoundHalfEven(CellNumber(MaxPoints().Offset(below, 0).Value()));
    box.SetText(vb::CStr(cut_off + (*maximum - bar.Value())));
  } catch (const office::Error& error) {
    Report(error);
  }
}

void frmRSPreview::cmdRefresh_Click() {
  try {
    auto analyzer = Analyzer();
    analyzer.Activate();
    auto analysis = analyzer.Sheets().Item("Analysis");
    analysis.Select();
    if (optFit0.Value()) {
      txtFor_90.SetText(Text(analysis.Range("F13").Value()));
      txtFor_70.SetText(Text(analysis.Range("F18").Value()));
      optFit1.SetValue(true);
    }
    const auto for_90 = BoxNumber(txtFor_90.Text());
    const auto for_70 = BoxNumber(txtFor_70.Text());
    if (!for_90 || !for_70) {
      ui::MsgBox(GetHost(),
                 "The raw points needed for a grade of 90 and for a grade of 70 must be numbers.  "
                 "Nothing was written into the Exam Analyzer.",
                 ui::vbOKOnly | ui::vbExclamation);
      return;
    }
    MaxPoints().Offset(1, 0).Value(xl::Value::Number(*for_90));
    MaxPoints().Offset(2, 0).Value(xl::Value::Number(*for_70));
    X().Calculate();
    txtMeanScaled.SetText(ShownMean(analysis.Range("D19")));
    ResetScrollBars();
    ShowTable();
  } catch (const office::Error& error) {
    Report(error);
  }
}

void frmRSPreview::ShowTable() {
  const auto table = Analyzer().Sheets().Item("Analysis").Range("B4:E18");
  ui::Grid::Rows rows;
  for (int r = 1; r <= 15; ++r) {
    auto& row = rows.emplace_back();
    for (int c = 1; c <= 4; ++c) row.push_back(table.Item(r, c).Text());
  }
  olePreview.SetCells(std::move(rows));
}

// Both bars back to the position of the maximum points: a bar that moves steps its box.
void frmRSPreview::ResetScrollBars() {
  const auto maximum = BoxNumber(txtMax_Points.Text());
  if (!maximum) return;
  const int position =
      static_cast<int>(std::clamp(vb::RoundHalfEven(*maximum), 0.0, double(kBarMax)));
  vscr90.SetValue(position);
  vscr70.SetValue(position);
}

void frmRSPreview::cmdSave_Click() {
  End(true);
}

void frmRSPreview::cmdClosePreview_Click() {
  End(false);
}

void frmRSPreview::End(bool save) {
  if (save) {
    // A save that fails keeps the window, so the teacher may try again or cancel.
    try {
      Analyzer().Close(true);
    } catch (const office::Error& error) {
      Report(error);
      return;
    }
  }
  Hide();
  if (unload_) unload_();
  if (cx_.xlApp && *cx_.xlApp) {
    office::ResumeNext next;
    if (!save) next([&] { Analyzer().Close(false); });
    next([&] { (*cx_.xlApp)->Quit(); });
    cx_.xlApp->reset();
  }
  if (save) {
    ui::MsgBox(GetHost(), "The file " + cx_.course.sAnalyzerFile +
                              " has been saved and may be edited in Excel.\r\n\r\nThe Rostellan "
                              "allows the scores to be transferred to the lecture and lab grade "
                              "rosters.");
  }
  if (cx_.show_course_menu) cx_.show_course_menu();
}

void frmRSPreview::Report(const office::Error& error) {
  ui::MsgBox(GetHost(),
             "The Exam Analyzer " + cx_.course.sAnalyzerFile + " could not be updated." +
                 "\r\n\r\n" + error.Description(),
             ui::vbOKOnly | ui::vbExclamation);
}

}  // namespace course
