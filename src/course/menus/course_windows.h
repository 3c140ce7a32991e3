// course::CourseWindows: the course tool's windows as the program keeps them (the course menu,
// the grades-folder set-up, the roster menu and the transfer window), with what they need of the
// program and the operations that their buttons start.
#pragma once

#include <functional>

#include "course/settings/course_context.h"
#include "ui/form_slot.h"
#include "ui/host.h"

namespace office::word {
class Application;
}

namespace course {

class frmRSMain;
class frmSetup;
class frmRoster;
class frmTransferExamData;
class frmSetupRSini;
class frmRSPreview;

// The course operations that the windows' buttons start. Each is the whole Click of its button:
// it hides the window it was started from where it needs to and shows the window it ends on. A
// button whose operation is unset does nothing.
struct CourseOperations {
  // Shows the new-roster wizard (modeless). The main menu's course button and the roster menu's
  // "Make the consolidated roster" open it.
  std::function<void()> show_roster_wizard;
  // The roster menu's "Make the courier/lab files".
  std::function<void()> make_lab_files;
  // The course menu's "b. Add instructions and create decoys for exams".
  std::function<void()> make_exam_stacks;
  // The course menu's "d. Write standings to a web-page".
  std::function<void()> write_standings;
  // The course menu's "f. Import screen names".
  std::function<void()> import_screen_names;
  // The transfer window's buttons a to f, in order, and a click on its publishing list.
  std::function<void()> scan_sheets_to_analyzer;
  std::function<void()> analyzer_to_roster;
  std::function<void()> analyzer_to_label_files;
  std::function<void()> buyback_from_labs;
  std::function<void()> courier_and_section_data;
  std::function<void()> import_escores;
  std::function<void()> publish_from_roster;
};

class CourseWindows {
 public:
  // The program's course context, built afresh for each use, so that folders set after the
  // windows were made are the current ones.
  using ContextSource = std::function<CourseContext()>;
  // The program's Word instance, or null when it has none.
  using WordSource = std::function<office::word::Application*()>;

  CourseWindows(ui::Host& host, ContextSource context, WordSource word);
  ~CourseWindows();
  CourseWindows(const CourseWindows&) = delete;
  CourseWindows& operator=(const CourseWindows&) = delete;

  CourseContext Context() const { return context_(); }
  office::word::Application* Word() const { return word_(); }

  CourseOperations operations;

  ui::FormSlot<course::frmRSMain> frmRSMain;
  ui::FormSlot<course::frmSetup> frmSetup;
  ui::FormSlot<course::frmRoster> frmRoster;
  ui::FormSlot<course::frmTransferExamData> frmTransferExamData;
  // The new-roster wizard: hidden, never unloaded, so its values stay for the run.
  ui::FormSlot<course::frmSetupRSini> frmSetupRSini;
  // The grade scaling window: its two buttons unload it.
  ui::FormSlot<course::frmRSPreview> frmRSPreview;

 private:
  ContextSource context_;
  WordSource word_;
};

// Runs a course operation: nothing when it is unset.
inline void RunOperation(const std::function<void()>& operation) {
  if (operation) operation();
}

}  // namespace course
