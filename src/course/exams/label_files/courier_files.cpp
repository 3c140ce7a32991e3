/*
 * Shares one exam's Exam Analyzer rows out among the course's lab labels and writes one courier
 * workbook per label. Run confirms and checks the labels, OpenAnalyzer reads max points and
 * student numbers, Assign gives each row a label and LeaveOutReplaced takes earlier scans back
 * out, MakeWorkbook fills and saves each label's workbook, and Finish reports. assigned_ and
 * counts_ are filled by Assign and read by MakeWorkbook and Finish; Excel stays open from
 * OpenAnalyzer until Finish or an early stop quits it.
 */
#include "course/exams/label_files/courier_files.h"

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_run.h"
#include "course/common/exam_analyzer.h"
#include "course/common/label_match.h"
#include "course/common/roster_access.h"
#include "course/common/student_numbers.h"
#include "course/common/template_access.h"
#include "course/common/typed_names.h"
#include "course/settings/course_state.h"
#include "course/settings/load_course_settings.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
// Two characters, a slash then a backslash, that split the Part 2 section text; hence the skip of
// two after a match in WriteRow.
constexpr const char* kSeparator = "/\\";
// Offsets from an analyzer record's student-number cell.
constexpr int kRawPoints = -2;
constexpr int kName = -1;

std::string Str(long long n) {
  return std::to_string(n);
}

std::string TextOf(const xl::Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

// A cell's value read as a number from the beginning of its text, rounded to two decimals.
double NumberOf(const xl::Value& value, double factor = 1) {
  // Val reads only a leading number, so "87.5 pts" gives 87.5 and text without one gives 0; a
  // factor of 100 turns 0.5 into 50.
  double number = 0;
  try {
    number = office::vb::Val(TextOf(value));
  } catch (const office::Error&) {
    number = 0;  // too large for a number: none to round
  }
  return office::vb::RoundHalfEven(number * factor, 2);
}

// One analyzer row: its cells at offsets −8 to +1 from its student number.
struct AnalyzerRow {
  std::array<xl::Value, 10> cells;
  const xl::Value& At(int offset) const { return cells[offset + 8]; }
};

class CourierFiles : CourseRun {
 public:
  CourierFiles(CourseContext& cx, std::string exam) : CourseRun(cx), st_(cx.course), n_(exam) {}
  void Run();

 private:
  bool OpenAnalyzer();
  void Assign();
  void LeaveOutReplaced();
  // Makes the label's workbook; its number of rows written, none when it was not saved.
  std::optional<int> MakeWorkbook(std::size_t label, bool& first_done);
  void WriteRow(const xl::Range& numbers, int j, const AnalyzerRow& row);
  void Finish();

  std::string Path(const std::string& file) const {
    return platform::JoinPath(st_.sDirGrades.value_or(""), file);
  }
  // Part 2 rosters send every row to the first label, take the summer template and write another
  // column layout.
  bool Part2() const { return st_.sRosterType == kPart2RosterType; }

  CourseState& st_;
  std::string n_;
  std::optional<xl::Workbook> analyzer_;
  xl::Range analyzer_numbers_ = xl::Range::Nothing();
  // The three cells from the analyzer's max_points name down, copied into each courier's cells of
  // the same name.
  std::array<xl::Value, 3> max_points_;
  int rows_ = 0;
  // Row r at index r-1: its label, or none when it matched none or was replaced by a later scan.
  std::vector<std::optional<std::size_t>> assigned_;
  // Rows per label, kept equal to the rows of assigned_ holding that label, since it sizes the
  // block each workbook grows.
  std::vector<int> counts_;
  // The records of students scanned again later, each with the record that replaced it.
  std::vector<std::pair<int, int>> replaced_;
  int exported_ = 0;
  std::vector<std::string> not_written_;
};

void CourierFiles::Run() {
  if (ui::MsgBox(cx_.host,
                 "You have requested to transfer data for exam " + n_ + kCrLf +
                     "  from the exam analyzer into one or more label files." + kTwoLines +
                     "Later you may open and read printing instructions in " + kCrLf +
                     "  the label file that this procedure creates." + kTwoLines +
                     "Do you wish to continue?",
                 ui::vbYesNo, "Distribute the data for exam " + n_ + "?") != ui::vbYes) {
    if (cx_.hide_transfer_window) cx_.hide_transfer_window();
    ShowCourseMenu();
    return;
  }
  LoadCourseSettings(cx_);
  if (cx_.hide_transfer_window) cx_.hide_transfer_window();
  // Checked before Excel starts, so a bad label leaves nothing to close.
  if (const std::optional<std::string> fault = LabelsPathFault(st_.sLabels)) {
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation);
    ShowCourseMenu();
    return;
  }
  Progress("Progress: Arranging scores to export ...... ", 1);
  st_.sAnalyzerFile =
      ExamAnalyzerFile(st_.sDirGrades.value_or(""), st_.sRoster, n_, st_.sTerm, cx_.start_excel);
  if (!OpenAnalyzer()) return;
  Assign();
  bool first_done = false;
  // Once one label has got past its template, a later failing template only lists its file and the
  // loop goes on.
  for (std::size_t k = 0; k < st_.sLabels.size(); ++k) {
    const std::optional<int> written = MakeWorkbook(k, first_done);
    if (!written && !first_done) return;  // the template could not be opened: stopped
    if (written) exported_ += *written;
  }
  Finish();
}

