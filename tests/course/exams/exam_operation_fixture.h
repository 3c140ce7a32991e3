// What the tests of an exam operation (the scan import, the transfer into the roster) give it:
// a grades folder and the course context, with every window the operation ends on and every file
// it hands to the teacher recorded.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "course_context_fixture.h"
#include "support/temp_dir.h"

namespace course::testing {

constexpr const char* kRoster = "roster-Mk215-Fall2026.xls";
constexpr std::time_t kNow = 1'800'000'000;

class ExamOperationTest : public CourseContextTest {
 protected:
  // The context an operation runs in; a test adds what its operation needs besides.
  CourseContext Context() {
    return CourseContextTest::Context({.show_main_menu = Shows("main menu"),
                                       .show_course_menu = Shows("course menu"),
                                       .show_transfer_window = Shows("transfer window"),
                                       .launcher =
                                           [this](const std::string& path) {
                                             launched.push_back(path);
                                             if (launch) launch(path);
                                             return true;
                                           },
                                       .clock = [] { return kNow; },
                                       .hide_transfer_window = Shows("hide transfer")});
  }

  corvane::testing::TempDir dir;
  std::string grades = dir.Path() + "/grades";
  // The files handed to the teacher, and what a test does when one is.
  std::vector<std::string> launched;
  std::function<void(const std::string&)> launch;
};

}  // namespace course::testing
