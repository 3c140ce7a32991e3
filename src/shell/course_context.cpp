#include "shell/course_context.h"

#include "shell/frm_main.h"

namespace shell {

course::CourseContext CourseContextOf(Program& program) {
  return course::CourseContext{
      .host = program.host,
      .course = program.course,
      .sUserDocDir = program.sUserDocDir,
      .show_main_menu = [&program] { program.frmMain->Show(); },
      .sDefaultDocDir = program.sDefaultDocDir,
      .template_folder = program.TemplateFolder(),
      .frmPercentage = &program.frmPercentage,
      .xlApp = &program.xlApp,
      .nProgressTick = &program.nProgressTick,
      .start_excel = [&program] { return program.StartExcel(); },
      .launcher =
          [&program](const std::string& path) {
            return program.launcher && program.launcher(path);
          },
      // The exam stacks.
      .word_global = [&program] { return program.wdApp.get(); },
  };
}

}  // namespace shell
