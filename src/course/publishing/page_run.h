// The run of a page for the class in its own Excel: steps that either succeed or stop the run, the
// files the run has written, and the end of a stopped run, which removes them so that nothing half
// made, and nothing confidential, is left behind to be posted.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "course/common/course_run.h"
#include "office/excel/object_model/workbook.h"
#include "platform/error.h"

namespace course {

// A step that failed: what it was doing (as the message to the teacher names it) and why.
struct StepFailure {
  std::string step;
  std::string description;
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

  // Starts the run's Excel with alerts off, so that saves replace the files of earlier runs.
  void StartPageExcel();
  // Saves the workbook under a file of the grades folder and counts the file as the run's.
  void SaveAs(const std::string& step, office::excel::Workbook& book, const std::string& file,
              std::optional<int> format = std::nullopt);
  // Counts a file of the grades folder as written by the run.
  void Written(const std::string& file) { written_.push_back(GradesPath(file)); }
  // The path of a file of the grades folder.
  std::string GradesPath(const std::string& file) const;
  // The grades folder's text joined with a file's name, as messages show it.
  std::string GradesText(const std::string& file) const;

  // Runs the page's steps. When one fails, ends the run: Excel quit without saving, every file
  // the run wrote removed, the progress window hidden, then a message with the failure and
  // `not_made`; false then.
  template <class Steps>
  bool Completed(Steps&& steps, const std::string& not_made) {
    try {
      std::forward<Steps>(steps)();
      return true;
    } catch (const StepFailure& failure) {
      Abandon(failure, not_made);
      return false;
    }
  }
  // Ends a run that made its page: Excel quit, the progress window hidden, then the box that
  // says the page is ready to post, with this prompt.
  void Ready(const std::string& prompt);

 private:
  void Abandon(const StepFailure& failure, const std::string& not_made);

  std::vector<std::string> written_;
};

}  // namespace course
