/*
 * Runs the gradebook import as one CourseRun whose books_ the choice and the merge both fill, so
 * that a failure in either can close the download and the roster from here.
 */
#include "course/imports/gradebook_import.h"

#include <optional>

#include "course/common/course_run.h"
#include "course/common/roster_access.h"
#include "course/imports/gradebook_choice.h"
#include "course/imports/gradebook_merge.h"
#include "course/imports/gradebook_plan.h"
#include "course/settings/load_course_settings.h"
#include "platform/error.h"

namespace course {
namespace {

class GradebookImport : CourseRun {
 public:
  explicit GradebookImport(CourseContext& cx) : CourseRun(cx) {}

  // Hides the transfer window first and shows it again after a finished run or a caught
  // office::Error alike. Each step runs only when the one before allowed it: no columns for the
  // roster type, a roster that may not be written, or no plan from the choice ends the run with
  // nothing merged.
  void Run() {
    if (cx_.hide_transfer_window) cx_.hide_transfer_window();
    try {
      LoadCourseSettings(cx_);
      const std::optional<GradebookColumns> columns = GradebookColumnsFor(cx_.course.sRosterType);
      if (!columns) {
        ui::MsgBox(cx_.host, "The roster type " + cx_.course.sRosterType +
                                 " has no columns for eExam and eQuiz scores: nothing was "
                                 "imported.");
      } else if (!MayWriteRoster(cx_.host, cx_.course.sDirGrades.value_or(""),
                                 cx_.course.sRoster)) {
        // Nothing opened: the transfer window follows.
      } else if (const auto plan = ChooseGradebook(*this, cx_, *columns, books_)) {
        MergeGradebook(*this, cx_, *plan, books_);
      }
    } catch (const office::Error& error) {
      Fail(error);
    }
    if (cx_.show_transfer_window) cx_.show_transfer_window();
  }

 private:
  void Fail(const office::Error& error) {
    HideProgress();
    ui::MsgBox(cx_.host, ui::ErrorText(error.Number(), error.Description()),
               ui::vbOKOnly | ui::vbCritical, ui::WarningTitle("frmTransferExamData"));
    office::ResumeNext next;
    // Each book that is open is closed unsaved through office::ResumeNext, and each is reset
    // either way, before Excel quits.
    for (std::optional<office::excel::Workbook>* book : {&books_.download, &books_.roster}) {
      if (*book) next([&] { (*book)->Close(false); });
      book->reset();
    }
    QuitExcel();
  }

  GradebookBooks books_;
};

}  // namespace

void cmdImportWebCT(CourseContext& cx) {
  GradebookImport(cx).Run();
}

}  // namespace course