bool CourierFiles::OpenAnalyzer() {
  const std::string path = Path(st_.sAnalyzerFile);
  try {
    // A failed start is raised as an error so the one catch below handles it like a failed open.
    if (!StartExcel()) throw office::Error(office::err::kObjectNotSet, "Excel could not start");
    analyzer_ = OpenData(path, true);
    // Calculation is an instance-wide setting, so the couriers opened later are written with it
    // manual too.
    X().Calculation(xl::kCalculationManual);
    const xl::Range max_points = analyzer_->Names().Item("max_points").RefersToRange();
    // The points values lie in the named cell and the two below it.
    for (int i = 0; i < 3; ++i) max_points_[i] = max_points.Offset(i, 0).Value();
    analyzer_numbers_ = StudentNumbers(*analyzer_);
    rows_ = static_cast<int>(analyzer_numbers_.Count());
  } catch (const office::Error& e) {
    analyzer_.reset();
    QuitExcel();
    HideProgress();
    ui::MsgBox(cx_.host, "The Exam Analyzer " + path +
                             " could not be opened, so no label file was made." + kTwoLines +
                             e.Description());
    ShowCourseMenu();
    return false;
  }
  return true;
}

void CourierFiles::Assign() {
  counts_.assign(st_.sLabels.size(), 0);
  assigned_.assign(rows_, std::nullopt);
  for (int r = 1; r <= rows_; ++r) {
    std::optional<std::size_t> label;
    if (Part2()) {
      if (!st_.sLabels.empty()) label = 0;
    } else {
      std::string text;
      try {
        // Labels are matched against the text 8 cells before the student number.
        text = TextOf(StudentCell(analyzer_numbers_, r, -8).Value());
      } catch (const office::Error&) {
        text.clear();  // a row that cannot be read matches no label
      }
      label = MatchLabel(st_.sLabels, text);
    }
    if (label) ++counts_[*label];
    assigned_[r - 1] = label;
    // Progress rises to 80 percent here: row 50 of 200 gives 20.
    Tick(10, "Progress: Arranging scores to export ...... ", 80.0 * r / rows_);
  }
  // Runs after the counts are made, since it lowers the count of each row it takes out.
  LeaveOutReplaced();
}

// A student scanned twice keeps the later record with points in the analyzer's order, as the
// transfer into the roster does: the earlier goes to no label file, so that no lab instructor
// lists the student twice with two scores.
void CourierFiles::LeaveOutReplaced() {
  std::unordered_map<std::string, int> last_of;  // by student-number key: the latest record
  for (int r = 1; r <= rows_; ++r) {
    std::optional<std::string> key;
    try {
      // A row whose raw points are not numeric neither replaces another nor is replaced.
      if (!office::vb::IsNumeric(
              xl::ToVariant(StudentCell(analyzer_numbers_, r, kRawPoints).Value())))
        continue;
      // Keyed so that "00777001" and "777001" are one student.
      key = KnownStudentNumberKey(TextOf(StudentCell(analyzer_numbers_, r, 0).Value()));
    } catch (const office::Error&) {
      continue;  // a row that cannot be read replaces nothing
    }
    // A sheet without a readable number (none bubbled, "?????????", "*") names no one: it is
    // never taken for another sheet of the same student.
    if (!key) continue;
    // The first row of a key is stored and each later one takes its place: rows 3, 9 and 15 of one
    // student give the pairs (3, 9) and (9, 15), leaving only row 15 assigned.
    const auto [entry, first] = last_of.try_emplace(*key, r);
    if (first) continue;
    const int earlier = entry->second;
    entry->second = r;
    replaced_.emplace_back(earlier, r);
    // The count lowered is that of the earlier row's own label, which may differ from the later
    // row's.
    if (const auto label = assigned_[earlier - 1]) --counts_[*label];
    assigned_[earlier - 1].reset();
  }
}

