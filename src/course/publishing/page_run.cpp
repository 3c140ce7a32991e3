/*
 * Implements PageRun's helpers. Workbooks are saved through Step into a StagedFiles set that is
 * made on the first RunPath. Place, which Completed runs after the steps, quits Excel and moves
 * that set into the grades folder, while Abandon discards the set and reports what failed.
 */
#include "course/publishing/page_run.h"

#include "course/common/host_alert_prompts.h"
#include "course/settings/course_state.h"
#include "platform/paths.h"
#include "ui/host.h"

namespace course {
namespace {
constexpr const char* kTwoLines = "\r\n\r\n";
}  // namespace

void PageRun::StartPageExcel() {
  if (!StartExcel()) throw office::Error(office::err::kObjectNotSet, "Excel could not start");
  X().DisplayAlerts(false);
}

void PageRun::SaveAs(const std::string& step, office::excel::Workbook& book,
                     const std::string& file, std::optional<int> format) {
  Step(step, [&] {
    const std::string path = RunPath(file);
    if (format)
      book.SaveAs(path, format, false, false);
    else
      book.SaveAs(path);
  });
}

std::string PageRun::RunPath(const std::string& file) {
  // The staged set is made lazily, so a run that saves nothing has no files_ and Place returns
  // true at once.
  if (!files_) files_.emplace(cx_.course.sDirGrades.value_or(""));
  return files_->PathOf(file);
}

std::string PageRun::GradesPath(const std::string& file) const {
  return platform::JoinPath(cx_.course.sDirGrades.value_or(""), file);
}

std::string PageRun::GradesText(const std::string& file) const {
  // This is plain concatenation with no separator added, unlike GradesPath.
  return cx_.course.sDirGrades.value_or("") + file;
}

void PageRun::Ready(const std::string& prompt) {
  QuitExcel();
  HideProgress();
  ui::MsgBox(cx_.host, prompt, ui::vbOKOnly, "Responses are ready to post!");
}

bool PageRun::Place() {
  if (!files_) return true;
  // The workbooks are closed and Excel is done: nothing writes the run's files any more.
  QuitExcel();
  for (const std::string& file : files_->Written()) {
    const std::string target = files_->TargetOf(file);
    // Only a target that is a symbolic link prompts. A declined one drops the staged files and
    // ends the run without moving any of them.
    if (IsLinkAt(target) && !MayReplace(cx_.host, target)) {
      files_.reset();
      HideProgress();
      return false;
    }
  }
  try {
    files_->Commit();
  } catch (const office::Error& e) {
    StepFailure failure{"Moving the files of this run into the grades folder failed.",
                        e.Description()};
    for (const std::string& file : files_->LeftInPlace())
      failure.kept.push_back(files_->TargetOf(file));
    // This is thrown inside Completed's try, so Abandon reports it like a failed step.
    throw failure;
  }
  files_.reset();
  return true;
}

void PageRun::Abandon(const StepFailure& failure, const std::string& not_made) {
  QuitExcel();
  files_.reset();
  HideProgress();
  std::string ending = not_made;
  if (!failure.kept.empty()) {
    // The kept list replaces not_made, because some files of the run did take their places.
    ending = "Of this run's files only these took their places:";
    for (const std::string& file : failure.kept) ending += "\r\n" + file;
  }
  ui::MsgBox(cx_.host, failure.step + kTwoLines + failure.description + kTwoLines + ending);
}

}  // namespace course
