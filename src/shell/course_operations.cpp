#include "shell/course_operations.h"

#include "course/exams/label_files/courier_files.h"
#include "course/exams/label_files/lab_files.h"
#include "course/exams/scaling/analyzer_transfer.h"
#include "course/exams/scan_import/scan_import.h"
#include "course/exams/stacks/exam_stacks.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course/settings/frm_setup_rs_ini.h"
#include "course/settings/screen_names.h"
#include "shell/course_context.h"

namespace shell {

void ConnectCourseOperations(Program& program) {
  course::CourseOperations& operations = program.course_windows.operations;
  operations.show_roster_wizard = [&program] { program.course_windows.frmSetupRSini->Show(); };
  operations.make_exam_stacks = [&program] {
    program.course_windows.frmRSMain->Hide();
    course::CourseContext cx = CourseContextOf(program);
    course::cmdAddLead(cx);
  };
  operations.import_screen_names = [&program] {
    program.course_windows.frmRSMain->Hide();
    course::cmdScreenNames(CourseContextOf(program));
  };
  operations.scan_sheets_to_analyzer = [&program] {
    course::CourseContext cx = CourseContextOf(program);
    course::cmdGetScantrons(cx, program.course_windows.frmTransferExamData->txtExamNum.Text());
  };
  operations.make_lab_files = [&program] {
    program.course_windows.frmRoster->Hide();
    course::CourseContext cx = CourseContextOf(program);
    course::cmdLabs(cx);
  };
  operations.analyzer_to_label_files = [&program] {
    course::CourseContext cx = CourseContextOf(program);
    course::cmdExportScores(cx, program.course_windows.frmTransferExamData->txtExamNum.Text());
  };
  operations.analyzer_to_roster = [&program] {
    course::CourseContext cx = CourseContextOf(program);
    course::cmdImportAnalyzer(cx, program.course_windows.frmTransferExamData->txtExamNum.Text());
  };
}

}  // namespace shell