std::optional<int> CourierFiles::MakeWorkbook(std::size_t label, bool& first_done) {
  const std::string& name = st_.sLabels[label];
  const std::string target = Path("exam" + n_ + "_" + name + "_" + st_.sTerm + ".xls");
  const char* file = Part2() ? "master_courier_summer.xls" : "master_courier.xls";
  std::optional<xl::Workbook> courier;
  try {
    courier = OpenTemplate(X(), cx_.template_folder, file);
  } catch (const office::Error& e) {
    // Only a failure on the first label stops the run: the analyzer is closed unsaved, Excel quit
    // and the menu shown, while first_done stays false so Run returns without Finish.
    if (first_done) {
      not_written_.push_back(target);
      return std::nullopt;
    }
    analyzer_->Close(false);
    analyzer_.reset();
    QuitExcel();
    HideProgress();
    ui::MsgBox(cx_.host, "The courier template " + platform::JoinPath(cx_.template_folder, file) +
                             " could not be opened, so no label file was made." + kTwoLines +
                             e.Description());
    ShowCourseMenu();
    return std::nullopt;
  }
  int j = 0;
  try {
    const xl::Range max_points = courier->Names().Item("max_points").RefersToRange();
    // The analyzer's max points go into the courier's own max_points cells.
    for (int i = 0; i < 3; ++i) max_points.Offset(i, 0).Value(max_points_[i]);
    X().Range("B1").Value(xl::Value::Text("Exam " + n_));
    X().Range("B2").Value(xl::Value::Text(st_.sTerm));
    // The count passed equals the rows the loop below writes.
    GrowBlock(8, counts_[label], [](int) {});
    const xl::Range numbers = StudentNumbers(*courier);
    for (int r = 1; r <= rows_; ++r) {
      // An unassigned row's nullopt never equals a label index.
      if (assigned_[r - 1] != label) continue;
      Tick(10, "Progress: Exporting to .... " + name + ", " + Str(exported_ + j + 4) + " scores",
           90.0 * (exported_ + j) / rows_);
      AnalyzerRow row;
      // All ten cells from offset -8 to +1 are read before writing, with j counting the courier's
      // rows from 1.
      for (int offset = -8; offset <= 1; ++offset) {
        row.cells[offset + 8] = StudentCell(analyzer_numbers_, r, offset).Value();
      }
      ++j;
      WriteRow(numbers, j, row);
    }
    // Any failure up to and including this SaveAs lists the target, closes the courier unsaved and
    // sets first_done, so a later failing template no longer stops the run.
    courier->SaveAs(target);
  } catch (const office::Error&) {
    not_written_.push_back(target);
    office::ResumeNext next;
    next([&] { courier->Close(false); });
    first_done = true;
    return std::nullopt;
  }
  // From the first sort on, a failing step is passed over.
  first_done = true;
  office::ResumeNext next;
  next([&] { X().Goto("Only_sort_this_data"); });
  // Sorted ascending on the column of G7; a failing sort leaves the rows in analyzer order.
  next([&] { X().Selection().Sort(X().Range("G7"), 1, std::nullopt, 1, 0, 1, false, 1); });
  next([&] { X().Range("A1").Select(); });
  bool saved = true;
  try {
    // Writes the sorted rows over the file SaveAs made; when this fails the target is listed and
    // its rows left out of exported_.
    courier->Save();
  } catch (const office::Error&) {
    saved = false;
  }
  next([&] { courier->Close(false); });
  if (!saved) {
    not_written_.push_back(target);
    return std::nullopt;
  }
  return j;
}

