/*
 * Builds the course menu as a stack of six operation buttons and a separate exit button. Each
 * click goes either to a course operation held in CourseWindows or to a Click method that hides
 * this menu and shows another window through its slot. Form_Load and the transfer button each read
 * the grades folder from a freshly built context, so the captions name the folder that is current
 * when they run. The exit path tries to close Word's documents and then shows the main menu.
 */
#include "course/menus/frm_rs_main.h"

#include "course/common/course_look.h"
#include "course/menus/course_windows.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_setup.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course/settings/load_course_settings.h"
#include "office/word/object_model/application.h"
#include "platform/error.h"

namespace course {

frmRSMain::frmRSMain(ui::Host& host, CourseWindows& windows)
    : Form(host, "frmRSMain"), windows_(windows) {
  SetCaption("Choose the course of action");
  cmdMakeRoster.SetCaption("a. Make roster/courier files (new semester)");
  cmdAddLead.SetCaption("b. Add instructions and create decoys for exams");
  cmdImportAnalyzer.SetCaption("c. Transfer assessment or attendance data");
  cmdStandings.SetCaption("d. Write standings to a web-page");
  cmdSetup.SetCaption("e. Select different Grades folder");
  cmdScreenNames.SetCaption("f. Import screen names");
  cmdCancel.SetCaption("Exit Rostellan");

  cmdMakeRoster.OnClick([this] { cmdMakeRoster_Click(); });
  cmdAddLead.OnClick([this] { RunOperation(windows_.operations.make_exam_stacks); });
  cmdImportAnalyzer.OnClick([this] { cmdImportAnalyzer_Click(); });
  cmdStandings.OnClick([this] { RunOperation(windows_.operations.write_standings); });
  cmdSetup.OnClick([this] { cmdSetup_Click(); });
  cmdScreenNames.OnClick([this] { RunOperation(windows_.operations.import_screen_names); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  // Each button narrower than the one above, all centred; the exit button taller, at the bottom.
  ui::CommandButton* const stack[] = {&cmdMakeRoster, &cmdAddLead, &cmdImportAnalyzer,
                                      &cmdStandings,  &cmdSetup,   &cmdScreenNames};
  // Widths step down by 24: 420, 396, 372, 348, 324 and 300 for the six stacked buttons.
  int width = 420;
  for (ui::CommandButton* button : stack) {
    button->SetWidth(width);
    AddRow({button});
    width -= 24;
  }
  cmdCancel.SetWidth(180);
  cmdCancel.SetHeight(48);
  AddRow({&cmdCancel});
  DressCourseWindow(*this);
}

void frmRSMain::Form_Load() {
  CourseContext cx = windows_.Context();
  cx.course.bMakingRoster = false;
  LoadCourseSettings(cx);
  // With no grades folder set, the caption reads only " = GradesFolder".
  SetCaption(cx.course.sDirGrades.value_or("") + " = GradesFolder");
}

void frmRSMain::cmdMakeRoster_Click() {
  Hide();
  windows_.frmRoster->Show();
}

void frmRSMain::cmdImportAnalyzer_Click() {
  Hide();
  const CourseContext cx = windows_.Context();
  frmTransferExamData& transfer = *windows_.frmTransferExamData;
  transfer.SetCaption(cx.course.sDirGrades.value_or("") + " = GradesFolder");
  transfer.Show();
}

void frmRSMain::cmdSetup_Click() {
  Hide();
  windows_.frmSetup->Show();
}

void frmRSMain::cmdCancel_Click() {
  Hide();
  windows_.frmRSMain.Unload();
  const CourseContext cx = windows_.Context();
  // Each step runs under its own ResumeNext call, so a failure while closing Word's documents does
  // not keep the main menu from showing.
  office::ResumeNext next;
  next([&] {
    office::word::Application* word = windows_.Word();
    if (word == nullptr) return;
    // The Close call is skipped when Word has no document open.
    if (word->Documents().Count() != 0) {
      word->Documents().Close(office::word::SaveOptions::kSaveChanges);
    }
  });
  next([&] { cx.show_main_menu(); });
}

}  // namespace course
