#include "course/imports/lab_data_import.h"

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_run.h"
#include "course/common/roster_access.h"
#include "course/common/typed_names.h"
#include "course/imports/blank_value.h"
#include "course/settings/load_course_settings.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
constexpr int kOnlineQuizzes = 27;
constexpr const char* kQuizzes = "Quizzes";

// Lab workbook cells, as offsets from a row's student-number cell.
constexpr int kLabName = -1;
constexpr int kLabAttendance = 4;
constexpr int kLabQuizzes = 5;
constexpr int kLabProject = 6;
constexpr int kLabGamePoints = 26;
// Roster cells.
constexpr int kRosterName = -1;
constexpr int kRosterLab = 3;
constexpr int kRosterAttendance = 54;
constexpr int kRosterQuizzes = 55;
constexpr int kRosterProject = 56;
constexpr int kRosterLabel = 66;
constexpr int kRosterGamePoints = 67;

// A value as a list shows it: an error by the text its cell shows ("#N/A").
std::string Shown(const xl::Value& value) {
  if (value.IsError()) return std::string(xl::ErrorText(value.error()));
  return office::vb::CStr(xl::ToVariant(value));
}

// One row of a lab workbook as it was read.
struct LabRow {
  xl::Value number;
  xl::Value name;
  xl::Value attendance;
  xl::Value quizzes;  // lecture mode
  xl::Value project;  // lecture mode
  xl::Value game;     // online mode, with the trading game
};

// A roster row's student number and whether a lab workbook listed it.
struct RosterEntry {
  explicit RosterEntry(xl::Value n) : number(std::move(n)) {}
  xl::Value number;
  bool found = false;
};

class LabDataImport : CourseRun {
 public:
  explicit LabDataImport(CourseContext& cx) : CourseRun(cx), st_(cx.course) {}
  void Run();

 private:
  std::optional<int> AskQuizCount();
  // False when the teacher ends the run at a missing workbook.
  bool ImportWorkbook(const std::string& label);
  std::vector<LabRow> ReadWorkbook(const std::string& path, const std::string& label);
  void Transfer(const std::vector<LabRow>& rows, const std::string& label);
  void ReportStrangers();
  void ReportNotFound();
  void ShowTransferWindow() {
    if (cx_.show_transfer_window) cx_.show_transfer_window();
  }
  void Fail(const office::Error& error);
  xl::Range RosterCell(int i, int offset) const { return StudentCell(roster_numbers_, i, offset); }
  std::string Grades() const { return st_.sDirGrades.value_or(""); }

  CourseState& st_;
  int count_ = 0;
  bool online_ = false;
  std::optional<bool> game_;  // asked once per run, in online mode
  std::string file_;          // the workbook being worked on, for a failure's message
  std::optional<xl::Workbook> roster_;
  xl::Range roster_numbers_ = xl::Range::Nothing();
  std::vector<RosterEntry> entries_;
  std::vector<std::string> strangers_;  // the lab rows whose student the roster lacks
};

void LabDataImport::Run() {
  if (cx_.hide_transfer_window) cx_.hide_transfer_window();
  const std::optional<int> count = AskQuizCount();
  if (!count) {
    ShowCourseMenu();
    return;
  }
  count_ = *count;
  online_ = count_ == kOnlineQuizzes;
  LoadCourseSettings(cx_);
  if (const std::optional<std::string> fault = LabelsPathFault(st_.sLabels)) {
    ui::MsgBox(cx_.host, *fault + kTwoLines + "No lab data was transferred.",
               ui::vbOKOnly | ui::vbExclamation);
    ShowTransferWindow();
    return;
  }
  if (!MayWriteRoster(cx_.host, Grades(), st_.sRoster)) {
    ShowTransferWindow();
    return;
  }
  try {
    file_ = platform::JoinPath(Grades(), st_.sRoster);
    if (!StartExcel()) throw office::Error(office::err::kObjectNotSet, "Excel could not start");
    roster_ = OpenRoster(X(), Grades(), st_.sRoster);
    roster_->Activate();
    roster_numbers_ = StudentNumbers(*roster_);
    const int count_cells = static_cast<int>(roster_numbers_.Count());
    for (int i = 1; i <= count_cells; ++i)
      entries_.emplace_back(roster_numbers_.Item(i, 1).Value());
    for (const std::string& label : st_.sLabels) {
      if (!ImportWorkbook(label)) return;
    }
    file_ = roster_->FullName();
    ReportStrangers();
    ReportNotFound();
    // A save in manual calculation recalculates first, so the saved formulas hold the results.
    roster_->Close(true);
    roster_.reset();
    QuitExcel();
    HideProgress();
    ShowTransferWindow();
  } catch (const office::Error& error) {
    Fail(error);
  }
}

