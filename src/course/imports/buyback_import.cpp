#include "course/imports/buyback_import.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_run.h"
#include "course/common/roster_access.h"
#include "course/common/student_numbers.h"
#include "course/common/typed_names.h"
#include "course/imports/blank_value.h"
#include "course/settings/load_course_settings.h"
#include "office/common/vb_value.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
constexpr int kName = -1;
constexpr int kPoints = 2;

// The points a lab row gives the roster: a number as it is, a text that reads as a number as that
// number ("3 " gives 3); none for any other text, an error or a logical, which the roster's sums
// cannot add. A comma makes no number: "1,5" is no one-and-a-half to guess at.
std::optional<xl::Value> PointsValue(const xl::Value& points) {
  if (points.IsNumber()) return points;
  if (!points.IsText()) return std::nullopt;
  const std::string& text = points.text();
  if (!office::vb::IsNumericText(text) || text.find(',') != std::string::npos) return std::nullopt;
  try {
    return xl::Value::Number(office::vb::Val(text));
  } catch (const office::Error&) {
    return std::nullopt;  // too large for a number
  }
}

bool ReadsAsFour(const std::string& text) {
  if (!office::vb::IsNumericText(text)) return false;
  try {
    return office::vb::Val(text) == 4;
  } catch (const office::Error&) {
    return false;  // too large for a number: no 4
  }
}

class BuybackImport : CourseRun {
 public:
  BuybackImport(CourseContext& cx, std::string exam, int column)
      : CourseRun(cx), st_(cx.course), n_(std::move(exam)), column_(column) {}
  void Run();

 private:
  bool Confirmed();
  bool OpenTheRoster();
  void ImportFile(const std::string& label, bool online_section);
  void Report(const std::string& file, const xl::Range& lab_numbers,
              const std::vector<int>& unmatched, const std::vector<int>& refused);
  std::string RowText(const xl::Range& lab_numbers, int k) const;
  void Finish();
  void Fail(const office::Error& error);
  std::string Grades() const { return st_.sDirGrades.value_or(""); }
  std::string AbsentFiles() const {
    std::string lines;
    for (const std::string& line : absent_) lines += (lines.empty() ? kTwoLines : kCrLf) + line;
    return lines;
  }

  CourseState& st_;
  std::string n_;
  int column_;
  std::optional<xl::Workbook> roster_;
  xl::Range roster_numbers_ = xl::Range::Nothing();
  std::vector<std::string> numbers_;  // the roster's student numbers as text, read once
  int handled_ = 0;                   // rows with points over the run
  int transferred_ = 0;
  int mismatches_ = 0;
  std::vector<std::string> absent_;  // files of the online section that were not handed in
};

void BuybackImport::Run() {
  if (!Confirmed()) {
    if (cx_.hide_transfer_window) cx_.hide_transfer_window();
    ShowCourseMenu();
    return;
  }
  LoadCourseSettings(cx_);
  if (cx_.hide_transfer_window) cx_.hide_transfer_window();
  if (const std::optional<std::string> fault = LabelsPathFault(st_.sLabels)) {
    ui::MsgBox(cx_.host, *fault + kTwoLines + "No extra credit was transferred.",
               ui::vbOKOnly | ui::vbExclamation);
    ShowCourseMenu();
    return;
  }
  if (!MayWriteRoster(cx_.host, Grades(), st_.sRoster)) {
    ShowCourseMenu();
    return;
  }
  Progress("Progress: Preparing to transfer extra credit scores ...... ", 1);
  TickCount() = 0;
  try {
    if (!OpenTheRoster()) return;
    // The last of several labels is the Section Designer's online section, which may hand in no
    // buyback file at all.
    const std::size_t labels = st_.sLabels.size();
    for (std::size_t k = 0; k < labels; ++k) {
      ImportFile(st_.sLabels[k], labels > 1 && k + 1 == labels);
    }
    Finish();
  } catch (const office::Error& error) {
    Fail(error);
  }
}

