// The course context a course test runs its operation in: a scripted teacher, the course state,
// the documents folder, the progress window and the operation's Excel slot, with the hooks the
// test hands in and every window they show recorded.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "course/settings/course_state.h"
#include "office/excel/object_model/application.h"
#include "ui/form_slot.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"

namespace course::testing {

// What a test hands the context besides the fixture's state. What it leaves out is unset (no
// window is shown, no file handed over) or the context's own default; Excel starts as a new
// instance.
struct ContextHooks {
  std::function<void()> show_main_menu = {};
  std::function<void()> show_course_menu = {};
  std::function<void()> show_transfer_window = {};
  std::string sDefaultDocDir = {};
  std::string template_folder = {};
  std::function<std::unique_ptr<office::excel::Application>()> start_excel = [] {
    return std::make_unique<office::excel::Application>();
  };
  std::function<bool(const std::string& path)> launcher = {};
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  std::function<void()> hide_transfer_window = {};
  std::string app_data_folder = {};
};

class CourseContextTest : public ::testing::Test {
 protected:
  // The context on the fixture's state, with the test's hooks.
  CourseContext Context(ContextHooks hooks = {});
  // A hook that records the window it stands for in `shown`.
  std::function<void()> Shows(std::string window);

  ui::testing::ScriptedHost host;
  CourseState course;
  std::string doc_dir;
  ui::FormSlot<ui::frmPercentage> progress{
      [this] { return std::make_unique<ui::frmPercentage>(host); }};
  std::unique_ptr<office::excel::Application> xl_app;
  int tick = 0;
  // The windows shown or hidden, in order.
  std::vector<std::string> shown;
};

}  // namespace course::testing