std::optional<int> LabDataImport::AskQuizCount() {
  for (;;) {
    const std::string answer = ui::InputBox(
        cx_.host,
        std::string("Transfer data at the end of the semester from labF_name.xls files to the "
                    "lecture roster in this proc.") +
            kTwoLines +
            "Click OK if 27 quizzes were administed online and data transfer of attendance and "
            "optional project score is requested. Otherwise, enter the number of quizzes "
            "administered in lecture this semester? (N.B. This procedure uses this answer to "
            "compute quiz averages irrespective of the setting in the original labF.xls file.)",
        "How many quizzes...", "27");
    if (answer.empty()) return std::nullopt;
    if (const std::optional<int> count = QuizCount(answer)) return count;
  }
}

bool LabDataImport::ImportWorkbook(const std::string& label) {
  const std::string path = platform::JoinPath(Grades(), "lab_" + label + "_" + st_.sTerm + ".xls");
  if (!fs::exists(path)) {
    if (ui::MsgBox(cx_.host,
                   "There is no file with name " + std::string(kCrLf) + path + kTwoLines +
                       "Type OK to continue importation without this file." + kCrLf +
                       "Type CANCEL to exit the importation procedure ",
                   ui::vbOKCancel, "Missing file!") == ui::vbOK) {
      return true;
    }
    roster_->Close(false);
    roster_.reset();
    QuitExcel();
    ShowTransferWindow();
    return false;
  }
  Transfer(ReadWorkbook(path, label), label);
  return true;
}

// Writes the quiz count into the workbook, lets its formulas work, reads its rows and saves it.
std::vector<LabRow> LabDataImport::ReadWorkbook(const std::string& path, const std::string& label) {
  file_ = path;
  auto lab = OpenData(path, false);
  // The count's cell is on "Quizzes" whichever sheet the workbook was saved with in front.
  lab.Sheets().Item(kQuizzes).Range("D2").Value(xl::Value::Number(count_));
  X().Calculate();
  const xl::Range numbers = StudentNumbers(lab);
  const int count = static_cast<int>(numbers.Count());
  std::vector<LabRow> rows;
  rows.reserve(static_cast<std::size_t>(count));
  TickCount() = 0;
  for (int k = 1; k <= count; ++k) {
    LabRow row;
    row.number = numbers.Item(k, 1).Value();
    row.name = StudentCell(numbers, k, kLabName).Value();
    row.attendance = StudentCell(numbers, k, kLabAttendance).Value();
    if (!online_) {
      row.quizzes = StudentCell(numbers, k, kLabQuizzes).Value();
      row.project = StudentCell(numbers, k, kLabProject).Value();
    } else {
      if (k == 1 && !game_) {
        game_ = ui::MsgBox(cx_.host, "Are Trading Game raw points transferring too", ui::vbYesNo,
                           "Is TG in labfile.xls?") == ui::vbYes;
      }
      if (*game_) row.game = StudentCell(numbers, k, kLabGamePoints).Value();
    }
    rows.push_back(std::move(row));
    Tick(10, "Collecting quiz scores, " + std::to_string(k) + " students from " + label,
         90.0 * k / count);
  }
  lab.Close(true);
  return rows;
}