bool BuybackImport::Confirmed() {
  const std::string example = "exam" + n_ + n_ + "_Bram_" + st_.sTerm + ".xls";
  return ui::MsgBox(cx_.host,
                    "You have requested to transfer extra credit data for exam " + n_ +
                        " from the lab extra-credit files into the lecture roster." + kTwoLines +
                        "Lab files should have this name structure: " + example + kTwoLines +
                        "Do you wish to continue?",
                    ui::vbYesNo, "Get extra credit for exam " + n_ + "?") == ui::vbYes;
}

// The roster open and its numbers read; false, told and ended on the course menu when it cannot
// be opened or has no student numbers.
bool BuybackImport::OpenTheRoster() {
  const std::string path = platform::JoinPath(Grades(), st_.sRoster);
  try {
    if (!StartExcel()) throw office::Error(office::err::kObjectNotSet, "Excel could not start");
    roster_ = OpenRoster(X(), Grades(), st_.sRoster);
    roster_->Activate();
    roster_numbers_ = StudentNumbers(*roster_);
    const int count = static_cast<int>(roster_numbers_.Count());
    numbers_.clear();
    for (int i = 1; i <= count; ++i) numbers_.push_back(CellText(roster_numbers_.Item(i, 1)));
  } catch (const office::Error& error) {
    HideProgress();
    roster_.reset();
    QuitExcel();
    ui::MsgBox(cx_.host, "The roster " + path +
                             " could not be opened, so no extra credit was transferred." +
                             kTwoLines + error.Description());
    ShowCourseMenu();
    return false;
  }
  return true;
}

// One lab label's file. A failure of Excel while it is read is reported and the run goes on
// with the next label; the points already written from it stay.
void BuybackImport::ImportFile(const std::string& label, bool online_section) {
  const std::string file = "exam" + n_ + n_ + "_" + label + "_" + st_.sTerm + ".xls";
  const std::string path = platform::JoinPath(Grades(), file);
  std::error_code error;
  if (online_section && !std::filesystem::exists(path, error)) {
    absent_.push_back("No extra credit file " + file + " from the online section " + label + ".");
    return;
  }
  try {
    auto lab = OpenData(path, true);
    const xl::Range lab_numbers = StudentNumbers(lab);
    const int rows = static_cast<int>(lab_numbers.Count());
    std::vector<int> unmatched;
    std::vector<int> refused;
    for (int k = 1; k <= rows; ++k) {
      const xl::Value points = StudentCell(lab_numbers, k, kPoints).Value();
      if (IsBlankValue(points)) continue;
      const std::string number = CellText(lab_numbers.Item(k, 1));
      // An empty number names no student: it would credit the roster's first spare row.
      const auto entry = number.empty()
                             ? numbers_.end()
                             : std::find_if(numbers_.begin(), numbers_.end(),
                                            [&](const std::string& roster_number) {
                                              return SameStudentNumber(roster_number, number);
                                            });
      const std::optional<xl::Value> value = PointsValue(points);
      if (entry == numbers_.end()) {
        unmatched.push_back(k);
      } else if (!value) {
        refused.push_back(k);
      } else {
        const int i = static_cast<int>(entry - numbers_.begin()) + 1;
        StudentCell(roster_numbers_, i, column_).Value(*value);
        ++transferred_;
      }
      ++handled_;
      Tick(10, "Transferring student score " + std::to_string(handled_) + " from " + label,
           100.0 * (handled_ - 1) / std::max<std::size_t>(numbers_.size(), 1));
    }
    Report(file, lab_numbers, unmatched, refused);
    lab.Close(false);
  } catch (const office::Error& error) {
    if (error.Number() != office::err::kExcelFailure) throw;
    ui::MsgBox(cx_.host,
               "There is a problem opening the labfile: " + file + " ." + kTwoLines +
                   "It's OK to continue. Just be aware that the job will need to run again." +
                   kTwoLines +
                   "Roster.xls will be saved with the scores that this procedure transfers. But "
                   "remember to collect the missing labfile and carefully select job transfer "
                   "choices when you re-run the job.",
               ui::vbOKOnly | ui::vbCritical,
               std::string(ui::kProgramTitle) + " procedure Import Labs reports a missing LabFile");
  }
}

