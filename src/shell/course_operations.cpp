#include "shell/course_operations.h"

#include <functional>
#include <optional>
#include <string>

#include "course/exams/label_files/courier_files.h"
#include "course/exams/label_files/lab_files.h"
#include "course/exams/scaling/analyzer_transfer.h"
#include "course/exams/scan_import/scan_import.h"
#include "course/exams/stacks/exam_stacks.h"
#include "course/imports/buyback_import.h"
#include "course/imports/gradebook_import.h"
#include "course/imports/lab_data_import.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course/publishing/publishing_list.h"
#include "course/settings/frm_setup_rs_ini.h"
#include "course/settings/screen_names.h"
#include "course/standings/standings.h"
#include "shell/course_context.h"

namespace shell {
namespace {

// A transfer of the exam whose number the transfer window shows; a number the transfers cannot
// take is refused there, before anything opens.
std::function<void()> ExamTransfer(Program& program,
                                   void (*transfer)(course::CourseContext&, const std::string&)) {
  return [&program, transfer] {
    const std::optional<std::string> exam =
        program.course_windows.frmTransferExamData->ExamNumber();
    if (!exam) return;
    course::CourseContext cx = CourseContextOf(program);
    transfer(cx, *exam);
  };
}

}  // namespace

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
  operations.scan_sheets_to_analyzer = ExamTransfer(program, course::cmdGetScantrons);
  operations.make_lab_files = [&program] {
    program.course_windows.frmRoster->Hide();
    course::CourseContext cx = CourseContextOf(program);
    course::cmdLabs(cx);
  };
  operations.analyzer_to_label_files = ExamTransfer(program, course::cmdExportScores);
  operations.analyzer_to_roster = ExamTransfer(program, course::cmdImportAnalyzer);
  // The buyback import refuses the exam numbers it cannot take itself, each in its own way.
  operations.buyback_from_labs = [&program] {
    course::CourseContext cx = CourseContextOf(program);
    course::cmdImportLabs(cx, program.course_windows.frmTransferExamData->txtExamNum.Text());
  };
  operations.courier_and_section_data = [&program] {
    course::CourseContext cx = CourseContextOf(program);
    course::cmdQuizOnly(cx);
  };
  operations.publish_from_roster = [&program] {
    course::frmTransferExamData& window = *program.course_windows.frmTransferExamData;
    course::CourseContext cx = CourseContextOf(program);
    course::lstRosterFunction_Click(cx, window.lstRosterFunction, window.txtExamNum.Text());
  };
  operations.import_escores = [&program] {
    course::CourseContext cx = CourseContextOf(program);
    course::cmdImportWebCT(cx);
  };
  operations.write_standings = [&program] {
    program.course_windows.frmRSMain->Hide();
    course::CourseContext cx = CourseContextOf(program);
    course::cmdStandings(cx);
  };
}

}  // namespace shell
