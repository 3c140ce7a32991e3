/*
 * Drives the grades-folder set-up window. Form_Load points the folder picker at the current grades
 * folder, or at the default documents folder when none is set, and remembers the starting folder
 * in sOldGradesDir_. cmdSave_Click loads the course settings from the picked folder and, when the
 * load succeeds, shows the result here and on the course menu. cmdCancel_Click compares the final
 * folder with the remembered one to decide whether to offer a settings copy, then chooses which
 * menu to return to. Form_Load must therefore run before Return for that comparison to hold.
 */
#include "course/menus/frm_setup.h"

#include <exception>

#include "course/common/course_look.h"
#include "course/menus/course_windows.h"
#include "course/menus/frm_rs_main.h"
#include "course/settings/load_course_settings.h"
#include "course/settings/new_course_settings.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "ui/dir_list_fallback.h"

namespace course {
namespace {

// Whether two texts name one folder: a trailing separator does not make a second folder, nor
// does a link to it. The empty text names no folder and equals only itself.
bool SameFolder(std::string a, std::string b) {
  for (std::string* folder : {&a, &b}) {
    // Trailing separators are stripped, but a single character is kept, so "C:\Grades\" and
    // "C:\Grades" compare alike while "/" stays "/".
    while (folder->size() > 1 && (folder->back() == '/' || folder->back() == '\\')) {
      folder->pop_back();
    }
  }
  if (a.empty() || b.empty()) return a == b;
  return platform::SameFile(a, b);
}

}  // namespace

frmSetup::frmSetup(ui::Host& host, CourseWindows& windows)
    : Form(host, "frmSetup"), windows_(windows) {
  SetCaption("Grade folder setings");
  Label3.SetCaption(
      "Double-click to select the grades directory with Rostellan01.ini and then click "
      "\"Refresh and Save\"");
  Label4.SetCaption("The Rostellan file from above uses the settings below:");
  Label1.SetCaption("Name of master roster.xls :");
  Label2.SetCaption("Filenames of lab rosters :");
  Label5.SetCaption("Directory for saving documents :");
  txtLectureFileName.SetEnabled(false);
  txtLabFileNames.SetEnabled(false);
  txtLabFileNames.SetMultiLine(true);
  txtLabFileNames.SetHeight(44);
  txtUserDocDir.SetEnabled(false);
  cmdCancel.SetCaption("Return");
  cmdSave.SetCaption("Refresh and Save");

  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  cmdSave.OnClick([this] { cmdSave_Click(); });

  AddRow({&Label3});
  AddRow({&dirRoster});
  AddRow({&Label4});
  AddRow({&Label1, &txtLectureFileName});
  AddRow({&Label2, &txtLabFileNames});
  AddRow({&Label5, &txtUserDocDir});
  AddRow({&cmdCancel, &cmdSave});
  DressCourseWindow(*this);
}

void frmSetup::Form_Load() {
  const CourseContext cx = windows_.Context();
  sOldGradesDir_ = cx.course.sDirGrades.value_or("");
  const std::vector<std::string> fallbacks = {cx.sDefaultDocDir, platform::DocumentsFolder()};
  // With no grades folder yet, the picker starts at the default documents folder and has only the
  // Documents folder as its fallback.
  if (sOldGradesDir_.empty()) {
    ui::SetPathOrFallback(dirRoster, GetHost(), cx.sDefaultDocDir, {platform::DocumentsFolder()});
  } else {
    ui::SetPathOrFallback(dirRoster, GetHost(), sOldGradesDir_, fallbacks);
  }
  ShowSettings();
  txtLabFileNames.SetText("<<none set>>");
}

void frmSetup::ShowSettings() {
  const CourseContext cx = windows_.Context();
  txtLectureFileName.SetText(cx.course.sRoster);
  txtUserDocDir.SetText(cx.sUserDocDir);
}

void frmSetup::cmdSave_Click() {
  // The picked folder counts only if it holds the course settings file; otherwise the click ends
  // with a message and nothing changes.
  const std::string settings = platform::JoinPath(dirRoster.Path(), kCourseSettingsFile);
  const platform::FileSystemObject fso;
  if (!fso.FileExists(settings)) {
    ui::MsgBox(GetHost(), "Could not find any Grade settings in this folder:\r\n" + settings +
                              "\r\n\r\nSelect another folder or Return.");
    return;
  }
  const CourseContext cx = windows_.Context();
  try {
    // A file that cannot be read whole leaves the course where it was.
    const CourseState before = cx.course;
    const std::string documents_before = cx.sUserDocDir;
    // The picked folder is set before the load; when the load fails, both values saved above are
    // put back.
    cx.course.sDirGrades = dirRoster.Path();
    if (!LoadCourseSettings(cx)) {
      cx.course = before;
      cx.sUserDocDir = documents_before;
      return;
    }
    // The folder is read back after the load and that value goes into the picker and the captions.
    const std::string grades = cx.course.sDirGrades.value_or("");
    dirRoster.SetPath(grades);
    ShowSettings();
    // The course menu's caption is set here directly, worded differently from the one its
    // Form_Load writes.
    windows_.frmRSMain->SetCaption("Active Grades folder =    " + grades);
    ui::MsgBox(GetHost(), "OK.\r\n\r\nThe active grades folder is now set to " + grades,
               ui::vbOKOnly, "OK");
  } catch (const std::exception&) {
    // The click ends here, with the globals and the window as far as they got.
  }
}

void frmSetup::cmdCancel_Click() {
  Hide();
  const CourseContext cx = windows_.Context();
  const std::string grades = cx.course.sDirGrades.value_or("");
  // A copy is offered only when the folder differs from both the starting one and the default
  // documents folder. For example, a window opened on A and saved on B offers it, while one saved
  // back on A does not.
  if (!SameFolder(grades, sOldGradesDir_) && !SameFolder(grades, cx.sDefaultDocDir)) {
    OfferDefaultSettingsCopy(GetHost(), cx.course.sCourse, grades, cx.sDefaultDocDir,
                             kNoMeansThisSessionOnly);
  }
  // Return goes to the course menu only when the default documents folder holds a settings file,
  // and to the main menu otherwise.
  if (platform::FileSystemObject().FileExists(
          platform::JoinPath(cx.sDefaultDocDir, kCourseSettingsFile))) {
    windows_.frmRSMain->Show();
  } else {
    cx.show_main_menu();
  }
  // The window is unloaded last, after the comparison has used sOldGradesDir_.
  windows_.frmSetup.Unload();
}

}  // namespace course
