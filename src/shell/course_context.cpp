#include "shell/course_context.h"

#include "course/exams/scaling/frm_rs_preview.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "shell/frm_main.h"
#include "shell/word_set_up.h"

namespace shell {

course::CourseContext CourseContextOf(Program& program) {
  return course::CourseContext{
      .host = program.host,
      .course = program.course,
      .sUserDocDir = program.sUserDocDir,
      .show_main_menu = [&program] { program.frmMain->Show(); },
      .show_course_menu = [&program] { program.course_windows.frmRSMain->Show(); },
      .show_transfer_window = [&program] { program.course_windows.frmTransferExamData->Show(); },
      .sDefaultDocDir = program.sDefaultDocDir,
      .template_folder = program.TemplateFolder(),
      .frmPercentage = &program.frmPercentage,
      .xlApp = &program.xlApp,
      .nProgressTick = &program.nProgressTick,
      .start_excel = [&program] { return program.StartExcel(); },
      .launcher =
          [&program](const std::string& path) {
            return program.launcher ? program.launcher(path) : platform::FileOpening::kNotTaken;
          },
      .clock = [&program] { return program.clock(); },
      // The exam stacks.
      .word_global = [&program] { return program.wdApp.get(); },
      .start_word = [&program] { WordSetUp(program); },
      .show_splash = [&program] { program.frmSplash->Show(); },
      .hide_splash =
          [&program] {
            if (program.frmSplash.Loaded()) program.frmSplash->Hide();
          },
      // The scan-sheet import.
      .hide_transfer_window = [&program] { program.course_windows.frmTransferExamData->Hide(); },
      .set_transfer_exam_number =
          [&program](int exam) {
            course::frmTransferExamData& window = *program.course_windows.frmTransferExamData;
            window.vscrExamNum.SetValue(5 - exam);
            window.txtExamNum.SetText(std::to_string(exam));
          },
      // The lab workbooks.
      .app_data_folder = program.sAppDataDir,
      // The grade scaling window.
      .show_grade_scaling = [&program] { program.course_windows.frmRSPreview->Show(); },
  };
}

}  // namespace shell
