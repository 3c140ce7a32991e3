/*
 * Runs the maintenance menu's link job. RunLinkJob puts the background window in place of the
 * maintenance menu, asks for a procedure number, and hands off to VerifyLinks or
 * SubstituteLinkSubstring. The LinkRunEnd that procedure returns picks the way back:
 * kBackToMaintenance shows the maintenance menu again, and any other end goes through
 * EndAtMainMenu. An office::Error from the prompt or from either procedure is caught in one place,
 * and ShowFailure reports it.
 */
#include "maintenance/link_job.h"

#include <charconv>
#include <optional>
#include <string>

#include "maintenance/frm_maintenance.h"
#include "maintenance/link_substitution.h"
#include "maintenance/link_verification.h"
#include "platform/error.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell/teacher_copies.h"

namespace maintenance {
namespace {

// The answer to the procedure prompt read as a number; nullopt for a text that is no number.
std::optional<double> AsNumber(const std::string& answer) {
  // Only spaces are trimmed, and from_chars must use the whole trimmed text: " 2 " and "2.0" give
  // 2, while "2x" and "2 3" give nullopt.
  const std::size_t first = answer.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = answer.find_last_not_of(' ');
  double value = 0;
  const char* begin = answer.data() + first;
  const char* end = answer.data() + last + 1;
  const auto [at, ec] = std::from_chars(begin, end, value);
  // at != end rejects a number followed by anything else, such as "1,5".
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

void BackToMaintenance(shell::Program& program) {
  program.frmBackground->Hide();
  program.frmMaintenance->Show();
}

// The percentage window is hidden only after a finished run, and only if it is loaded, but it is
// unloaded at either end. The maintenance menu is unloaded only for kDone, so after kExitToMain it
// stays loaded but hidden.
void EndAtMainMenu(shell::Program& program, LinkRunEnd end) {
  if (end == LinkRunEnd::kDone && program.frmPercentage.Loaded()) program.frmPercentage->Hide();
  program.frmPercentage.Unload();
  if (end == LinkRunEnd::kDone) program.frmMaintenance.Unload();
  program.frmBackground->Hide();
  program.frmMain->Show();
}

void ShowFailure(shell::Program& program, const office::Error& e) {
  // An out-of-memory error gets its own explanation; every other error is shown with its number
  // and description through ui::ErrorText.
  const std::string text =
      e.Number() == office::err::kOutOfMemory
          ? std::string(
                "An error by Windows memory manager has occurred.\r\n\r\n"
                "Unfortunately, the requested tasks probably require more RAM than "
                "available.  Perhaps you need to add RAM to this computer or otherwise "
                "somehow free up memory if you want to accomplish the requested procedure.")
          : ui::ErrorText(e.Number(), e.Description());
  ui::MsgBox(program.host, text, ui::vbOKOnly | ui::vbCritical, ui::WarningTitle("Maintenance"));
  // The document being worked on stays open and unsaved; the teacher sees copies of what Word
  // holds.
  office::ResumeNext ignore;
  ignore([&] { shell::ShowCopiesToTeacher(program, program.WordApp()); });
  ignore([&] { program.frmMaintenance.Unload(); });
  ignore([&] { program.frmPercentage.Unload(); });
  ignore([&] { program.frmBackground->Hide(); });
  ignore([&] { program.frmMain->Show(); });
}

}  // namespace

void RunLinkJob(shell::Program& program) {
  program.frmMaintenance->Hide();
  program.frmBackground->Show();
  try {
    const std::string answer = ui::InputBox(
        program.host,
        "There are two procedures that operate on the field links in the Word documents for the " +
            program.sTitleCode +
            " testbank:\r\n"
            "  1  Verify that document links point to the proper Excel file.\r\n"
            "  2  Substitute substrings within the document links.\r\n"
            "\r\n"
            "Enter the integer of your choice.",
        "Rarely, if ever, should you do this...");
    // An empty answer goes straight back to the maintenance menu, with no message.
    if (answer.empty()) {
      BackToMaintenance(program);
      return;
    }
    const std::optional<double> choice = AsNumber(answer);
    LinkRunEnd end;
    // A nullopt choice compares unequal to both values, so text that is not a number reaches the
    // "Invalid choice" box, as does any other number, such as 1.5 or 3.
    if (choice == 1.0) {
      end = VerifyLinks(program);
    } else if (choice == 2.0) {
      end = SubstituteLinkSubstring(program);
    } else {
      ui::MsgBox(program.host, "Invalid choice, try again...", ui::vbOKOnly,
                 "Something was wrong...");
      BackToMaintenance(program);
      return;
    }
    if (end == LinkRunEnd::kBackToMaintenance) {
      BackToMaintenance(program);
    } else {
      EndAtMainMenu(program, end);
    }
  } catch (const office::Error& e) {
    ShowFailure(program, e);
  }
}

}  // namespace maintenance
