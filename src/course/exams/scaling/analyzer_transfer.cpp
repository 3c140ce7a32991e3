/*
 * Copies one exam's results between the course roster workbook and its exam analyzer workbook in a
 * hidden Excel instance. Run asks the opening question and checks that the roster may be written.
 * Transfer then opens both workbooks, copies the analyzer's scaling parameters into the roster and
 * walks the analyzer's records in order, matching each to a roster row by its student-number key.
 * A matched record's points and version go into the roster, the roster is recalculated, and values
 * chosen by roster type go back into the analyzer. Finish logs each record not transferred, saves
 * both workbooks and shows a summary; an office::Error goes to Fail instead.
 */
#include "course/exams/scaling/analyzer_transfer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_log.h"
#include "course/common/exam_analyzer.h"
#include "course/common/roster_access.h"
#include "course/common/student_numbers.h"
#include "course/common/teacher_workbooks.h"
#include "course/exams/scaling/roster_exam_columns.h"
#include "course/settings/course_progress.h"
#include "course/settings/course_state.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
// Offsets from an analyzer record's student-number cell.
constexpr int kFromRoster = -8;
constexpr int kRawPoints = -2;
constexpr int kName = -1;
constexpr int kVersion = 1;
constexpr int kScreenName = 2;
constexpr int kQuestion = 3;  // question q at q + 3

