#include "course/imports/gradebook_merge.h"

#include <optional>
#include <vector>

#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "course/common/teacher_workbooks.h"
#include "course/imports/gradebook_dates.h"
#include "course/imports/roster_new_student.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/window.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/error.h"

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
  void Process(int r, const xl::Value& username);
  bool HasScore(int r) const;
  std::optional<int> Find(const xl::Value& username) const;
  bool WriteScores(int r, int i);
  void Insert(int r, const xl::Value& username);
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
  bool skip_unscored_ = false;
  bool insert_all_ = false;
  bool exceptions_ = false;
  int processed_ = 0;
};

void GradebookMerge::Run() {
  log_.Title(" Execute importation of eScores into roster from " + plan_.file);
  books_.download->Activate();
  download_ = run_.X().ActiveSheet();
  books_.roster->Activate();
  ReadRoster();
  for (int r = 1;; ++r) {
    const xl::Value username = Record(r, plan_.username_column);
    if (!functions_.IsText(username) && !functions_.IsNumber(username)) break;
    if (r == 1) {
      skip_unscored_ =
          ui::MsgBox(cx_.host,
                     std::string("Click YES to ignore records from Blackboard that contain no "
                                 "scores.") +
                         kCrLf +
                         "Click NO to import student datasets and add rows in roster.xls for "
                         "records that contain no scores.",
                     ui::vbYesNo, "Yes to speed processing w/ no lost data") == ui::vbYes;
    }
    if (skip_unscored_ && !HasScore(r)) continue;
    Process(r, username);
  }
  Finish();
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
  bool written = false;
  for (;;) {
    if (const std::optional<int> row = Find(username)) {
      written = WriteScores(r, *row);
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
  if (!written && Text(username).find("bb_demo") == std::string::npos) {
    log_.Exception("Merge exception: eLearning Username =" + Text(username) +
                   " WebCTscore = " + Text(Record(r, plan_.exam_headings.front())));
    exceptions_ = true;
  }
  ++processed_;
}

std::optional<int> GradebookMerge::Find(const xl::Value& username) const {
  const office::vb::Variant wanted = xl::ToVariant(username);
  for (int i = 0; i < Rows(); ++i) {
    if (office::vb::Equal(xl::ToVariant(usernames_[i]), wanted)) return i + 1;
  }
  return std::nullopt;
}

// Record r's numbers into roster row i; whether any was written.
bool GradebookMerge::WriteScores(int r, int i) {
  bool written = false;
  for (std::size_t k = 0; k < plan_.exam_headings.size(); ++k) {
    const xl::Value score = Record(r, plan_.exam_headings[k]);
    if (!functions_.IsNumber(score)) continue;
    const std::optional<long> group = groups_[i - 1];
    if (!group) {
      throw office::Error(office::err::kTypeMismatch, "Type mismatch: the section of roster row " +
                                                          std::to_string(i) + " is no number");
    }
    if (*group < 0 || *group > 3) {
      OutOfRange("date group " + std::to_string(*group) + " of roster row " + std::to_string(i));
    }
    const int exam = plan_.exams[k];
    const int column = plan_.columns.exams[exam - 1] - (*shifts_)[*group][k];
    StudentCell(numbers_, i, column).Value(score);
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
// new one has the record's username and the group of the section written for it.
void GradebookMerge::Insert(int r, const xl::Value& username) {
  const int rows = Rows();
  if (rows >= kMostRosterRows) OutOfRange();
  InsertRosterStudent(run_.X(), rows,
                      {Record(r, 1), Record(r, 2), Record(r, 4), Record(r, 6), username});
  numbers_ = StudentNumbers(*books_.roster);
  usernames_.insert(usernames_.begin() + (rows - 1), username);
  std::optional<long> group;
  office::ResumeNext next;
  next([&] { group = DateGroup(StudentCell(numbers_, rows, 1).Value()); });
  groups_.insert(groups_.begin() + (rows - 1), group);
}

void GradebookMerge::Finish() {
  run_.HideProgress();
  std::string summary =
      "Input File: " + plan_.file + kCrLf + "Merge fields: " + plan_.merge_fields + kCrLf +
      "  Number of students with transferred grades: " + std::to_string(processed_);
  summary += exceptions_ ? std::string(kCrLf) +
                               "   CAUTION: Some eScores did not match to a Username." + kTwoLines
                         : std::string("      No exceptions reported during importation.");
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
