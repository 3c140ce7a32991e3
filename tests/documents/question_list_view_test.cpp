// What the selection windows show: the Question List keeps the code just added in view, in both
// windows; the question list's entries line up in a fixed-width font; the settings read plainly.
#include <gtest/gtest.h>

#include <string>

#include "documents/frm_advanced.h"
#include "documents/frm_choose_method.h"
#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "new_document_fixture.h"
#include "shell/frm_main.h"

namespace documents {
namespace {

using testing::NewDocument;

TEST(QuestionListView, TheCodeJustAddedIsInView) {
  NewDocument t;
  t.program.frmMain->cmdSelect_MasterFile.Click();
  t.program.frmChooseMethod->cmdKnowCodes.Click();
  frmUserList& codes = *t.program.frmUserList;
  for (const char* code : {"FV01", "FV02", "PV01"}) {
    codes.txtQCodeToAdd.SetText(code);
    codes.cmdQCodeAdd.Click();
    EXPECT_EQ(codes.ListSelectedQuestions.TopIndex(), codes.ListSelectedQuestions.ListCount() - 1)
        << code;
  }
  EXPECT_TRUE(codes.cmdQCodeAdd.Default()) << "Enter in the code box adds the code";

  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  EXPECT_TRUE(select.ListQuestions.FixedPitch());
  t.Tick("FV", {"FV01", "FV02"});
  t.host.ExpectMsgBox(ui::vbOK, "Step 2 is over");
  select.cmdAddQuestion.Click();
  EXPECT_EQ(select.ListSelectedQuestions.TopIndex(), 1);
}

// The advanced settings say what the save-links choice is for in plain words.
TEST(QuestionListView, TheAdvancedSettingsSayWhomTheLinksAreFor) {
  ui::testing::ScriptedHost host;
  shell::testing::WholeProgram program(host);
  EXPECT_EQ(program.frmAdvanced->Label1.Caption(),
            "Save links for subsequent updating (No for documents handed out).");
}

}  // namespace
}  // namespace documents
