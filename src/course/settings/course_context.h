// course::CourseContext: what the course side uses of the program it runs in, handed in by the
// program so that the course operations know nothing of the shell that holds them.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "course/settings/course_state.h"
#include "office/excel/object_model/application.h"
#include "ui/file_opening.h"
#include "ui/form_slot.h"
#include "ui/host.h"
#include "ui/shared_windows.h"

namespace office::word {
class Application;
}

namespace course {

struct CourseContext {
  ui::Host& host;
  CourseState& course;
  // The documents folder, shared with the document side; a settings file's DIRDOCS replaces it.
  std::string& sUserDocDir;
  // Shows the main menu (modeless).
  std::function<void()> show_main_menu;
  // Show the course menu and the course's transfer window (modeless); unset: nothing is shown.
  std::function<void()> show_course_menu = {};
  std::function<void()> show_transfer_window = {};

  // What the course operations use beyond loading the settings; a caller that only loads the
  // settings leaves these unset. The pointers refer to the program's state and never own it.
  // The user's default documents folder, which holds the default copy of the settings file.
  std::string sDefaultDocDir = {};
  // The data folder's folder of course templates.
  std::string template_folder = {};
  ui::FormSlot<ui::frmPercentage>* frmPercentage = nullptr;
  // The running course operation's spreadsheet instance (null between operations).
  std::unique_ptr<office::excel::Application>* xlApp = nullptr;
  int* nProgressTick = nullptr;
  // A new, invisible spreadsheet application set up for the data folder.
  std::function<std::unique_ptr<office::excel::Application>()> start_excel = {};
  // Opens a file with the desktop's program for it (copies shown to the teacher).
  ui::FileOpener launcher = {};
  // The program's clock (dates in course texts and the course log).
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

  // The exam stacks and the exam PDFs. The program's running Word instance (null when none
  // runs), in which the documents are made; the course side never quits it.
  std::function<office::word::Application*()> word_global = {};
  // Starts the program's Word instance, hidden, as the program's start-up does, when none runs.
  std::function<void()> start_word = {};
  // The program's splash window, shown while a publishing function runs.
  std::function<void()> show_splash = {};
  std::function<void()> hide_splash = {};

  // The scan-sheet import: hides the transfer window while it runs (unset: nothing is hidden).
  std::function<void()> hide_transfer_window = {};
  // Sets the transfer window's exam number (its text and its scroll bar).
  std::function<void(int exam)> set_transfer_exam_number = {};

  // The lab workbooks: the data folder, which keeps the course tool's own settings file.
  std::string app_data_folder = {};

  // The grade scaling window: the scan import's OK shows it (modeless) with the import's Excel
  // instance still running in xlApp and the analyzer open in it; the window ends both. Unset:
  // the import closes them itself.
  std::function<void()> show_grade_scaling = {};
};

}  // namespace course
