/*
 * Shows the text of the single ticked question of the by-part window by building it in a scratch
 * Word document. IncludeTextOf builds an INCLUDETEXT field's argument from the testbank file's
 * path and a bookmark named after the code. PreviewQuestion adds one such field, or two for a code
 * ending in 'm', then copies the whole story and shows the clipboard text in a message box. While
 * Word works, the window is hidden behind the background screen. A Word error is reported, and the
 * cleanup steps then run in both cases.
 */
#include "documents/question_preview.h"

#include <optional>

#include "documents/frm_select_questions.h"
#include "office/word/model/field_code.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "shell/program.h"

namespace documents {

namespace word = office::word;

std::string IncludeTextOf(const std::string& path, const std::string& bookmark) {
  // Backslashes are doubled inside the quoted path, e.g. path C:\TB\x.doc with bookmark AB12 gives
  // "C:\\TB\\x.doc" AB12 \!.
  std::string doubled;
  for (const char c : path) {
    doubled += c;
    if (c == '\\') doubled += c;
  }
  return "\"" + doubled + "\" " + bookmark + " \\!";
}

void PreviewQuestion(shell::Program& program, frmSelect_Questions_MF& window) {
  ui::Host& host = window.GetHost();
  ui::ListBox& questions = window.ListQuestions;
  // checked is the first ticked index; it is used only once ticks is exactly 1.
  int checked = -1;
  const int ticks = questions.SelCount();
  for (int i = 0; i < questions.ListCount() && checked < 0; ++i) {
    if (questions.Selected(i)) checked = i;
  }
  if (ticks == 0) {
    ui::MsgBox(host, "Checkmark a question box before clicking Preview.", ui::vbOKOnly,
               "Choose one question!");
    return;
  }
  if (ticks > 1) {
    ui::MsgBox(host,
               "Only one question can be checked to use Preview.\r\n\r\n  Either un-check the "
               "questions or add them to the list\r\n  until only one question is checked.",
               ui::vbOKOnly, "Too many checks");
    return;
  }
  window.Hide();
  program.frmBackground->Show();
  // The code is the entry's text before its first blank, as CodeOfEntry takes it.
  const std::string code = questions.List(checked).substr(0, questions.List(checked).find(' '));
  std::optional<word::Document> scratch;
  try {
    // The code's first two characters choose the testbank file holding the question.
    const std::string file = program.oTestBank.FindFileNameForThisCode(code.substr(0, 2));
    const std::string path = platform::JoinPath(program.sTestBankDir, file);
    word::Application& wd = program.WordApp();
    scratch = wd.Documents().Add();
    wd.Options().PrintHiddenText(false);
    word::Selection sel = wd.Selection();
    // For a code ending in 'm', a second bookmark is included first: the last two characters give
    // way to "m", e.g. "AB12m" gives "AB1m". The selection then moves to the end of the story, so
    // the question's field lands after it.
    if (!code.empty() && code.back() == 'm') {
      const std::string setup = code.substr(0, code.size() >= 2 ? code.size() - 2 : 0) + "m";
      scratch->Fields().Add(scratch->Range(), word::field_type::kIncludeText,
                            IncludeTextOf(path, setup), true);
      sel.MoveEnd(word::Unit::kStory);
      sel.Collapse(word::CollapseDirection::kEnd);
    }
    scratch->Fields().Add(sel.Range(), word::field_type::kIncludeText, IncludeTextOf(path, code),
                          true);
    // Copying the whole story puts the included fields' text on the clipboard, which the message
    // box shows.
    sel.WholeStory();
    sel.Copy();
    ui::MsgBox(host, program.clipboard->Text(), ui::vbOKOnly, "Preview text for question " + code);
  } catch (const office::Error& e) {
    ui::MsgBox(host, ui::ErrorText(e.Number(), e.Description()), ui::vbCritical,
               ui::WarningTitle("frmSelect_Questions_MF"));
  }
  // Each cleanup step runs in its own next(...) call: the clipboard is cleared, the scratch
  // document (if one was added) is closed without saving, the background is hidden and the window
  // is shown again.
  office::ResumeNext next;
  next([&] { program.clipboard->Clear(); });
  next([&] {
    if (scratch) scratch->Close(word::SaveOptions::kDoNotSaveChanges);
  });
  next([&] { program.frmBackground->Hide(); });
  next([&] { window.Show(); });
}

}  // namespace documents
