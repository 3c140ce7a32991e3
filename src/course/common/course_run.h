// What the course operations that work in their own Excel share: the run's invisible instance
// in the program's slot, with Excel's replace question asked through the host, the progress
// window and its tick, and the growing of a template's two-row block.
#pragma once

#include <memory>
#include <string>

#include "course/common/filled_block.h"
#include "course/common/host_alert_prompts.h"
#include "course/settings/course_context.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"

namespace course {

class CourseRun {
 public:
  explicit CourseRun(CourseContext& cx) : cx_(cx), prompts_(cx.host) {}
  ~CourseRun();
  CourseRun(const CourseRun&) = delete;
  CourseRun& operator=(const CourseRun&) = delete;

  // Starts a new invisible instance into the slot; false when none could be started.
  bool StartExcel();
  // The instance; a statement without one fails as Visual Basic's does.
  office::excel::Application& X();
  // Quits the instance and clears the slot.
  void QuitExcel();
  // Whether an instance is in the slot.
  bool HasExcel() { return Slot() != nullptr; }
  // Leaves the instance in its slot, as it stands, when the run ends; from then on its questions
  // are no longer asked through the host.
  void KeepExcel() { keep_excel_ = true; }

  // Opens a workbook of the grades folder without following links (read-only when asked).
  office::excel::Workbook OpenData(const std::string& path, bool read_only);

  // Sets the caption and the bar, shows and refreshes the progress window.
  void Progress(const std::string& caption, double value);
  void HideProgress();
  // Counts a step; every `every`-th step shows the progress given.
  void Tick(int every, const std::string& caption, double value);
  int& TickCount() { return cx_.nProgressTick ? *cx_.nProgressTick : own_tick_; }

  // Makes room for `rows` rows in the active sheet's two-row block: inserts rows − 2 rows at
  // sheet row `second_row`, each filled down from the row above, leaving row `second_row`
  // selected. `step` is then called with the number of each inserted row, 1 first.
  template <class Step>
  void GrowBlock(int second_row, int rows, Step step) {
    InsertFilledRows(X(), second_row, rows - 2);
    for (int n = 1; n <= rows - 2; ++n) step(n);
  }

  void ShowCourseMenu() {
    if (cx_.show_course_menu) cx_.show_course_menu();
  }

 protected:
  CourseContext& cx_;

 private:
  std::unique_ptr<office::excel::Application>& Slot() { return cx_.xlApp ? *cx_.xlApp : own_xl_; }

  HostAlertPrompts prompts_;
  std::unique_ptr<office::excel::Application> own_xl_;
  int own_tick_ = 0;
  bool keep_excel_ = false;
};

}  // namespace course
