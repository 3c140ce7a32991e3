#include "course/imports/gradebook_merge.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "course/common/teacher_workbooks.h"
#include "course/imports/gradebook_dates.h"
#include "course/imports/roster_new_student.h"
#include "course/settings/lab_codes.h"
#include "office/common/vb_value.h"
#include "office/excel/calc/cell_address.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/window.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
constexpr int kMostRosterRows = 1000;
constexpr int kMostRecords = 1001;

std::string Text(const xl::Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

[[noreturn]] void OutOfRange(const std::string& what = {}) {
  throw office::Error(office::err::kSubscriptOutOfRange,
                      what.empty() ? "Subscript out of range" : "Subscript out of range: " + what);
}

class GradebookMerge {
 public:
  GradebookMerge(CourseRun& run, CourseContext& cx, const GradebookPlan& plan,
                 GradebookBooks& books)
      : run_(run),
        cx_(cx),
        plan_(plan),
        books_(books),
        grades_(cx.course.sDirGrades.value_or("")),
        log_(grades_, cx.clock()) {}

  void Run();

 private:
  void ReadRoster();
  int RecordCount() const;
  bool IsBlank(int r) const;
  void NoteLinesRunTogether(int r);
  int LastColumnRead() const;
  bool LeftOutAsDamaged(int r);
  void Process(int r, const xl::Value& username);
  bool HasScore(int r) const;
  std::optional<int> Find(const xl::Value& username) const;
  bool WriteScores(int r, int i, const xl::Value& username);
  void Insert(int r, const xl::Value& username);
  void Exception(const std::string& line) {
    log_.Exception(line);
    exceptions_ = true;
  }
  void Finish();

  xl::Value Record(int r, int column) const { return download_->Cells(r + 1, column).Value(); }
  int Rows() const { return static_cast<int>(usernames_.size()); }

  CourseRun& run_;
  CourseContext& cx_;
  const GradebookPlan& plan_;
  GradebookBooks& books_;
  std::string grades_;
  CourseLog log_;
  xl::WorksheetFunction functions_;

  std::optional<xl::Worksheet> download_;
  xl::Range numbers_ = xl::Range::Nothing();
  std::vector<xl::Value> usernames_;
  // A row inserted with a section that is no number has no group.
  std::vector<std::optional<long>> groups_;
  std::optional<ColumnShifts> shifts_;
  bool asked_unscored_ = false;
  bool skip_unscored_ = false;
  bool insert_all_ = false;
  bool exceptions_ = false;
  bool unmatched_ = false;
  int processed_ = 0;
  // What became of the download's records: the summary accounts for every one.
  int records_ = 0;
  int merged_ = 0;
  int skipped_ = 0;
  int refused_ = 0;
  // Scores of matched records left out because the exam dates move them onto a column another
  // operation keeps.
  int held_back_ = 0;
  // Records whose fields ran over line ends of a text download.
  int run_together_ = 0;
  // The fields of each line of a text download, the heading's first; none for a workbook.
  std::optional<std::vector<std::size_t>> line_widths_;
  // Lines of a text download cut short, refused.
  int damaged_ = 0;
};

void GradebookMerge::Run() {
  run_.TickCount() = 0;
  log_.Title(" Execute importation of eScores into roster from " + plan_.file);
  books_.download->Activate();
  download_ = run_.X().ActiveSheet();
  books_.roster->Activate();
  ReadRoster();
  line_widths_ = xl::TextFileRowWidths(platform::JoinPath(grades_, plan_.file),
                                       DownloadOneLineColumns(plan_.username_column));
  const int records = RecordCount();
  for (int r = 1; r <= records; ++r) {
    if (IsBlank(r)) continue;
    ++records_;
    if (LeftOutAsDamaged(r)) continue;
    NoteLinesRunTogether(r);
    const xl::Value username = Record(r, plan_.username_column);
    if (!functions_.IsText(username) && !functions_.IsNumber(username)) {
      ++refused_;
      Exception("Record " + std::to_string(r) + " of the download (sheet row " +
                std::to_string(r + 1) + ") has no username: nothing of it was imported.");
      continue;
    }
    if (!asked_unscored_) {
      asked_unscored_ = true;
      skip_unscored_ =
          ui::MsgBox(cx_.host,
                     std::string("Click YES to ignore records from Blackboard that contain no "
                                 "scores.") +
                         kCrLf +
                         "Click NO to import student datasets and add rows in roster.xls for "
                         "records that contain no scores.",
                     ui::vbYesNo, "Yes to speed processing w/ no lost data") == ui::vbYes;
    }
    if (skip_unscored_ && !HasScore(r)) {
      ++skipped_;
      continue;
    }
    Process(r, username);
  }
  Finish();
}

// The last sheet row that holds anything, less the heading row.
int GradebookMerge::RecordCount() const {
  constexpr int kLastCellType = 11;
  return download_->Cells().SpecialCells(kLastCellType).Row() - 1;
}

// Whether record r holds nothing the import reads: a row left empty is no record.
bool GradebookMerge::IsBlank(int r) const {
  std::vector<int> columns = {kDownloadLastNameColumn, kDownloadFirstNameColumn,
                              kDownloadNumberColumn, kDownloadSectionColumn, plan_.username_column};
  columns.insert(columns.end(), plan_.exam_headings.begin(), plan_.exam_headings.end());
  if (plan_.quizzes) {
    for (int column = plan_.quizzes->first; column <= plan_.quizzes->last; ++column)
      columns.push_back(column);
  }
  return std::all_of(columns.begin(), columns.end(),
                     [&](int column) { return Record(r, column).IsEmpty(); });
}

// A record whose names, number, section or username hold a line end ran over lines of the file (a
// quote opened in one line and closed in another): lines that may be records of their own are in
// it, unread as such. The log names the record and what it holds, and the summary counts it.
void GradebookMerge::NoteLinesRunTogether(int r) {
  for (int column : {kDownloadLastNameColumn, kDownloadFirstNameColumn, kDownloadNumberColumn,
                     kDownloadSectionColumn, plan_.username_column}) {
    const xl::Value field = Record(r, column);
    if (!field.IsText() || field.text().find_first_of("\r\n") == std::string::npos) continue;
    ++run_together_;
    // The lines it holds, separated by " | ", on one line of the log.
    const std::string& text = field.text();
    std::string lines;
    for (std::size_t at = 0;;) {
      const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
      lines += text.substr(at, end - at);
      if (end == text.size()) break;
      lines += " | ";
      at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    Exception("Record " + std::to_string(r) + " of the download (sheet row " +
              std::to_string(r + 1) + ") runs over several lines of the file: its column " +
              xl::ColumnLetters(column - 1) + " holds \"" + lines +
              "\". Records of the file among those lines were not imported; check the download.");
    return;
  }
}

// The last download column the import reads.
int GradebookMerge::LastColumnRead() const {
  int last = std::max({kDownloadLastNameColumn, kDownloadFirstNameColumn, kDownloadNumberColumn,
                       kDownloadSectionColumn, plan_.username_column});
  for (int column : plan_.exam_headings) last = std::max(last, column);
  if (plan_.quizzes) last = std::max(last, plan_.quizzes->last);
  return last;
}

// A line of a text download that ends before a field that the heading has and the import reads (a
// damaged line, cut short) is no whole record: nothing of it is imported, and the log names it with
// what it holds.
bool GradebookMerge::LeftOutAsDamaged(int r) {
  if (!line_widths_ || static_cast<std::size_t>(r) >= line_widths_->size()) return false;
  const std::size_t width = (*line_widths_)[r];
  const std::size_t heading = (*line_widths_)[0];
  if (width >= std::min(heading, static_cast<std::size_t>(LastColumnRead()))) return false;
  std::string fields;
  for (int column = 1; column <= static_cast<int>(width); ++column)
    fields += (column > 1 ? "," : "") + Text(Record(r, column));
  ++refused_;
  ++damaged_;
  Exception("Record " + std::to_string(r) + " of the download (sheet row " + std::to_string(r + 1) +
            ", \"" + fields + "\") is cut short: it ends after " + std::to_string(width) +
            " of the heading's " + std::to_string(heading) +
            " fields, and nothing of it was imported; check the download.");
  return true;
}

void GradebookMerge::ReadRoster() {
  numbers_ = StudentNumbers(*books_.roster);
  const long long rows = numbers_.Count();
  if (rows > kMostRosterRows) OutOfRange();
  for (int i = 1; i <= rows; ++i) {
    usernames_.push_back(StudentCell(numbers_, i, plan_.columns.username).Value());
    groups_.push_back(DateGroup(StudentCell(numbers_, i, 1).Value()));
  }
}

bool GradebookMerge::HasScore(int r) const {
  for (int column : plan_.exam_headings) {
    if (functions_.IsNumber(Record(r, column))) return true;
  }
  if (!plan_.quizzes) return false;
  for (int column = plan_.quizzes->first; column <= plan_.quizzes->last; ++column) {
    if (functions_.IsNumber(Record(r, column))) return true;
  }
  return false;
}

void GradebookMerge::Process(int r, const xl::Value& username) {
  books_.roster->Activate();
  if (!shifts_) {
    shifts_ = ShiftsOf(ReadPassedDates(*books_.roster, static_cast<int>(plan_.exam_headings.size()),
                                       DateSerial(cx_.clock())));
  }
  if (processed_ >= kMostRecords) OutOfRange();
  const int held_back_before = held_back_;
  bool written = false;
  for (;;) {
    if (const std::optional<int> row = Find(username)) {
      written = WriteScores(r, *row, username);
      break;
    }
    if (!insert_all_) {
      const auto answer = ui::MsgBox(
          cx_.host,
          "New username with data, " + Text(username) + ", found in Blackboard gradebook." +
              kTwoLines +
              "YES to insert row in roster.xls and add this and all other new student records." +
              kCrLf + "NO to ignore and continue normal process w/o inserted student record.",
          ui::vbYesNoCancel);
      if (answer != ui::vbYes) break;
      insert_all_ = true;
    }
    Insert(r, username);
  }
  run_.Tick(10, "Importing eStudent #" + std::to_string(processed_ + 1) + " " + plan_.file,
            office::vb::RoundHalfEven(static_cast<double>(processed_) / Rows(), 4) * 100);
  if (written) {
    ++merged_;
  } else if (held_back_ > held_back_before) {
    ++refused_;  // matched, and each of its scores held back is logged where it was
  } else if (Text(username).find("bb_demo") != std::string::npos) {
    ++skipped_;
  } else {
    ++refused_;
    unmatched_ = true;
    Exception("Merge exception: eLearning Username =" + Text(username) +
              " WebCTscore = " + Text(Record(r, plan_.exam_headings.front())));
  }
  ++processed_;
}

// Usernames match as the texts they are: a roster's "1234" is the download's 1234.
std::optional<int> GradebookMerge::Find(const xl::Value& username) const {
  const std::string wanted = Text(username);
  for (int i = 0; i < Rows(); ++i) {
    if (Text(usernames_[i]) == wanted) return i + 1;
  }
  return std::nullopt;
}

// Record r's numbers into roster row i; whether any was written. An exam score whose dates move
// it into a column another operation keeps is left out and logged.
bool GradebookMerge::WriteScores(int r, int i, const xl::Value& username) {
  bool written = false;
  for (std::size_t k = 0; k < plan_.exam_headings.size(); ++k) {
    const xl::Value score = Record(r, plan_.exam_headings[k]);
    if (!functions_.IsNumber(score)) continue;
    // A row without a date group (a new row without a section) takes no shift.
    const long group = groups_[i - 1].value_or(0);
    if (group < 0 || group > 3) {
      OutOfRange("date group " + std::to_string(group) + " of roster row " + std::to_string(i));
    }
    const int exam = plan_.exams[k];
    const int column = plan_.columns.exams[exam - 1] - (*shifts_)[group][k];
    xl::Range cell = StudentCell(numbers_, i, column);
    if (const auto owned = plan_.columns.owned.find(column); owned != plan_.columns.owned.end()) {
      Exception("Not imported: eLearning Username =" + Text(username) + " score " + Text(score) +
                " for Exam #" + std::to_string(exam) + ": the exam dates move it into column " +
                xl::ColumnLetters(cell.Column() - 1) + ", which holds " + owned->second + ".");
      ++held_back_;
      continue;
    }
    cell.Value(score);
    written = true;
  }
  if (plan_.quizzes && plan_.columns.first_quiz) {
    for (int q = 0; q <= plan_.quizzes->last - plan_.quizzes->first; ++q) {
      const xl::Value score = Record(r, plan_.quizzes->first + q);
      if (!functions_.IsNumber(score)) continue;
      StudentCell(numbers_, i, *plan_.columns.first_quiz + q).Value(score);
      written = true;
    }
  }
  return written;
}

// The new row goes in above the last roster row: the last row keeps its username and group, the
// new one has the record's username and the group of its section. A section that gives no date
// group (a text such as "Yes", or none) is not written: the row takes no shift, and the log says
// so.
void GradebookMerge::Insert(int r, const xl::Value& username) {
  const int rows = Rows();
  if (rows >= kMostRosterRows) OutOfRange();
  const xl::Value section_value = Record(r, kDownloadSectionColumn);
  const std::string section = FirstCharacters(Text(section_value), 5);
  std::optional<long> group;
  try {
    group = DateGroup(xl::Value::Text(section));
  } catch (const office::Error&) {
  }
  if (group && (*group < 0 || *group > 3)) group.reset();
  InsertRosterStudent(
      run_.X(), rows,
      {Record(r, kDownloadLastNameColumn), Record(r, kDownloadFirstNameColumn),
       Text(Record(r, kDownloadNumberColumn)), group ? section : std::string(), username});
  numbers_ = StudentNumbers(*books_.roster);
  usernames_.insert(usernames_.begin() + (rows - 1), username);
  groups_.insert(groups_.begin() + (rows - 1), group);
  if (!group) {
    const std::string heading = Text(download_->Cells(1, kDownloadSectionColumn).Value());
    Exception("New roster row for eLearning Username =" + Text(username) + ": column F (\"" +
              heading + "\") of the download holds \"" + Text(section_value) +
              "\", no section of a date group; the row has no section and its exam scores take "
              "no shift.");
  }
}

void GradebookMerge::Finish() {
  run_.HideProgress();
  std::string summary =
      "Input File: " + plan_.file + kCrLf + "Merge fields: " + plan_.merge_fields + kCrLf +
      "  Number of students with transferred grades: " + std::to_string(processed_) + kCrLf +
      "  Records in the file: " + std::to_string(records_) +
      "; merged: " + std::to_string(merged_) + "; skipped: " + std::to_string(skipped_) +
      "; refused: " + std::to_string(refused_);
  if (held_back_ > 0) summary += "; scores held back: " + std::to_string(held_back_);
  if (damaged_ > 0) summary += "; of them cut short: " + std::to_string(damaged_);
  if (run_together_ > 0) {
    summary += "; records running over several lines: " + std::to_string(run_together_);
  }
  if (unmatched_) {
    summary +=
        std::string(kCrLf) + "   CAUTION: Some eScores did not match to a Username." + kTwoLines;
  } else if (exceptions_) {
    summary += std::string(kCrLf) +
               "   CAUTION: See the exceptions listed above this entry in Report.txt." + kTwoLines;
  } else {
    summary += std::string(kCrLf) + "   No exceptions reported during importation.";
  }
  log_.Line(summary);
  ui::MsgBox(cx_.host, summary + kCrLf + "See Report.txt for the log entry.", ui::vbOKOnly,
             "Done importing into " + grades_);
  books_.download->Activate();
  books_.download->Close(false);
  books_.download.reset();
  books_.roster->Activate();
  books_.roster->Save();
  if (ui::MsgBox(cx_.host,
                 std::string("The procedure proceeded without special errorhandling.") + kCrLf +
                     "Click YES to close normally." + kCrLf +
                     "Click NO to view the already-saved roster with imported data. You may Save "
                     "again if making changes but do not Quit Excel.",
                 ui::vbYesNo, "Finish and close?") != ui::vbYes) {
    run_.X().Calculate();
    LetTeacherEditWorkbook(*books_.roster, cx_.host, cx_.launcher,
                           "Click OK only after ready to Quit & Close.");
  }
  books_.roster->Activate();
  books_.roster->Close(true);
  books_.roster.reset();
  run_.QuitExcel();
}

}  // namespace

void MergeGradebook(CourseRun& run, CourseContext& cx, const GradebookPlan& plan,
                    GradebookBooks& books) {
  GradebookMerge(run, cx, plan, books).Run();
}

}  // namespace course
