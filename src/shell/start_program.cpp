#include "shell/start_program.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "shell/title_loading.h"
#include "shell/word_set_up.h"

namespace shell {
namespace {

void ShowStartFailure(Program& program, const office::Error& e) {
  const std::string text =
      e.Number() == office::err::kFileNotFound
          ? "Cannot find the file Corvane.ini . Please make sure this file is in the application "
            "directory."
          : ui::ErrorText(e.Number(), e.Description());
  ui::MsgBox(program.host, text, ui::vbOKOnly | ui::vbCritical, ui::WarningTitle("module1"));
}

}  // namespace

void StartProgram(Program& program) {
  bool word_set_up_reached = false;
  try {
    program.SetProgramFolders(platform::TextBeforeNul(platform::DocumentsFolder()));
    // The start-up window was shown before the data folder, which holds its picture, was known.
    if (program.frmSplash.Loaded()) program.frmSplash->Image1.SetPicture(program.PicturePath());
    ReadLastTitleUsed(program);
    LoadTestBank(program);
    program.frmBackground->SetCaption("Corvane is checking system settings ... ");
    program.frmBackground->Refresh();
    word_set_up_reached = true;
    WordSetUp(program);
    program.frmSplash->Hide();
    program.frmBackground->SetCaption("Corvane... the Questerra");
    program.frmBackground->Refresh();
  } catch (const office::Error& e) {
    ShowStartFailure(program, e);
    if (word_set_up_reached) return;
    try {
      WordSetUp(program);
    } catch (const office::Error& again) {
      ShowStartFailure(program, again);
    }
  }
}

}  // namespace shell
