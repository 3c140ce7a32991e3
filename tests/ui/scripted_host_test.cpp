#include "ui/testing/scripted_host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace ui::testing {
namespace {

TEST(ScriptedHost, AnswersBoxesInOrderAndRecordsThem) {
  ScriptedHost host;
  host.ExpectMsgBox(vbNo, "new roster");
  host.ExpectInputBox("12", "How many");
  EXPECT_EQ(MsgBox(host, "Click YES to make a new roster.", vbYesNoCancel + vbQuestion,
                   "New semester or old..."),
            vbNo);
  EXPECT_EQ(InputBox(host, "How many versions?", "", "4"), "12");
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[0].title, "New semester or old...");
  EXPECT_EQ(ButtonsOf(host.Boxes()[0].buttons), vbYesNoCancel);
  EXPECT_EQ(IconOf(host.Boxes()[0].buttons), vbQuestion);
  EXPECT_EQ(host.Boxes()[1].title, "Corvane");  // boxes without a title carry the program's name
  EXPECT_EQ(host.Boxes()[1].default_text, "4");
}

TEST(ScriptedHost, AnUnexpectedBoxFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host;
        EXPECT_EQ(MsgBox(host, "Surprise", vbOKOnly), vbOK);
      },
      "unexpected box");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host;
        host.ExpectInputBox("x");
        MsgBox(host, "Wrong kind", vbYesNo);
      },
      "another kind");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedHost host;
        host.ExpectMsgBox(vbOK, "never shown");
      },
      "never used");
}

}  // namespace
}  // namespace ui::testing
