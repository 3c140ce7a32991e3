// What the tests of an exam operation (the scan import, the transfer into the roster) give it:
// a grades folder, a scripted host, the course state, the progress window and the course's Excel
// slot, with every window the operation ends on and every file it hands to the teacher recorded.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "course/settings/course_state.h"
#include "office/excel/object_model/application.h"
#include "support/temp_dir.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"

namespace course::testing {

constexpr const char* kRoster = "roster-Mk215-Fall2026.xls";
constexpr std::time_t kNow = 1'800'000'000;

class ExamOperationTest : public ::testing::Test {
 protected:
  // The context an operation runs in; a test adds what its operation needs besides.
  CourseContext Context() {
    return CourseContext{
        .host = host_,
        .course = state_,
        .sUserDocDir = doc_dir_,
        .show_main_menu = [this] { ends_.push_back("main menu"); },
        .show_course_menu = [this] { ends_.push_back("course menu"); },
        .show_transfer_window = [this] { ends_.push_back("transfer window"); },
        .frmPercentage = &progress_,
        .xlApp = &xl_app_,
        .nProgressTick = &tick_,
        .start_excel = [] { return std::make_unique<office::excel::Application>(); },
        .launcher =
            [this](const std::string& path) {
              launched_.push_back(path);
              if (launch_) launch_(path);
              return true;
            },
        .clock = [] { return kNow; },
        .hide_transfer_window = [this] { ends_.push_back("hide transfer"); }};
  }

  corvane::testing::TempDir dir_;
  std::string grades_ = dir_.Path() + "/grades";
  ui::testing::ScriptedHost host_;
  CourseState state_;
  std::string doc_dir_;
  ui::FormSlot<ui::frmPercentage> progress_{
      [this] { return std::make_unique<ui::frmPercentage>(host_); }};
  std::unique_ptr<office::excel::Application> xl_app_;
  int tick_ = 0;
  // The windows shown or hidden, in order.
  std::vector<std::string> ends_;
  // The files handed to the teacher, and what a test does when one is.
  std::vector<std::string> launched_;
  std::function<void(const std::string&)> launch_;
};

}  // namespace course::testing
