/*
 * Drives the typed-code selection window. Each code typed into txtQCodeToAdd is appended to the
 * inherited Question List after a duplicate check that ignores letter case, and the count box is
 * refreshed after each add or clear. Make new document hides the window and shows the Make
 * Document dialog once the list holds a code, while Clear and Cancel each ask first. The Up, Down
 * and Remove buttons are given handlers here that run the inherited edit and then put the focus
 * back into the code box.
 */
#include "documents/frm_user_list.h"

#include "documents/frm_format.h"
#include "documents/question_list.h"
#include "platform/error.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/title_banner.h"

namespace documents {

frmUserList::frmUserList(ui::Host& host, shell::Program& program)
    : QuestionListWindow(host, "frmUserList"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Enter your list of question codes");
  Label1.SetCaption("Type here a question code and click Add");
  txtQCodeToAdd.SetToolTipText(
      "Step 1: Type a question code here and click \"Add question to list\"");
  txtQCodeToAdd.SetAlignment(ui::Alignment::kCenter);
  cmdQCodeAdd.SetCaption("Add question to list");
  // Enter in the code box adds the code.
  cmdQCodeAdd.SetDefault(true);
  Label2.SetCaption(
      "Create the list of question codes that will be included on the document.  Add, move,  or "
      "remove codes until the list is finalized.  Then click \"Make new document\"");
  ListSelectedQuestions.SetToolTipText(
      "Step 2: Rearrange the list until questions are in desired order");
  cmdClear.SetCaption("Clear list");
  cmdNext.SetCaption("Make new document");
  cmdNext.SetToolTipText("Last step: Click here to make new document from questions on list");
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetToolTipText("This cancels everything you have done to this form");

  cmdQCodeAdd.OnClick([this] { cmdQCodeAdd_Click(); });
  cmdClear.OnClick([this] { cmdClear_Click(); });
  cmdNext.OnClick([this] { cmdNext_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  // After an edit of the list, too, the next code typed goes into the code box.
  cmdUP.OnClick([this] {
    cmdUP_Click();
    txtQCodeToAdd.SetFocus();
  });
  cmdDown.OnClick([this] {
    cmdDown_Click();
    txtQCodeToAdd.SetFocus();
  });
  cmdRemove.OnClick([this] {
    cmdRemove_Click();
    txtQCodeToAdd.SetFocus();
  });

  AddRow({&Label1});
  AddRow({&txtQCodeToAdd, &cmdQCodeAdd});
  AddRow({&Label2});
  AddRow({&lblList});
  AddRow({&ListSelectedQuestions});
  AddRow({&cmdUP, &cmdDown, &cmdRemove, &cmdClear, &lblSelected, &txtNQ});
  AddRow({&cmdNext, &cmdCancel});
}

void frmUserList::Form_Load() {
  SetCaption("Enter questions for " + program_.sTitle);
}

void frmUserList::cmdQCodeAdd_Click() {
  // The code is taken exactly as typed; only an empty box is refused.
  const std::string code = txtQCodeToAdd.Text();
  if (code.empty()) {
    ui::MsgBox(GetHost(), "Type in a question code before you click this button.", ui::vbOKOnly,
               "Blanks not allowed!");
  } else {
    // A code already listed in any letter case, e.g. "ab12" while "AB12" is there, goes on only
    // after Yes. The box is emptied and the count shown again even when No skips the code.
    if (FindEntry(ListSelectedQuestions, code, true) < 0 || AddSecondTime(GetHost(), code)) {
      AppendCode(code);
    }
    txtQCodeToAdd.SetText("");
    ShowCount();
  }
  txtQCodeToAdd.SetFocus();
}

void frmUserList::cmdClear_Click() {
  // On No the list and the box stay as they are; either way the focus returns to the code box.
  if (ui::MsgBox(GetHost(), "Remove all questions from list?", ui::vbYesNo,
                 "Really remove all questions?") == ui::vbYes) {
    ListSelectedQuestions.Clear();
    txtQCodeToAdd.SetText("");
    ShowCount();
  }
  txtQCodeToAdd.SetFocus();
}

void frmUserList::cmdNext_Click() {
  // An empty list keeps the window open with the focus back in the code box.
  if (ListSelectedQuestions.ListCount() == 0) {
    ui::MsgBox(GetHost(), "Add some question codes before clicking this button", ui::vbOKOnly);
    txtQCodeToAdd.SetFocus();
    return;
  }
  Hide();
  program_.frmFormat->Show();
}

void frmUserList::cmdCancel_Click() {
  // On No the window stays open and the focus goes back to the code box.
  if (!ConfirmCancel()) {
    txtQCodeToAdd.SetFocus();
    return;
  }
  // After Yes, each step runs in its own next(...) call: the clipboard is cleared, this window is
  // hidden, the main menu is shown and the window is unloaded.
  office::ResumeNext next;
  next([&] { program_.clipboard->Clear(); });
  next([&] { Hide(); });
  next([&] { program_.frmMain->Show(); });
  next([&] { program_.frmUserList.Unload(); });
}

}  // namespace documents
