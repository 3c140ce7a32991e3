/*
 * Tests the scripted host used by UI tests. Expectations queued with ExpectMsgBox and
 * ExpectInputBox answer the boxes in the order they are queued, and Boxes records every box shown.
 * Boxes that were not expected, boxes of the wrong kind, and expectations left unanswered each
 * report a non-fatal test failure. GridShown reads a grid's table only while the grid's form is on
 * screen.
 */
#include "ui/testing/scripted_host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ui/form_slot.h"
#include "ui/grid.h"
#include "ui/label.h"

namespace ui::testing {
namespace {

// The queue is used in order: vbNo answers the MsgBox, and "12" answers the InputBox even though
// that box's default is "4".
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
  // The buttons value is the sum vbYesNoCancel + vbQuestion, and ButtonsOf and IconOf split it
  // back into its two parts.
  EXPECT_EQ(ButtonsOf(host.Boxes()[0].buttons), vbYesNoCancel);
  EXPECT_EQ(IconOf(host.Boxes()[0].buttons), vbQuestion);
  EXPECT_EQ(host.Boxes()[1].title, "Corvane");  // boxes without a title carry the program's name
  EXPECT_EQ(host.Boxes()[1].default_text, "4");
}

// Each block builds its own host, so the message it expects can only come from that host: a box
// with nothing queued, a MsgBox where an InputBox was queued, or an expectation still unused when
// the block ends.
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

// Holds a label and a grid in separate rows, so the test can ask GridShown for a control that
// exists but is not a grid.
class frmTable : public Form {
 public:
  explicit frmTable(Host& host) : Form(host, "frmTable") {
    AddRow({&lblTitle});
    AddRow({&grdTable});
  }
  Label lblTitle{"lblTitle"};
  Grid grdTable{"grdTable"};
};

// A grid shows its table while its form is on screen: ragged rows drawn as full rows, every
// change of the table at once; a hidden, unloaded or destroyed form shows nothing.
TEST(ScriptedHost, ReadsWhatAGridOfAShownFormShows) {
  ScriptedHost host;
  FormSlot<frmTable> slot{[&host] { return std::make_unique<frmTable>(host); }};
  // Cells set before Show appear once the form is shown; rows of 3, 1, 0 and 3 cells are padded
  // with empty strings to three columns.
  slot->grdTable.SetCells({{"At least", "Below", "Students"}, {"100"}, {}, {"95", "100", "2"}});
  slot->Show();
  EXPECT_EQ(
      host.GridShown("frmTable", "grdTable"),
      (Grid::Rows{
          {"At least", "Below", "Students"}, {"100", "", ""}, {"", "", ""}, {"95", "100", "2"}}));
  // Setting the cells again replaces the whole shown table at once, without calling Show again.
  slot->grdTable.SetCells({{"90", "95", "1"}});
  EXPECT_EQ(host.GridShown("frmTable", "grdTable"), (Grid::Rows{{"90", "95", "1"}}));
  slot->grdTable.SetVisible(false);
  EXPECT_TRUE(host.GridShown("frmTable", "grdTable").empty());
  slot->grdTable.SetVisible(true);

  EXPECT_NONFATAL_FAILURE(host.GridShown("frmTable", "lblTitle"), "has no grid lblTitle");
  EXPECT_NONFATAL_FAILURE(host.GridShown("frmTable", "grdNone"), "has no grid grdNone");
  slot->Hide();
  EXPECT_NONFATAL_FAILURE(host.GridShown("frmTable", "grdTable"), "is not shown");
  slot->Show();
  slot.Unload();
  EXPECT_NONFATAL_FAILURE(host.GridShown("frmTable", "grdTable"), "is not shown");
  {
    // A second form under the same name that has no cells shows an empty table; once it is
    // destroyed at the end of the block, it reads as not shown.
    frmTable gone(host);
    gone.Show();
    EXPECT_EQ(host.GridShown("frmTable", "grdTable"), Grid::Rows{});
  }
  EXPECT_NONFATAL_FAILURE(host.GridShown("frmTable", "grdTable"), "is not shown");
}

}  // namespace
}  // namespace ui::testing
