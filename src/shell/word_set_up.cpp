#include "shell/word_set_up.h"

#include "platform/error.h"
#include "shell/program.h"

namespace shell {
namespace {

// Steps 2 to 7: a new instance of the program's own, set up and left with no document open.
void SetUpOwnInstance(Program& program) {
  program.wdApp = program.StartWord();
  office::word::Application& word = *program.wdApp;
  word.Documents().Add();
  word.Options().UpdateLinksAtOpen(false).UpdateLinksAtPrint(false).UpdateFieldsAtPrint(false);
  word.Visible(false);
  if (word.Visible()) ui::MsgBox(program.host, "Making Word visible at statement 901");
  word.ActiveDocument().Close(office::word::SaveOptions::kDoNotSaveChanges);
}

}  // namespace

void WordSetUp(Program& program) {
  try {
    program.WordGlobal().Visible(true);
    SetUpOwnInstance(program);
  } catch (const office::Error& e) {
    if (e.Number() != office::err::kCannotCreateObject) {
      ui::MsgBox(program.host, ui::ErrorText(e.Number(), e.Description()),
                 ui::vbOKOnly | ui::vbCritical, ui::WarningTitle("WordSetUp"));
      return;
    }
    // Word's global object could not be created: go on as if that step had not run. This
    // happens once; a further failure is the caller's.
    SetUpOwnInstance(program);
  }
}

}  // namespace shell