// The cell's value converted by CStr, not its displayed text.
std::string Text(const xl::Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

// A cell's number where a procedure adds or rounds it: empty is 0, a text must read as one.
double NumberIn(const xl::Value& value) {
  if (value.IsEmpty()) return 0;
  if (value.IsNumber()) return value.number();
  // True counts as -1 and False as 0, as in a VB conversion.
  if (value.IsBoolean()) return value.boolean() ? -1 : 0;
  if (value.IsText() && office::vb::IsNumericText(value.text())) {
    return office::vb::Val(value.text());
  }
  // Any other value, an error cell included, raises Type mismatch, which Run passes to Fail.
  throw office::Error(office::err::kTypeMismatch, "Type mismatch");
}

// Names the exam and the analyzer file, and adds a paragraph for the lab, Part 2 and quiz roster
// types. Other types get only the three choices.
std::string OpeningQuestion(const std::string& type, const std::string& n,
                            const std::string& analyzer) {
  std::string text = "You have requested to transfer data for exam " + n +
                     " into the master roster from the Exam Analysis file." + kTwoLines +
                     "Exam Analysis file: " + analyzer + kTwoLines;
  if (type == kLabRosterType) {
    text += std::string(
                "The procedure also transfers the scaling parameters from the analyzer to the "
                "roster, and transfers the student labsection to the analyzer.  If subsequently "
                "parameters are changed in the roster then also they must manually be changed "
                "in the analyzer before distributing scores to lab instructors.") +
            kTwoLines;
  } else if (type == kPart2RosterType) {
    text += std::string(
                "To the roster from the analyzer the procedure transfers Part 1 raw points and "
                "cutoff parameters.") +
            kCrLf +
            "To the analyzer from the roster the procedure transfers Part 2 and Exam total "
            "scores." +
            kTwoLines +
            "If subsequently parameters or Part 2 scores are changed in the roster then rerun "
            "this procedure and update and overwrite data.  Be smart remembering the rare manual "
            "correction." +
            kTwoLines;
  } else if (type == kQuizRosterType) {
    text += std::string(
                "The procedure also transfers the points on essay/short answers from the roster "
                "to the analyzer. After you inspect the distributions and set the scaling "
                "parameters in the lecture they must be manually typed into the analyzer.") +
            kTwoLines;
  }
  return text + "YES to continue and accept standard settings." + kCrLf +
         "NO to continue and prompt for settings." + kCrLf +
         "CANCEL to exit transfer of exam scores into the roster.";
}

class AnalyzerTransfer {
 public:
  // The grades folder is empty when the course has none set; the log is made with that folder.
  AnalyzerTransfer(CourseContext& cx, std::string exam, RosterExamColumns columns)
      : cx_(cx),
        st_(cx.course),
        n_(std::move(exam)),
        columns_(columns),
        grades_(st_.sDirGrades.value_or("")),
        log_(grades_, cx.clock()) {}

  void Run();

 private:
  // What became of one analyzer record.
  // kReplaced: a later record of the same student wrote over it.
  enum class Outcome { kTransferred, kUnmatched, kNoRawPoints, kReplaced };

  bool Transfer();
  Outcome TransferRecord(int r);
  void IntoRoster(int r, int i, const std::string& number, const xl::Value& points);
  void MatchedInRoster(int r, int i);
  void BackIntoAnalyzer(int r);
  void MakeUp(int r, int i);
  void LogMismatches();
  // A record's raw points as the analyzer shows them, and those with its version: "69/2".
  std::string RawPointsText(int r);
  std::string PointsAndVersion(int r);
  std::string NotTransferred();
  void Finish();
  void Fail(const office::Error& error);

  // The Excel instance and the tick counter are the context's when it supplies them, so other
  // procedures share them; otherwise this object's own are used.
  std::unique_ptr<xl::Application>& Slot() { return cx_.xlApp ? *cx_.xlApp : own_xl_; }
  xl::Application& X() {
    if (!Slot()) throw office::Error(office::err::kObjectNotSet, "Object variable not set");
    return *Slot();
  }
  // Record r is the r-th cell of the analyzer's student_number range; the offset constants pick
  // the record's other cells in that row.
  xl::Range Record(int r, int offset) { return analyzer_numbers_.Item(r, 1).Offset(0, offset); }
  xl::Range RosterCell(int i, int offset) { return StudentCell(roster_numbers_, i, offset); }
  void QuitExcel();
  void Progress(const std::string& caption, double value);
  void HideProgress() { HideCourseProgress(cx_); }
  int& TickCount() { return cx_.nProgressTick ? *cx_.nProgressTick : own_tick_; }
  bool Yes(const std::string& prompt, const std::string& title) {
    return ui::MsgBox(cx_.host, prompt, ui::vbYesNo, title) == ui::vbYes;
  }

  CourseContext& cx_;
  CourseState& st_;
  std::string n_;
  RosterExamColumns columns_;
  std::string grades_;
  CourseLog log_;
  std::unique_ptr<xl::Application> own_xl_;
  int own_tick_ = 0;

  bool standard_ = false;  // YES: accept the standard settings
  std::optional<xl::Workbook> roster_;
  std::optional<xl::Workbook> analyzer_;
  xl::Range roster_numbers_ = xl::Range::Nothing();
  xl::Range analyzer_numbers_ = xl::Range::Nothing();
  std::vector<std::string> numbers_;  // the roster's student numbers as text
  // The 0-based roster row of each student number's key, the first where several share it.
  std::unordered_map<std::string, std::size_t> rows_by_key_;
  std::vector<Outcome> outcomes_;  // per record
  std::vector<int> replaced_by_;   // per record: the later record of its student, 0 for none
  std::vector<int> writer_;        // per roster row: the record of this run last written there
  // Per roster row given a make-up in this run: its place in the make-up list, none if declined.
  std::unordered_map<int, std::optional<int>> make_up_of_row_;
  // The first record with raw points: the one-time questions and the heading are its. Sheets
  // without points sort first in the analyzer and do not count.
  int first_scored_ = 0;
  // Counts records not transferred, of every outcome; the summary subtracts it from the record
  // count.
  int mismatches_ = 0;
  std::vector<std::string> to_inspect_;  // name and number of each record to correct
  int make_ups_ = 0;
  // The analyzer question numbers that form the exam 3 part of the final. They are read once, at
  // the first make-up, and stay 0 until then.
  int first_make_up_question_ = 0;
  int last_make_up_question_ = 0;
  // Unset until asked; an unset answer counts as No.
  std::optional<bool> names_into_roster_;
  std::optional<bool> names_into_analyzer_;
  // Roster values that IntoRoster reads for BackIntoAnalyzer. Which ones are set depends on the
  // roster type, and a type that does not set one leaves the previous record's value.
  xl::Value a_;
  xl::Value b_;
};

void AnalyzerTransfer::Run() {
  // The analyzer is decided before the first question, which names it.
  const std::string analyzer =
      ExamAnalyzerFile(grades_, st_.sRoster, n_, st_.sTerm, cx_.start_excel);
  // YES sets standard_, which skips the later questions on existing parameters and screen names;
  // NO leaves those questions to be asked.
  const auto answer = ui::MsgBox(cx_.host, OpeningQuestion(st_.sRosterType, n_, analyzer),
                                 ui::vbYesNoCancel, "Go get the data for exam " + n_ + "?");
  // Cancel, or a roster that may not be written, restores the menus without opening any workbook.
  if (answer == ui::vbCancel) {
    if (cx_.hide_transfer_window) cx_.hide_transfer_window();
    if (cx_.show_course_menu) cx_.show_course_menu();
    return;
  }
  if (!MayWriteRoster(cx_.host, grades_, st_.sRoster)) {
    if (cx_.hide_transfer_window) cx_.hide_transfer_window();
    if (cx_.show_course_menu) cx_.show_course_menu();
    return;
  }
  standard_ = answer == ui::vbYes;
  log_.Title(" Execute transfer of scores from test analyzer into roster");
  // Stored in the course state before the transfer, so it stays set even when the transfer then
  // fails.
  st_.sAnalyzerFile = analyzer;
  try {
    // A false return has already closed the roster and restored the menus.
    if (!Transfer()) return;
    Finish();
  } catch (const office::Error& error) {
    Fail(error);
  }
}

// Up to the records' end; false when the teacher stopped it at the existing parameters.
bool AnalyzerTransfer::Transfer() {
  if (cx_.hide_transfer_window) cx_.hide_transfer_window();
  Progress("Progress: Preparing to import student scores ...... ", 1);
  // Without a starter in the context a new Application is made; Slot keeps it until QuitExcel.
  Slot() = cx_.start_excel ? cx_.start_excel() : std::make_unique<xl::Application>();
  roster_ = OpenRoster(X(), grades_, st_.sRoster);
  // Recalculated so that the parameter cell read below shows its current value.
  X().Calculate();

  const auto parameters = roster_->Names().Item("max_points" + n_).RefersToRange();
  const xl::Value present = parameters.Value();
  // Empty or zero counts as no parameters yet. Only then, or under YES, does the transfer go on
  // without asking.
  const bool has_parameters = !(present.IsEmpty() || (present.IsNumber() && present.number() == 0));
  if (has_parameters && !standard_ &&
      !Yes("Scaling parameters and raw points for exam #" + n_ +
               " are transferring into the master roster.  But already the roster has scaling "
               "parameters. If you are updating the old numbers for this exam# then no problem. "
               "Be sure." +
               kTwoLines + "Do you wish to continue?",
           "Go get the data for exam " + n_ + "?")) {
    if (cx_.hide_transfer_window) cx_.hide_transfer_window();
    HideProgress();
    if (cx_.show_course_menu) cx_.show_course_menu();
    // Closed without saving, since nothing has been written yet.
    roster_->Close(false);
    roster_.reset();
    QuitExcel();
    return false;
  }

  roster_numbers_ = StudentNumbers(*roster_);
  const long long roster_rows = roster_numbers_.Count();
  numbers_.clear();
  rows_by_key_.clear();
  // Roster rows are 1-based in the range and 0-based in numbers_ and rows_by_key_. try_emplace
  // keeps the first row when two rows share a key, so a later row with that key is never matched.
  for (long long i = 1; i <= roster_rows; ++i) {
    numbers_.push_back(Text(roster_numbers_.Item(static_cast<int>(i), 1).Value()));
    rows_by_key_.try_emplace(StudentNumberKey(numbers_.back()), numbers_.size() - 1);
  }

  xl::OpenOptions options;
  options.UpdateLinks = 0;
  analyzer_ = X().Workbooks().Open(platform::JoinPath(grades_, st_.sAnalyzerFile), options);
  // Calculation is set for the whole instance, so the roster also recalculates only where
  // IntoRoster calls Calculate.
  X().Calculation(xl::kCalculationManual);
  X().Calculate();
  const auto max_points = analyzer_->Names().Item("max_points").RefersToRange();
  // The parameters go along whichever the choice: a first transfer never leaves them empty.
  roster_->Activate();
  // Copies the named cell and the two cells below it, one cell at a time.
  for (int below = 0; below < 3; ++below) {
    parameters.Offset(below, 0).Value(max_points.Offset(below, 0).Value());
  }

  analyzer_->Activate();
  analyzer_numbers_ = analyzer_->Names().Item("student_number").RefersToRange();
  const int records = static_cast<int>(analyzer_numbers_.Count());
  // writer_ has one slot per roster row and replaced_by_ one per record. Records are numbered from
  // 1, so 0 is free to mean none.
  writer_.assign(numbers_.size(), 0);
  replaced_by_.assign(static_cast<std::size_t>(std::max(records, 0)), 0);
  // Each outcome is pushed after TransferRecord returns. A later record may then rewrite it to
  // kReplaced, and it only ever rewrites earlier indexes, which are already present.
  for (int r = 1; r <= records; ++r) outcomes_.push_back(TransferRecord(r));
  return true;
}

// One analyzer record. A record whose raw points are no number (a sheet whose version matches no
// key scores an error) changes nothing; it is reported with the mismatches and the records after
// it go on. A student scanned twice keeps the later record, which writes over the earlier one;
// both are reported.
AnalyzerTransfer::Outcome AnalyzerTransfer::TransferRecord(int r) {
  const std::string number = Text(Record(r, 0).Value());
  const xl::Value points = Record(r, kRawPoints).Value();
  const auto entry = rows_by_key_.find(StudentNumberKey(number));
  // Scored means a number or numeric text; an error or any other text gives kNoRawPoints.
  const bool scored = office::vb::IsNumeric(xl::ToVariant(points));
  // The first scored record counts whether or not it matches a roster row.
  if (scored && first_scored_ == 0) first_scored_ = r;
  Outcome outcome = scored ? Outcome::kUnmatched : Outcome::kNoRawPoints;
  if (scored && entry != rows_by_key_.end()) {
    const int i = static_cast<int>(entry->second) + 1;
    // When this run has already written the row, the earlier record becomes kReplaced and points
    // to this one. With three scans of one student, record 1 points to 2 and record 2 points to 3.
    if (const int earlier = writer_[i - 1]; earlier != 0) {
      outcomes_[static_cast<std::size_t>(earlier - 1)] = Outcome::kReplaced;
      replaced_by_[static_cast<std::size_t>(earlier - 1)] = r;
    }
    writer_[i - 1] = r;
    IntoRoster(r, i, number, points);
    outcome = Outcome::kTransferred;
  }

  // On every tenth record the share is taken against the roster's row count. Record 51 of a
  // 200-row roster gives (51-1)/200 = 0.25, shown as 25. The clamp holds a longer analyzer at 100.
  if (++TickCount() >= 10) {
    const double share = office::vb::RoundHalfEven(
        static_cast<double>(r - 1) / std::max<std::size_t>(numbers_.size(), 1), 2);
    Progress("Progress: Importing scores for student #...... " + std::to_string(r),
             std::clamp(share * 100, 0.0, 100.0));
    TickCount() = 0;
  }
  return outcome;
}

// Record r's points, version and, by roster type, screen name into roster row i, then the row's
// values back into the analyzer.
void AnalyzerTransfer::IntoRoster(int r, int i, const std::string& number,
                                  const xl::Value& points) {
  const xl::Value version = Record(r, kVersion).Value();
  std::string screen_name = Text(Record(r, kScreenName).Value());
  // Asterisks in the analyzer's screen name become spaces before trimming.
  std::replace(screen_name.begin(), screen_name.end(), '*', ' ');
  // For exam 1, a name that begins with four spaces becomes the last four characters of the
  // student number, so 123456789 gives 6789. A number of four characters or fewer is taken whole.
  if (n_ == "1" && screen_name.starts_with("    ")) {
    screen_name = number.substr(number.size() > 4 ? number.size() - 4 : 0);
  }
  // Trims spaces from both ends; a name of spaces only becomes empty.
  const auto first = screen_name.find_first_not_of(' ');
  screen_name = first == std::string::npos
                    ? std::string()
                    : screen_name.substr(first, screen_name.find_last_not_of(' ') - first + 1);

  roster_->Activate();
  RosterCell(i, columns_.raw_points).Value(points);
  RosterCell(i, columns_.version).Value(version);
  // The cells read below must reflect the points just written, and calculation is manual.
  X().Calculate();
  if (st_.sRosterType == kPart2RosterType) {
    if (n_ == "1") WriteAsText(RosterCell(i, kRosterScreenNameOffset), screen_name);
    a_ = RosterCell(i, *columns_.part2_points).Value();
    b_ = RosterCell(i, *columns_.exam_total).Value();
  } else if (st_.sRosterType == kProjectRosterType) {
    if (n_ == "1") WriteAsText(RosterCell(i, kRosterScreenNameOffset), screen_name);
  } else if (st_.sRosterType == kLabRosterType) {
    // Asked once, at the first scored record, and only when that record matches a row. Under YES
    // it is never asked and stays unset, so no screen names are written into a lab roster.
    if (n_ == "1" && r == first_scored_ && !standard_) {
      names_into_roster_ =
          Yes("Do you wish to write student screennames from the exam analyzer into the "
              "roster?",
              "Say Yes only if scantron has screen name");
    }
    if (names_into_roster_.value_or(false)) {
      WriteAsText(RosterCell(i, kRosterScreenNameOffset), screen_name);
    }
    a_ = RosterCell(i, kRosterLabCodeOffset).Value();
    b_ = RosterCell(i, kRosterScreenNameOffset).Value();
  } else if (st_.sRosterType == kQuizRosterType) {
    a_ = RosterCell(i, *columns_.essay_points).Value();
  }
  // A make-up is considered only for exam 4 under the SixKeys protocol.
  if (n_ == "4" && st_.sExamProtocol == "SixKeys") MakeUp(r, i);
  analyzer_->Activate();
  BackIntoAnalyzer(r);
}

void AnalyzerTransfer::BackIntoAnalyzer(int r) {
  if (st_.sRosterType == kPart2RosterType) {
    if (r == first_scored_)
      analyzer_->Sheets().Item("RawData").Range("A6").Value(xl::Value::Text("from Roster"));
    // Part 2 of 12.25 and a total of 80 are written as 12.2/\80, each rounded half-even to one
    // decimal. An empty cell gives 0, and a non-numeric text raises Type mismatch.
    const std::string part2 = office::vb::CStr(office::vb::RoundHalfEven(NumberIn(a_), 1));
    const std::string total = office::vb::CStr(office::vb::RoundHalfEven(NumberIn(b_), 1));
    Record(r, kFromRoster).Value(xl::Value::Text(part2 + "/\\" + total));
  } else if (st_.sRosterType == kLabRosterType) {
    Record(r, kFromRoster).Value(a_);
    // Under YES, names always go back into the analyzer. Otherwise the answer given at the first
    // scored record holds for the rest; it stays unset (No) when that record matched no row.
    if (standard_) {
      names_into_analyzer_ = true;
    } else if (r == first_scored_) {
      names_into_analyzer_ =
          Yes("Do you wish to write student screennames from the roster into the exam analyzer for "
              "later making standings?",
              "Say Yes");
    }
    if (names_into_analyzer_.value_or(false)) {
      // Text goes through WriteAsText; any other value is copied as it is.
      if (b_.IsText()) {
        WriteAsText(Record(r, kScreenName), b_.text());
      } else {
        Record(r, kScreenName).Value(b_);
      }
    }
  } else if (st_.sRosterType == kQuizRosterType) {
    Record(r, kFromRoster).Value(a_);
  }
}

// A student who took the final without an exam 3 score may have the final's exam-3 questions
// recorded as a make-up.
void AnalyzerTransfer::MakeUp(int r, int i) {
  // Exam 3's roster columns: the make-up is judged by its raw points and marked in its version
  // cell.
  const RosterExamColumns exam3 = *ExamColumns(st_.sRosterType, "3");
  const std::string number = Text(Record(r, 0).Value());
  const xl::Value exam3_points = RosterCell(i, exam3.raw_points).Value();
  // Proceeds only when exam 3's raw points are empty or 0; any other value leaves the row
  // untouched.
  if (!(exam3_points.IsEmpty() || (exam3_points.IsNumber() && exam3_points.number() == 0))) return;
  // A student scanned twice is asked about once; the later sheet's points take the earlier's place.
  std::optional<int> slot;
  // For a row seen before, a decline stays a decline without asking again, and an acceptance
  // reuses its place in the list.
  if (const auto earlier = make_up_of_row_.find(i); earlier != make_up_of_row_.end()) {
    if (!earlier->second) return;
    slot = earlier->second;
  } else if (!Yes("Student #" + number +
                      " took the final but does not have an exam 3 score.  Do you want to "
                      "automatically impute and record a score for the make-up exam (yes is "
                      "recommended)?",
                  "Make-up exam 3...")) {
    make_up_of_row_.emplace(i, std::nullopt);
    return;
  }
  // The first make-up of the run reads cells below the analyzer's last student number, one column
  // left: the last make-up question 3 rows down, the first 4 down, the maximum 5 down and the mean
  // 6 down. The maximum and mean go 35 rows below max_points4, one column left and one right.
  if (first_make_up_question_ == 0) {
    analyzer_->Activate();
    analyzer_->Sheets().Item("RawData").Select();
    const auto last = analyzer_numbers_.Item(static_cast<int>(analyzer_numbers_.Count()), 1);
    last_make_up_question_ = static_cast<int>(NumberIn(last.Offset(3, -1).Value()));
    first_make_up_question_ = static_cast<int>(NumberIn(last.Offset(4, -1).Value()));
    const xl::Value maximum = last.Offset(5, -1).Value();
    const xl::Value mean = last.Offset(6, -1).Value();
    roster_->Activate();
    const auto final_parameters = roster_->Names().Item("max_points4").RefersToRange();
    final_parameters.Offset(35, -1).Value(maximum);
    final_parameters.Offset(35, 1).Value(mean);
  }
  analyzer_->Activate();
  double points = 0;
  // Sums this record's answers to those questions. With questions 41 to 50 that is the cells at
  // offsets 44 to 53; empty cells count 0.
  for (int q = first_make_up_question_; q <= last_make_up_question_; ++q) {
    points += NumberIn(Record(r, q + kQuestion).Value());
  }
  roster_->Activate();
  const auto list = roster_->Names().Item("first_ex3_makeup").RefersToRange();
  // A new row takes the next place, starting at 0. The student number goes in the list's first
  // column and the points in the next.
  if (!slot) slot = make_ups_++;
  make_up_of_row_[i] = slot;
  WriteAsText(list.Offset(*slot, 0), number);
  list.Offset(*slot, 1).Value(xl::Value::Number(points));
  RosterCell(i, exam3.version).Value(xl::Value::Text("make-up"));
}

// The log's line for every record not transferred, in record order; the records the teacher has to
// correct in the analyzer are also kept for the summary.
void AnalyzerTransfer::LogMismatches() {
  HideProgress();
  analyzer_->Activate();
  for (std::size_t j = 0; j < outcomes_.size(); ++j) {
    const Outcome outcome = outcomes_[j];
    if (outcome == Outcome::kTransferred) continue;
    const int r = static_cast<int>(j) + 1;
    const std::string student = Text(Record(r, kName).Value()) + " " + Text(Record(r, 0).Value());
    // Unmatched records, replaced records and records without raw points all count as mismatches.
    // Only the last two also go into the summary's list to correct.
    const char* what = outcome == Outcome::kUnmatched     ? "SSN MISMATCH: "
                       : outcome == Outcome::kNoRawPoints ? "NO RAW POINTS: "
                                                          : "SSN REPEATED: ";
    std::string line = what + student + "  (RawPoints/Ver)=(" + PointsAndVersion(r) + ")";
    if (outcome == Outcome::kReplaced) {
      const int later = replaced_by_[j];
      line += " replaced by the later record #" + std::to_string(later) + " (" +
              PointsAndVersion(later) + ")";
      to_inspect_.push_back(student + "  (scanned twice: " + RawPointsText(r) +
                            " points replaced by the later record's " + RawPointsText(later) + ")");
    } else if (outcome == Outcome::kNoRawPoints) {
      to_inspect_.push_back(student + "  (no raw points)");
    }
    log_.Exception(line);
    ++mismatches_;
  }
}

std::string AnalyzerTransfer::RawPointsText(int r) {
  const xl::Range points = Record(r, kRawPoints);
  // An error value takes the cell's displayed text; any other value goes through Text.
  return points.Value().IsError() ? points.Text() : Text(points.Value());
}

std::string AnalyzerTransfer::PointsAndVersion(int r) {
  return RawPointsText(r) + "/" + Text(Record(r, kVersion).Value());
}

void AnalyzerTransfer::Finish() {
  LogMismatches();
  // Both workbooks are saved as they close, the roster with this run's parameters, points and
  // make-ups.
  analyzer_->Close(true);
  analyzer_.reset();
  roster_->Close(true);
  roster_.reset();
  // With 120 records and 3 mismatches, 117 are reported as transferred. A replaced record counts
  // as a mismatch even though its student's later record was transferred.
  const int processed = static_cast<int>(outcomes_.size());
  std::string summary =
      std::string("The data transfer is finished.") + kCrLf +
      "  number of grades successfully transferred: " + std::to_string(processed - mismatches_) +
      kCrLf + "              number of mismatched scores:  " + std::to_string(mismatches_) + kCrLf +
      "                       = total number of scores      " + std::to_string(processed);
  if (!to_inspect_.empty()) {
    summary += std::string(kTwoLines) + "Not transferred; inspect these records in the file " +
               st_.sAnalyzerFile + " that is in your grades folder:";
    for (const std::string& student : to_inspect_) summary += kCrLf + ("    " + student);
  }
  if (mismatches_ > 0) {
    summary += std::string(kTwoLines) + "See Report.txt for specific mismatches";
  } else {
    log_.Exception("No exceptions reported during transfer from analyzer to roster");
  }
  // The fixed pitch keeps the padded counts lined up.
  ui::MsgBox(cx_.host, summary, ui::vbOKOnly | ui::kFixedPitchPrompt);
  QuitExcel();
  if (cx_.show_transfer_window) cx_.show_transfer_window();
}

void AnalyzerTransfer::Fail(const office::Error& error) {
  HideProgress();
  if (error.Number() == office::err::kExcelFailure) {
    ui::MsgBox(cx_.host, "There is a problem opening some excel file.",
               ui::vbOKOnly | ui::vbCritical,
               "CorvaneTell Quill to improve this errortrap in frmTransferExamData");
  } else {
    // The instance draws nothing on screen: the teacher gets copies of its open workbooks, as
    // they stand, unsaved.
    if (Slot()) {
      try {
        ShowWorkbooksToTeacher(*Slot(), cx_.host, cx_.launcher);
      } catch (const office::Error&) {
        // The copies are a courtesy; the failure is reported below either way.
      }
    }
    ui::MsgBox(cx_.host,
               "error #: " + std::to_string(error.Number()) + "\rError: " + error.Description(),
               ui::vbOKOnly | ui::vbCritical, "CorvaneUnknown error");
  }
  // Fail saves neither workbook: the handles are dropped without Close before the instance is
  // quit.
  analyzer_.reset();
  roster_.reset();
  QuitExcel();
  if (cx_.show_course_menu) cx_.show_course_menu();
}

void AnalyzerTransfer::QuitExcel() {
  // A failing Quit is ignored; the slot is emptied either way.
  if (!Slot()) return;
  office::ResumeNext next;
  next([&] { Slot()->Quit(); });
  Slot().reset();
}

void AnalyzerTransfer::Progress(const std::string& caption, double value) {
  ShowCourseProgress(cx_, caption, value);
}

}  // namespace

// None when the roster type has no columns for the exam.
std::optional<int> ExamRawPointsOffset(const std::string& roster_type, const std::string& exam) {
  const auto columns = ExamColumns(roster_type, exam);
  if (!columns) return std::nullopt;
  return columns->raw_points;
}

void cmdImportAnalyzer(CourseContext& cx, const std::string& exam_number) {
  const auto offset = ExamRawPointsOffset(cx.course.sRosterType, exam_number);
  if (!offset) {
    ui::MsgBox(cx.host,
               "Exam " + exam_number + " cannot be transferred into a roster of type " +
                   cx.course.sRosterType +
                   ": that roster has no columns for it.  Choose exam 1 to 4; after the "
                   "standings, open the course menu again to reload the course settings.",
               ui::vbOKOnly, "Nothing transferred");
    return;
  }
  // The columns are looked up again here; the check above has shown they exist.
  AnalyzerTransfer(cx, exam_number, *ExamColumns(cx.course.sRosterType, exam_number)).Run();
}

}  // namespace course
