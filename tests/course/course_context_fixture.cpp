// The course context a course test runs its operation in: a scripted teacher, the course state,
// the documents folder, the progress window and the operation's Excel slot, with the hooks the
// test hands in and every window they show recorded.
#include "course_context_fixture.h"

#include <utility>

namespace course::testing {

CourseContext CourseContextTest::Context(ContextHooks hooks) {
  return CourseContext{.host = host,
                       .course = course,
                       .sUserDocDir = doc_dir,
                       .show_main_menu = std::move(hooks.show_main_menu),
                       .show_course_menu = std::move(hooks.show_course_menu),
                       .show_transfer_window = std::move(hooks.show_transfer_window),
                       .sDefaultDocDir = std::move(hooks.sDefaultDocDir),
                       .template_folder = std::move(hooks.template_folder),
                       .frmPercentage = &progress,
                       .xlApp = &xl_app,
                       .nProgressTick = &tick,
                       .start_excel = std::move(hooks.start_excel),
                       .launcher = std::move(hooks.launcher),
                       .clock = std::move(hooks.clock),
                       .hide_transfer_window = std::move(hooks.hide_transfer_window),
                       .app_data_folder = std::move(hooks.app_data_folder)};
}

std::function<void()> CourseContextTest::Shows(std::string window) {
  return [this, window = std::move(window)] { shown.push_back(window); };
}

}  // namespace course::testing
