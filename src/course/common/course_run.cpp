/*
 * Runs a course operation's invisible Excel in the context's shared slot, else in the run's own,
 * with its replace questions asked through the host. The destructor quits that instance unless
 * KeepExcel was called. In that case it only detaches prompts_, which are destroyed with the run.
 * Progress goes to the context's window, and the tick count is likewise the context's or the run's
 * own.
 */
#include "course/common/course_run.h"

#include "course/settings/course_progress.h"
#include "office/excel/object_model/workbooks.h"

namespace course {

namespace xl = office::excel;

CourseRun::~CourseRun() {
  if (!keep_excel_) {
    QuitExcel();
  } else if (Slot()) {
    Slot()->SetPrompts(nullptr);
  }
}

bool CourseRun::StartExcel() {
  Slot() = cx_.start_excel ? cx_.start_excel() : nullptr;
  if (!Slot()) return false;
  Slot()->SetPrompts(&prompts_);
  Slot()->Visible(false);
  return true;
}

xl::Application& CourseRun::X() {
  if (!Slot()) throw office::Error(office::err::kObjectNotSet, "Object variable not set");
  return *Slot();
}

void CourseRun::QuitExcel() {
  if (!Slot()) return;
  Slot()->SetPrompts(nullptr);
  office::ResumeNext next;
  next([&] { Slot()->Quit(); });
  Slot().reset();
}

xl::Workbook CourseRun::OpenData(const std::string& path, bool read_only) {
  xl::OpenOptions options;
  options.UpdateLinks = 0;
  options.ReadOnly = read_only;
  return X().Workbooks().Open(path, options);
}

void CourseRun::Progress(const std::string& caption, double value) {
  ShowCourseProgress(cx_, caption, value);
}

void CourseRun::HideProgress() {
  HideCourseProgress(cx_);
}

void CourseRun::Tick(int every, const std::string& caption, double value) {
  // The pre-increment counts this step: with every = 5, steps 1 to 4 only count, and step 5 shows
  // the progress and resets the count to 0.
  if (++TickCount() < every) return;
  Progress(caption, value);
  TickCount() = 0;
}

}  // namespace course