// A lab row as the reports show it: its name, its student number and its points.
std::string BuybackImport::RowText(const xl::Range& lab_numbers, int k) const {
  const xl::Range points = StudentCell(lab_numbers, k, kPoints);
  // An error value has no text of its own but what the cell shows.
  const std::string shown = points.Value().IsError() ? points.Text() : CellText(points);
  return CellText(StudentCell(lab_numbers, k, kName)) + " " + CellText(lab_numbers.Item(k, 1)) +
         "    Points: " + shown;
}

// One box per row whose number the roster lacks, then one box listing the rows of a student
// whose points are no number; both count as mismatches, numbered over the whole run, and each box
// names the lab file.
void BuybackImport::Report(const std::string& file, const xl::Range& lab_numbers,
                           const std::vector<int>& unmatched, const std::vector<int>& refused) {
  for (int k : unmatched) {
    ++mismatches_;
    ui::MsgBox(cx_.host,
               std::string("This extra credit was not transferred because the student number "
                           "did not find a match.") +
                   kTwoLines + RowText(lab_numbers, k) + kTwoLines + "Lab file: " + file,
               ui::vbOKOnly, "Mismatch #" + std::to_string(mismatches_) + ", ... make a note");
  }
  if (refused.empty()) return;
  std::string rows;
  for (int k : refused) {
    ++mismatches_;
    rows += kCrLf + ("    " + RowText(lab_numbers, k));
  }
  ui::MsgBox(cx_.host,
             std::string("This extra credit was not transferred because the points are no "
                         "number; the roster keeps what it had for these students:") +
                 kCrLf + rows + kTwoLines + "Lab file: " + file,
             ui::vbOKOnly, "Points that are no number, ... make a note");
}

void BuybackImport::Finish() {
  HideProgress();
  // A save in manual calculation recalculates first, so the saved formulas hold the points.
  roster_->Close(true);
  roster_.reset();
  ui::MsgBox(cx_.host,
             std::string("The transfer procedure is finished.") + kCrLf +
                 "  number of extra credit scores transferred: " + std::to_string(transferred_) +
                 kCrLf +
                 "              number of mismatched scores:  " + std::to_string(mismatches_) +
                 kCrLf + "                       = total number of scores      " +
                 std::to_string(handled_) + AbsentFiles(),
             ui::vbOKOnly | ui::kFixedPitchPrompt);
  QuitExcel();
  ShowCourseMenu();
}

void BuybackImport::Fail(const office::Error& error) {
  HideProgress();
  ui::MsgBox(cx_.host, ui::ErrorText(error.Number(), error.Description()),
             ui::vbOKOnly | ui::vbCritical, std::string(ui::kProgramTitle) + "Unknown error");
  roster_.reset();
  QuitExcel();
  ShowCourseMenu();
}

}  // namespace

std::optional<int> BuybackColumn(const std::string& exam_number) {
  if (exam_number == "1") return 10;
  if (exam_number == "2") return 21;
  if (exam_number == "3") return 32;
  return std::nullopt;
}

void cmdImportLabs(CourseContext& cx, const std::string& exam_number) {
  if (ReadsAsFour(exam_number)) {
    ui::MsgBox(cx.host, "Extra credit is not available on the Final Exam!", ui::vbOKOnly,
               "Try again...");
    if (cx.set_transfer_exam_number) cx.set_transfer_exam_number(3);
    return;
  }
  const std::optional<int> column = BuybackColumn(exam_number);
  if (!column) {
    ui::MsgBox(cx.host,
               "Extra credit is transferred for exam 1, 2 or 3; the exam number to transfer is \"" +
                   exam_number + "\".",
               ui::vbOKOnly, "Try again...");
    return;
  }
  BuybackImport(cx, exam_number, *column).Run();
}

}  // namespace course