void CourierFiles::WriteRow(const xl::Range& numbers, int j, const AnalyzerRow& row) {
  // Courier cells by offset from its j-th student number; copy writes an analyzer offset into a
  // courier offset.
  const auto cell = [&](int offset) { return StudentCell(numbers, j, offset); };
  const auto copy = [&](int to, int from) { CopyValue(cell(to), row.At(from)); };
  copy(-6, -6);
  copy(-5, -5);
  copy(-1, -1);
  copy(0, 0);
  copy(1, 1);
  if (Part2()) {
    // Part 2 splits the text at -8 on the separator: A/\B/\C puts A at -4 and B at +2; text
    // without it goes whole to -4 and +2 is emptied.
    const std::string text = TextOf(row.At(-8));
    const std::size_t at = text.find(kSeparator);
    if (at == std::string::npos) {
      CopyValue(cell(-4), row.At(-8));
      cell(2).Value(xl::Value());
    } else {
      const std::string rest = text.substr(at + 2);
      WriteAsText(cell(-4), text.substr(0, at));
      WriteAsText(cell(2), rest.substr(0, rest.find(kSeparator)));
    }
    copy(-3, -4);
    cell(-2).Value(xl::Value::Number(NumberOf(row.At(-3), 100)));
    if (j == 1) {
      X().Range("D6").Value(xl::Value::Text("Part 2 Score"));
      X().Range("E6").Value(xl::Value::Text("Part 1 Score"));
      X().Range("F6").Value(xl::Value::Text("Part 1 Raw%"));
    }
    return;
  }
  // Otherwise the section text at -8 goes to -7 and the points at -3 are rounded to two decimals.
  copy(-7, -8);
  copy(-4, -4);
  cell(-3).Value(xl::Value::Number(NumberOf(row.At(-3))));
  // Project rosters leave the courier's -2 as the template has it.
  if (st_.sRosterType != kProjectRosterType) copy(-2, -2);
}

void CourierFiles::Finish() {
  HideProgress();
  // Replaced rows are unassigned too and each is the earlier of one pair only, so they are
  // subtracted: 100 rows with 7 unassigned, 2 of them replaced, report 5 mismatches.
  int unmatched = -static_cast<int>(replaced_.size());
  for (const auto& label : assigned_) unmatched += label ? 0 : 1;
  std::string text = "The export procedure is finished." + std::string(kTwoLines) +
                     "Number of exam scores exported: " + Str(exported_) + kCrLf +
                     "          Number of mismatches: " + Str(unmatched) + kCrLf;
  if (!replaced_.empty()) {
    text +=
        "      Replaced by a later scan: " + Str(static_cast<long long>(replaced_.size())) + kCrLf;
  }
  text += "   Total number of exam scores: " + Str(rows_);
  if (!replaced_.empty()) {
    text += std::string(kTwoLines) +
            "These students were scanned twice; only the later record went to a label file:";
    // A name that cannot be read leaves the line with an empty student.
    office::ResumeNext unreadable;
    for (const auto& [earlier, later] : replaced_) {
      std::string student;
      unreadable([&] {
        student = TextOf(StudentCell(analyzer_numbers_, earlier, kName).Value()) + " " +
                  TextOf(StudentCell(analyzer_numbers_, earlier, 0).Value());
      });
      text += kCrLf + ("    " + student + "  (record " + Str(earlier) + " replaced by record " +
                       Str(later) + ")");
    }
  }
  office::ResumeNext next;
  next([&] { analyzer_->Close(false); });
  analyzer_.reset();
  if (!not_written_.empty()) {
    text += std::string(kTwoLines) + "These label files were not written:";
    for (const std::string& file : not_written_) text += kCrLf + file;
  }
  // Fixed pitch so the padded labels of the counts line up.
  ui::MsgBox(cx_.host, text, ui::vbOKOnly | ui::kFixedPitchPrompt);
  QuitExcel();
  ShowCourseMenu();
}

}  // namespace

void cmdExportScores(CourseContext& cx, const std::string& exam_number) {
  CourierFiles(cx, exam_number).Run();
}

}  // namespace course