// Each row's results into the first roster row with the same student number; a later workbook
// replaces what an earlier one wrote. Empty numbers name no student on either side.
void LabDataImport::Transfer(const std::vector<LabRow>& rows, const std::string& label) {
  roster_->Activate();
  TickCount() = 0;
  const int count = static_cast<int>(rows.size());
  for (int k = 1; k <= count; ++k) {
    const LabRow& row = rows[static_cast<std::size_t>(k - 1)];
    if (!IsBlankValue(row.number)) {
      const auto number = xl::ToVariant(row.number);
      bool matched = false;
      for (std::size_t e = 0; e < entries_.size(); ++e) {
        RosterEntry& entry = entries_[e];
        if (IsBlankValue(entry.number) || !office::vb::Equal(xl::ToVariant(entry.number), number)) {
          continue;
        }
        const int i = static_cast<int>(e) + 1;
        if (!IsBlankValue(row.attendance))
          CopyValue(RosterCell(i, kRosterAttendance), row.attendance);
        if (!online_) {
          CopyValue(RosterCell(i, kRosterQuizzes), row.quizzes);
          CopyValue(RosterCell(i, kRosterProject), row.project);
        } else if (game_.value_or(false)) {
          if (!IsBlankValue(row.game)) CopyValue(RosterCell(i, kRosterGamePoints), row.game);
          WriteAsText(RosterCell(i, kRosterLabel), label);
        }
        entry.found = true;
        matched = true;
        break;
      }
      if (!matched) {
        strangers_.push_back("lab_" + label + "_" + st_.sTerm + ".xls:  " + Shown(row.name) + "  " +
                             Shown(row.number));
      }
    }
    Tick(10, "Transferring student score " + std::to_string(k) + " from " + label,
         90.0 * k / count);
  }
}

// One box listing every lab row whose student number no roster row holds: nothing of those rows
// reached the roster.
void LabDataImport::ReportStrangers() {
  if (strangers_.empty()) return;
  std::string prompt =
      "These lab rows match no student of the lecture roster, so nothing of them was "
      "transferred:";
  for (const std::string& row : strangers_) prompt += kCrLf + ("    " + row);
  ui::MsgBox(cx_.host, prompt, ui::vbOKOnly, "Make a note of this...");
}

void LabDataImport::ReportNotFound() {
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    if (entries_[e].found || IsBlankValue(entries_[e].number)) continue;
    const int i = static_cast<int>(e) + 1;
    const std::string prompt =
        std::string(
            "The lecture roster contains this student and a matching grade was NOT "
            "found in any lab file.") +
        kCrLf + "  name:  " + CellText(RosterCell(i, kRosterName)) + kCrLf +
        "  SSN :  " + CellText(RosterCell(i, 0)) + kCrLf +
        "  lab :  " + CellText(RosterCell(i, kRosterLab)) + kTwoLines +
        "Click OK to continue reporting mismatches." + kCrLf +
        "Click CANCEL to halt reporting and continue normal processing.";
    if (ui::MsgBox(cx_.host, prompt, ui::vbOKCancel, "Make a note of this...") == ui::vbCancel) {
      return;
    }
  }
}

// Nothing of the run reaches the roster; the lab workbooks saved before keep the quiz count.
void LabDataImport::Fail(const office::Error& error) {
  ui::MsgBox(cx_.host,
             "The lab data could not be transferred into the roster: the trouble is with " + file_ +
                 "." + kTwoLines + ui::ErrorText(error.Number(), error.Description()) + kTwoLines +
                 "The roster was not saved.",
             ui::vbOKOnly | ui::vbCritical);
  if (roster_) {
    office::ResumeNext next;
    next([&] { roster_->Close(false); });
    roster_.reset();
  }
  QuitExcel();
  HideProgress();
  ShowTransferWindow();
}

}  // namespace

std::optional<int> QuizCount(const std::string& answer) {
  // Val stops at a thousands comma, so "1,000" would read as 1.
  if (!office::vb::IsNumericText(answer) || answer.find(',') != std::string::npos) {
    return std::nullopt;
  }
  double value = 0;
  try {
    value = office::vb::Val(answer);
  } catch (const office::Error&) {
    return std::nullopt;  // beyond any number
  }
  if (value != std::floor(value)) return std::nullopt;
  if ((value >= 1 && value <= 10) || value == kOnlineQuizzes) return static_cast<int>(value);
  return std::nullopt;
}

void cmdQuizOnly(CourseContext& cx) {
  LabDataImport(cx).Run();
}

}  // namespace course
