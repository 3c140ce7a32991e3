/*
 * Drives the by-part selection window. A click on a part fills the checkbox list ListQuestions
 * with that part's entries, read from the title's point files. Step 2 moves the codes of the
 * ticked entries onto the inherited Question List, and Step 3 clears the clipboard, shows the Make
 * Document dialog and hides this window. Ticks not yet added are caught before a new part is
 * listed and before the document is made, through the same Yes/No/Cancel question. Cancel runs its
 * closing steps one by one, each wrapped in office::ResumeNext, ending with the window's unload.
 */
#include "documents/frm_select_questions.h"

#include "documents/frm_format.h"
#include "documents/question_list.h"
#include "documents/question_preview.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "testbank/point_files.h"
#include "ui/title_banner.h"

namespace documents {

frmSelect_Questions_MF::frmSelect_Questions_MF(ui::Host& host, shell::Program& program)
    : QuestionListWindow(host, "frmSelect_Questions_MF"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Select Questions From Master Lists");
  // A question's entry is its heading padded with blanks to one width, then its record number.
  ListQuestions.SetFixedPitch(true);
  cmdGetQuestions.SetCaption("Step 1: Click desired part above");
  cmdGetQuestions.SetToolTipText("Check a box to see that part's questions");
  cmdAddQuestion.SetCaption("Step 2:  Check desired questions above and click here");
  cmdAddQuestion.SetToolTipText(
      "Check the boxes of the questions you want to add to the Question List");
  cmdPreview.SetCaption("Preview 1 question");
  cmdPreview.SetToolTipText("Check one question and preview it here");
  cmdNext.SetCaption("Step 3: Click here to make new document with questions on list");
  cmdNext.SetToolTipText("Click here after the Question List is finalized");
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetToolTipText("This cancels everything you have done to this form");

  // cmdGetQuestions gets no handler; its caption only tells the user to click a part in ListParts.
  ListParts.OnClick([this] { ListParts_Click(); });
  cmdAddQuestion.OnClick([this] { cmdAddQuestion_Click(); });
  cmdPreview.OnClick([this] { cmdPreview_Click(); });
  cmdNext.OnClick([this] { cmdNext_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  // Rows from top to bottom: the parts, the Step 1 hint, the part's questions, Step 2 with
  // Preview, then the inherited Question List with its editing row and count, and the closing
  // buttons.
  AddRow({&ListParts});
  AddRow({&cmdGetQuestions});
  AddRow({&ListQuestions});
  AddRow({&cmdAddQuestion, &cmdPreview});
  AddRow({&lblList});
  AddRow({&ListSelectedQuestions});
  AddRow({&cmdUP, &cmdDown, &cmdRemove, &lblSelected, &txtNQ});
  AddRow({&cmdNext, &cmdCancel});
}

void frmSelect_Questions_MF::Form_Load() {
  // The caption set in the constructor is only seen until load, when the current title's name
  // replaces it.
  SetCaption("Select questions from " + program_.sTitle);
}

// Entries are walked in list order, so codes reach the Question List in the order the part shows
// them. Each tick is cleared whether or not its code is added.
void frmSelect_Questions_MF::AddCheckedQuestions() {
  for (int i = 0; i < ListQuestions.ListCount(); ++i) {
    if (!ListQuestions.Selected(i)) continue;
    ListQuestions.SetSelected(i, false);
    // The code is the text before the first blank, e.g. an entry "AB12 Heading   --57" gives
    // "AB12".
    const std::string code = CodeOfEntry(ListQuestions.List(i));
    // The duplicate test is exact, letter case included. AddSecondTime is asked only when the code
    // is already listed, and a No skips just this code while the loop goes on with the next tick.
    if (FindEntry(ListSelectedQuestions, code, false) >= 0 && !AddSecondTime(GetHost(), code)) {
      continue;
    }
    AppendCode(code);
  }
  ShowCount();
}

ui::MsgBoxResult frmSelect_Questions_MF::AskAboutChecked(const std::string& choices) {
  return ui::MsgBox(GetHost(),
                    "One or more selected questions have not \r\nbeen added to the Question List "
                    "yet.\r\n\r\n" +
                        choices,
                    ui::vbYesNoCancel, "Some questions still are checked!");
}

void frmSelect_Questions_MF::ListParts_Click() {
  // A click that leaves no part selected, as after Step 2 sets the index to -1, only empties the
  // question list.
  if (ListParts.ListIndex() < 0) {
    ListQuestions.Clear();
    return;
  }
  // The Clear below would drop ticks on the previous part's questions, so the user decides first:
  // Yes adds them, No drops them, Cancel returns before anything is cleared.
  if (ListQuestions.SelCount() > 0) {
    const ui::MsgBoxResult answer = AskAboutChecked(
        "    Choose YES to add them and show more parts.\r\n    Choose NO to ignore them and show "
        "more parts.\r\n    Choose CANCEL to return to question selection.");
    if (answer == ui::vbCancel) return;
    if (answer == ui::vbYes) AddCheckedQuestions();
  }
  ListQuestions.Clear();
  // The point files are opened afresh on every click, from the testbank folder and the title code.
  const testbank::PFile points(program_.sTestBankDir, program_.sTitleCode);
  // QuestionsOfPart returns nothing when the part entry has no usable record number or the part
  // has no question range; both lead to the message below.
  for (const std::string& entry : QuestionsOfPart(points, ListParts.List(ListParts.ListIndex()))) {
    ListQuestions.AddItem(entry);
  }
  if (ListQuestions.ListCount() == 0) {
    ui::MsgBox(GetHost(),
               "There are not yet any questions in Part TQ.  Check with the Professor if you wish "
               "to add your own questions to the Corvane testbank.",
               ui::vbOKOnly);
  }
}

void frmSelect_Questions_MF::cmdAddQuestion_Click() {
  // An empty ListQuestions means no part has been listed yet, so the user is sent back to Step 1.
  if (ListQuestions.ListCount() == 0) {
    ui::MsgBox(GetHost(), "Please complete Step 1 before clicking this button.", ui::vbOKOnly,
               "Choose a part first!");
    return;
  }
  if (ListQuestions.SelCount() == 0) {
    ui::MsgBox(GetHost(), "Checkmark a question box before clicking here.", ui::vbOKOnly,
               "Choose some questions!");
    return;
  }
  AddCheckedQuestions();
  // Leaving no part selected puts the window back at Step 1 for the next round of parts.
  ListParts.SetListIndex(-1);
  ShowCount();
  ui::MsgBox(GetHost(),
             "Those questions were added to the list and Step 2 is over.\r\n\r\nThe next step "
             "involves either\r\n   -- redoing steps 1 & 2 to add more questions to the list.\r\n "
             "  -- edit the question list you've already made.  Use\r\n       the up, down, and "
             "remove keys to edit the list.\r\n   -- click on \"Step 3\" to make a new \r\n       "
             "document if the list is finalized.",
             ui::vbOKOnly, "Got those!");
}

void frmSelect_Questions_MF::cmdPreview_Click() {
  PreviewQuestion(program_, *this);
}

void frmSelect_Questions_MF::cmdNext_Click() {
  // The Question List must hold at least one code before the Make Document dialog opens.
  if (ListSelectedQuestions.ListCount() == 0) {
    ui::MsgBox(GetHost(),
               "The Question List contains NO questions. Checkmark some questions and click the "
               "\"Step 2 button\".",
               ui::vbOKOnly, "Add questions to list!");
    return;
  }
  // Ticked questions not yet added are offered once more; Cancel stays in the window, Yes adds
  // them before going on.
  if (ListQuestions.SelCount() > 0) {
    const ui::MsgBoxResult answer = AskAboutChecked(
        "    Choose YES to add them and make the document.\r\n    Choose NO to ignore them and "
        "make the document.\r\n    Choose CANCEL to return to question selection.");
    if (answer == ui::vbCancel) return;
    if (answer == ui::vbYes) AddCheckedQuestions();
  }
  program_.clipboard->Clear();
  program_.frmFormat->Show();
  Hide();
}

void frmSelect_Questions_MF::cmdCancel_Click() {
  // Nothing is closed when the user answers No.
  if (!ConfirmCancel()) return;
  // Each step runs in its own next(...) call: the clipboard is cleared, the catalog document named
  // by program_.sCatalogFile is closed without saving, this window is hidden, the main menu is
  // shown and the window is unloaded.
  office::ResumeNext next;
  next([&] { program_.clipboard->Clear(); });
  next([&] {
    program_.WordApp()
        .Documents()
        .Item(program_.sCatalogFile)
        .Close(office::word::SaveOptions::kDoNotSaveChanges);
  });
  next([&] { Hide(); });
  next([&] { program_.frmMain->Show(); });
  next([&] { program_.frmSelect_Questions_MF.Unload(); });
}

}  // namespace documents
