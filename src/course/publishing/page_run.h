// The run of a page for the class in its own Excel: steps that either succeed or stop the run, and
// the files the run writes, which are made aside and take their places in the grades folder only
// when every step has succeeded. A stopped run removes them, so that nothing half made, and nothing
// confidential, is left behind to be posted, and the pages of an earlier run stay as they were.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "course/common/course_run.h"
#include "office/excel/object_model/workbook.h"
#include "platform/error.h"
#include "platform/staged_files.h"

namespace course {

// A step that failed: what it was doing (as the message to the teacher names it) and why; and,
// when moving the run's files into place failed half-way, the files of the run that stay in the
// grades folder because what they replaced could not be put back.
struct StepFailure {
  std::string step;
  std::string description;
  std::vector<std::string> kept = {};
};

class PageRun : public CourseRun {
 public:
  explicit PageRun(CourseContext& cx) : CourseRun(cx) {}

 protected:
  // Runs one step; a failure of the spreadsheet becomes a StepFailure naming the step.
  template <class Statement>
  void Step(const std::string& step, Statement&& statement) {
    try {
      std::forward<Statement>(statement)();
    } catch (const office::Error& e) {
      throw StepFailure{step, e.Description()};
    }
  }

  // Starts the run's Excel with alerts off: the run's files are written aside, where nothing is
  // replaced, and the files of earlier runs are replaced when the run succeeds.
  void StartPageExcel();
  // Saves the workbook as the run's file of the grades folder (see RunPath).
  void SaveAs(const std::string& step, office::excel::Workbook& book, const std::string& file,
              std::optional<int> format = std::nullopt);
  // Where the run writes its file `file` of the grades folder: aside, under the same name, until
  // the run succeeds.
  std::string RunPath(const std::string& file);
  // The path of a file of the grades folder, as the run reads it.
  std::string GradesPath(const std::string& file) const;
  // The grades folder's text joined with a file's name, as messages show it.
  std::string GradesText(const std::string& file) const;

  // Runs the page's steps, then moves the run's files into the grades folder, all of them or none.
  // When a step or the move fails, ends the run: Excel quit without saving, the files of the run
  // removed, the progress window hidden, then a message with the failure and `not_made` (or, in
  // its place, which files of the run stay where the move could not be undone); false then. A name
  // the teacher declines to replace (a symbolic link stands there) ends the run quietly, with
  // nothing moved; false too.
  template <class Steps>
  bool Completed(Steps&& steps, const std::string& not_made) {
    try {
      std::forward<Steps>(steps)();
      return Place();
    } catch (const StepFailure& failure) {
      Abandon(failure, not_made);
      return false;
    }
  }
  // Ends a run that made its page: Excel quit, the progress window hidden, then the box that
  // says the page is ready to post, with this prompt.
  void Ready(const std::string& prompt);

 private:
  bool Place();
  void Abandon(const StepFailure& failure, const std::string& not_made);

  std::optional<platform::StagedFiles> files_;
};

}  // namespace course
