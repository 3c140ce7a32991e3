#include "shell/frm_main.h"

#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_setup.h"
#include "course/settings/load_course_settings.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "shell/start_program.h"
#include "ui/title_banner.h"

namespace shell {

frmMain::frmMain(ui::Host& host, Program& program) : Form(host, "frmMain"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  ui::MakeBannerLabel(lbl1);

  cmdSelect_MasterFile.SetCaption("Select Questions for Making a New Document");
  cmdSelect_MasterFile.SetToolTipText("Click this button to make a new document");
  cmdSelectAQuestion.SetCaption("Recalculate Existing Documents");
  cmdSelectAQuestion.SetToolTipText("Click here to work with an existing document");
  cmdCatalogCodes.SetCaption("Maintenance");
  cmdCatalogCodes.SetToolTipText(
      "Click here to select testbank or update lists to reflect question additions");
  cmdHelp.SetCaption("Help");
  cmdQuit.SetCaption("Exit Corvane");
  cmdRostellan.SetCaption("Rostellan");

  cmdSelect_MasterFile.OnClick([this] { cmdSelect_MasterFile_Click(); });
  cmdSelectAQuestion.OnClick([this] { cmdSelectAQuestion_Click(); });
  cmdCatalogCodes.OnClick([this] { cmdCatalogCodes_Click(); });
  cmdHelp.OnClick([this] { cmdHelp_Click(); });
  cmdQuit.OnClick([this] { cmdQuit_Click(); });
  cmdRostellan.OnClick([this] { cmdRostellan_Click(); });

  AddRow({&Image1});
  AddRow({&lbl1});
  AddRow({&cmdSelect_MasterFile});
  AddRow({&cmdSelectAQuestion});
  AddRow({&cmdCatalogCodes});
  AddRow({&cmdHelp});
  AddRow({&cmdQuit});
  AddRow({&cmdRostellan});
}

void frmMain::Form_Load() {
  program_.frmSplash->Show();
  StartProgram(program_);
  Image1.SetPicture(program_.PicturePath());
  SetCaption("Corvane: " + program_.sTitle);
}

void frmMain::cmdSelect_MasterFile_Click() {
  Hide();
  program_.frmChooseMethod.Window().Show();
}

void frmMain::cmdSelectAQuestion_Click() {
  Hide();
  program_.frmChooseDir.Window().Show();
}

void frmMain::cmdCatalogCodes_Click() {
  Hide();
  program_.frmMaintenance.Window().Show();
}

// Opens the help document with the desktop's PDF viewer; when none can open it, says where the
// document is.
void frmMain::cmdHelp_Click() {
  const std::string help = platform::JoinPath(program_.sAppDataDir, "Questerra.pdf");
  GetHost().SetMousePointer(ui::MousePointer::kHourglass);
  const bool opened = program_.launcher(help).Taken();
  GetHost().SetMousePointer(ui::MousePointer::kDefault);
  if (opened) return;
  ui::MsgBox(GetHost(),
             "Corvane could not open its help document:\r\n  " + help +
                 "\r\n\r\nNo program that shows PDF files could be started for it. Open the file "
                 "with a PDF viewer, or install one.",
             ui::vbOKOnly | ui::vbExclamation);
}

// Every step ignores its own failure, so the program ends even without a Word instance.
void frmMain::cmdQuit_Click() {
  office::ResumeNext next;
  next([&] { program_.clipboard->Clear(); });
  next([&] { Hide(); });
  next([&] { program_.WordApp().Documents().Add(); });
  next([&] {
    office::word::Application& word = program_.WordApp();
    word.Documents().Item(word.ActiveDocument().Name()).ActiveWindow().View().ShowHiddenText(false);
  });
  next([&] { program_.WordApp().Quit(office::word::SaveOptions::kDoNotSaveChanges); });
  program_.wdApp.reset();
  GetHost().EndProgram();
}

namespace {

// Whether the folder holds a course settings file. A folder not set, or empty, holds none: its
// file name alone would be looked for in the working folder.
bool HasCourseSettings(const std::string& folder) {
  return !folder.empty() && platform::FileSystemObject().FileExists(
                                platform::JoinPath(folder, course::kCourseSettingsFile));
}

}  // namespace

void frmMain::cmdRostellan_Click() {
  Hide();
  course::CourseWindows& windows = program_.course_windows;
  if (HasCourseSettings(program_.sDefaultDocDir) ||
      HasCourseSettings(program_.course.sDirGrades.value_or(""))) {
    windows.frmRSMain->Show();
    return;
  }
  const ui::MsgBoxResult choice = ui::MsgBox(
      GetHost(),
      "There is no default Grades Folder. That's because you either need to select it now or you "
      "are going to make a roster for a new grades folder.\r\n\r\nClick YES to make a new "
      "roster.\r\nClick NO to select a grades folder that already was set up.\r\nClick Cancel "
      "to return.",
      ui::vbYesNoCancel, "New semester or old...");
  if (choice == ui::vbCancel) {
    Show();
    return;
  }
  if (choice == ui::vbNo) {
    windows.frmSetup->Show();
    return;
  }
  program_.course.bMakingRoster = false;
  const ui::MsgBoxResult ready = ui::MsgBox(
      GetHost(),
      "You have requested to create a roster. The current procedure makes one new roster from the "
      "Excel file downloaded from Student Services (myquad).\r\n\r\nIf you've got only one "
      "section then the file you downloaded is ready to go as-is. To run this procedure you must "
      "know the filename & folder with the downloaded roster.\r\n\r\nIf you've got more than "
      "one section then before running this procedure combine multiple sections into one Excel "
      "file with column headings in row 1 or row 2. No other editings are necessary. Combining "
      "like sections increases the efficiency of assessment estimates.\r\n\r\nClick YES to "
      "continue.  Click NO to return.",
      ui::vbYesNo, "Ready to roll???");
  if (ready == ui::vbYes && windows.operations.show_roster_wizard) {
    windows.operations.show_roster_wizard();
    return;
  }
  // No, or no wizard to open: back to the main menu.
  Show();
}

}  // namespace shell
