/*
 * Runs the folder chooser that comes before the recalculation window. On load it points the
 * directory list at the program's sUserDocDir, or at a fallback, and it refreshes that list each
 * time the window is activated. The tick box can load course settings found in that folder. OK
 * writes the shown folder back into sUserDocDir before frmOldRecalc is shown, so the shared
 * program object carries the choice forward.
 */
#include "documents/frm_choose_dir.h"

#include <filesystem>

#include "course/settings/load_course_settings.h"
#include "documents/frm_old_recalc.h"
#include "platform/paths.h"
#include "shell/course_context.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/dir_list_fallback.h"
#include "ui/title_banner.h"

namespace documents {

frmChooseDir::frmChooseDir(ui::Host& host, shell::Program& program)
    : Form(host, "frmChooseDir"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Select the directory for saving documents...");
  chkUseRSdocdir.SetCaption("Save to my default Rostellan document directory");
  cmdOK.SetCaption("OK");
  cmdOK.SetToolTipText("Double-click to directory");
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetCancel(true);

  chkUseRSdocdir.OnClick([this] { chkUseRSdocdir_Click(); });
  cmdOK.OnClick([this] { cmdOK_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  AddRow({&dirNewDoc});
  AddRow({&chkUseRSdocdir});
  AddRow({&cmdOK, &cmdCancel});
}

void frmChooseDir::Form_Load() {
  ShowDocumentsFolder();
}

void frmChooseDir::Form_Activate() {
  dirNewDoc.Refresh();
}

void frmChooseDir::ShowDocumentsFolder() {
  ui::SetPathOrFallback(dirNewDoc, GetHost(), program_.sUserDocDir,
                        {program_.sDefaultDocDir, platform::DocumentsFolder()});
}

void frmChooseDir::chkUseRSdocdir_Click() {
  // Clearing the tick does nothing; only ticking it loads settings or asks the user.
  if (chkUseRSdocdir.Value() == ui::vbUnchecked) return;
  if (std::filesystem::exists(
          platform::JoinPath(program_.sUserDocDir, course::kCourseSettingsFile))) {
    course::LoadCourseSettings(shell::CourseContextOf(program_));
    // The list is pointed again after the load, so it follows whatever folder the loaded settings
    // left in sUserDocDir.
    ShowDocumentsFolder();
    return;
  }
  const ui::MsgBoxResult answer = ui::MsgBox(
      GetHost(),
      "No default folder has been set yet for the Rostellan.\r\n\r\nClick OK and select a "
      "different folder here.\r\n\r\nOr click Cancel, select Rostellan, Select a Grades folder, "
      "and set that as the default.",
      ui::vbOKCancel, "Select a different folder...");
  // The tick is cleared whichever button was pressed; OK leaves this window open so a folder can
  // be picked by hand.
  chkUseRSdocdir.SetValue(ui::vbUnchecked);
  if (answer == ui::vbCancel) {
    Hide();
    program_.frmMain->Show();
  }
}

void frmChooseDir::cmdOK_Click() {
  // The folder is stored in the program before the recalculation window is shown.
  program_.sUserDocDir = dirNewDoc.Path();
  Hide();
  program_.frmOldRecalc->Show();
}

void frmChooseDir::cmdCancel_Click() {
  Hide();
  program_.frmMain->Show();
}

}  // namespace documents
