/*
 * Lays out the roster menu's three buttons one per row and wires their clicks. The lab-files
 * button runs its operation directly, while the other two go through the Click methods, which hide
 * the menu before control passes to the wizard or the main menu.
 */
#include "course/menus/frm_roster.h"

#include <exception>

#include "course/common/course_look.h"
#include "course/menus/course_windows.h"
#include "platform/error.h"

namespace course {

frmRoster::frmRoster(ui::Host& host, CourseWindows& windows)
    : Form(host, "frmRoster"), windows_(windows) {
  SetCaption("Make a grade roster");
  cmdMakeLecture.SetCaption("Make the consolidated roster");
  cmdLabs.SetCaption("Make the courier/lab files");
  cmdQuit.SetCaption("Quit");

  cmdMakeLecture.OnClick([this] { cmdMakeLecture_Click(); });
  cmdLabs.OnClick([this] { RunOperation(windows_.operations.make_lab_files); });
  cmdQuit.OnClick([this] { cmdQuit_Click(); });

  cmdMakeLecture.SetWidth(320);
  cmdLabs.SetWidth(320);
  cmdQuit.SetWidth(120);
  AddRow({&cmdMakeLecture});
  AddRow({&cmdLabs});
  AddRow({&cmdQuit});
  DressCourseWindow(*this);
}

void frmRoster::cmdMakeLecture_Click() {
  const auto& show_wizard = windows_.operations.show_roster_wizard;
  if (!show_wizard) return;
  try {
    Hide();
    windows_.Context().course.bMakingRoster = false;
    show_wizard();
  } catch (const office::Error& e) {
    ui::MsgBox(GetHost(), ui::ErrorText(e.Number(), e.Description()), ui::vbOKOnly | ui::vbCritical,
               ui::WarningTitle("cmdMakeLecture"));
    Show();
  }
}

void frmRoster::cmdQuit_Click() {
  Hide();
  // show_main_menu is called without a check, so every context must carry it.
  windows_.Context().show_main_menu();
}

}  // namespace course
