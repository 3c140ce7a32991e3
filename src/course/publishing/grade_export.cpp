/*
 * Builds the gradebook export. GradeExport, a CourseRun, opens the roster in its own Excel, asks
 * before replacing an existing export, and copies each student's user name and final grade into a
 * new CSV workbook written aside in the grades folder, which is then committed into place. Run
 * wraps Export so that Excel is quit and the progress window hidden whether the export succeeds,
 * is declined or throws. doing_ names the step under way, for the failure box.
 */
#include "course/publishing/grade_export.h"

#include <exception>
#include <optional>

#include "course/common/cell_text.h"
#include "course/common/course_run.h"
#include "course/common/host_alert_prompts.h"
#include "course/common/roster_access.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/staged_files.h"
#include "ui/host.h"

namespace course {

namespace xl = office::excel;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kExportName = "coursegrades.csv";
// The roster columns copied: the user name (J) and the final grade (B).
constexpr int kUserNameColumn = 10;
constexpr int kFinalGradeColumn = 2;
// Student i sits on row 7 + i, so the first is on row 8 and the tenth on row 17.
constexpr int kFirstStudentRow = 8;

std::string ReadyText(const std::string& path) {
  const std::string gap = std::string(kCrLf) + kCrLf;
  return "The file with Final grade and Username is ready to publish to Blackboard." + gap +
         "Logon to your course shell:" + kCrLf +
         "a. Set gradebook Final grade for Type = Alphanumeric (> Grade Book Options > Column "
         "Settings > Final, type=Alphanumeric, Apply)" +
         gap + "b. Import from spreadsheet" + kCrLf +
         "   Browse with MyComputer to find and upload this file:" + kCrLf + "      " + path + gap +
         "c. The grades import pretty quickly and easily. Subsequently, submit grades in the "
         "Gradebook procedure Export to SIS." +
         gap + "d. Make Final Standings from the Rostellan entry page.";
}

class GradeExport : public CourseRun {
 public:
  // An unset grades folder is taken as empty text when the paths are built.
  explicit GradeExport(CourseContext& cx)
      : CourseRun(cx),
        grades_(cx.course.sDirGrades.value_or("")),
        roster_path_(platform::JoinPath(grades_, cx.course.sRoster)),
        export_path_(platform::JoinPath(grades_, kExportName)) {}

  void Run() {
    Progress("Progress: Preparing grades for export ...... ", 1);
    std::optional<std::string> failure;
    bool declined = false;
    try {
      declined = !Export();
    } catch (const office::Error& e) {
      failure = e.Description();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // This is reached after a success, a decline or a caught failure alike, and before any box is
    // shown.
    QuitExcel();
    HideProgress();
    // The teacher kept the file that was there: the run ends as it began, without a word.
    if (declined) return;
    if (failure) {
      ui::MsgBox(cx_.host,
                 "The grade export file " + export_path_ +
                     " was not written. What failed: " + doing_ + "." + kCrLf + kCrLf + *failure,
                 ui::vbOKOnly | ui::vbCritical);
      return;
    }
    ui::MsgBox(cx_.host, ReadyText(export_path_), ui::vbOKOnly, "Semester is almost over...");
  }

 private:
  // Writes the file aside and moves it into place once it is whole; false, with nothing
  // written, when the teacher declines to replace the file that stands there.
  bool Export() {
    doing_ = "starting Excel";
    if (!StartExcel())
      throw office::Error(office::err::kObjectNotSet, "Excel could not be started.");
    doing_ = "opening the roster " + roster_path_;
    xl::Workbook roster = OpenRoster(X(), grades_, cx_.course.sRoster);
    doing_ = "finding the students (the name student_number) in the roster " + roster_path_;
    // The count of the name student_number sets how many rows are copied; with zero students the
    // file holds only the heading row.
    const int n = static_cast<int>(StudentNumbers(roster).Count());
    if (!MayReplace(cx_.host, export_path_)) {
      roster.Close(false);
      return false;
    }
    doing_ = "writing " + export_path_;
    platform::StagedFiles files(grades_);
    xl::Workbook grades = X().Workbooks().Add();
    // The new workbook is saved as CSV at the staged path first. Its Excel name is kept so that it
    // can be activated again after the roster has been.
    grades.SaveAs(files.PathOf(kExportName), xl::file_format::kCSV, std::nullopt, false);
    const std::string export_name = grades.Name();
    X().Range("A1").Value(xl::Value::Text("Username"));
    X().Range("B1").Value(xl::Value::Text("Final"));
    int count = 0;
    for (int i = 1; i <= n; ++i) {
      // X().Cells works on the active workbook, so for each student the roster is activated to
      // read and the export is activated to write.
      X().Workbooks().Item(cx_.course.sRoster).Activate();
      const xl::Value user = X().Cells(kFirstStudentRow - 1 + i, kUserNameColumn).Value();
      const xl::Value grade = X().Cells(kFirstStudentRow - 1 + i, kFinalGradeColumn).Value();
      X().Workbooks().Item(export_name).Activate();
      CopyValue(X().Cells(1 + i, 1), user);
      CopyValue(X().Cells(1 + i, 2), grade);
      // Every tenth student moves the bar to 90 * count / n percent: with n = 45, student 10 gives
      // 20 and student 40 gives 80. Division by zero cannot happen, because the loop runs only
      // when n is at least 1.
      if (++count % 10 == 0) {
        Progress("Collecting scores, " + std::to_string(count) + " students", 90.0 * count / n);
      }
    }
    X().Workbooks().Item(export_name).Activate();
    grades.Save();
    grades.Close(false);
    X().Workbooks().Item(cx_.course.sRoster).Activate();
    roster.Close(false);
    // The staged file is moved over coursegrades.csv only after both workbooks are closed.
    files.Commit();
    return true;
  }

  std::string grades_;
  std::string roster_path_;
  std::string export_path_;
  std::string doing_;
};

}  // namespace

void ExportCourseGrades(CourseContext& cx) {
  GradeExport(cx).Run();
}

}  // namespace course
