// The windows of a new document as the Qt host draws them: controls that line up, boxes that read
// well, lists whose columns line up, and the keys a teacher expects to work.
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "documents/frm_advanced.h"
#include "documents/frm_choose_dir.h"
#include "documents/frm_header.h"
#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "shell/frm_main.h"
#include "shell_fixture.h"
#include "support/qt_application.h"
#include "support/temp_dir.h"
#include "ui/qt/qt_host.h"

namespace documents {
namespace {

// The Qt host with no box expected: one that comes fails the test instead of waiting for a click.
class QtHostWithoutBoxes : public ui::qt::QtHost {
 public:
  ui::MsgBoxResult ShowMessageBox(const std::string& prompt, int,
                                  const std::string& title) override {
    ADD_FAILURE() << "unexpected box " << title << ": " << prompt;
    return ui::vbOK;
  }
  std::string ShowInputBox(const std::string& prompt, const std::string&,
                           const std::string&) override {
    ADD_FAILURE() << "unexpected input box: " << prompt;
    return {};
  }
};

class DocumentWindowsQt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { corvane::testing::EnsureQApplication(); }
  void SetUp() override { program.sUserDocDir = documents.Path(); }

  template <class W = QWidget>
  W* Find(const ui::Form& form, const char* name) {
    return host.WindowOf(form)->findChild<W*>(name);
  }
  // The left edge of a control in its window.
  int Left(const ui::Form& form, const char* name) {
    return Find(form, name)->mapTo(host.WindowOf(form), QPoint(0, 0)).x();
  }

  corvane::testing::TempDir documents;
  QtHostWithoutBoxes host;
  shell::testing::WholeProgram program{host};
};

// The four YES/NO lists share one size and one left edge, and each shows both its items.
TEST_F(DocumentWindowsQt, TheAdvancedSettingsListsLineUp) {
  frmAdvanced& advanced = *program.frmAdvanced;
  for (ui::ListBox* list : {&advanced.lstShowAtoE, &advanced.lstMakeQSet, &advanced.lstMakeHTML,
                            &advanced.lstWebPage}) {
    list->AddItem("YES");
    list->AddItem("NO");
  }
  advanced.Show();
  const auto* first = Find<QListWidget>(advanced, "lstShowAtoE");
  for (const char* name : {"lstShowAtoE", "lstMakeQSet", "lstMakeHTML", "lstWebPage"}) {
    const auto* list = Find<QListWidget>(advanced, name);
    EXPECT_EQ(Left(advanced, name), Left(advanced, "lstShowAtoE")) << name;
    EXPECT_EQ(list->size(), first->size()) << name;
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(1))))
        << name << " shows its second item whole";
  }
  EXPECT_EQ(Left(advanced, "optSaveYes"), Left(advanced, "lstShowAtoE"));
}

// The header's text boxes stand in two columns, whatever the lengths of their labels.
TEST_F(DocumentWindowsQt, TheHeaderBoxesLineUp) {
  frmHeader& header = *program.frmHeader;
  header.Show();
  EXPECT_EQ(Left(header, "txtFL"), Left(header, "txtSL"));
  EXPECT_EQ(Left(header, "txtFR"), Left(header, "txtSR"));
  EXPECT_EQ(Find(header, "txtFL")->width(), Find(header, "txtSL")->width());
}

// Enter in the code box adds the code, as the button does; the code and count boxes are centred.
TEST_F(DocumentWindowsQt, EnterInTheCodeBoxAddsTheCode) {
  frmUserList& codes = *program.frmUserList;
  codes.Show();
  auto* box = Find<QLineEdit>(codes, "txtQCodeToAdd");
  QTest::keyClicks(box, "FV01");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(codes.ListSelectedQuestions.ListCount(), 1);
  EXPECT_EQ(codes.ListSelectedQuestions.List(0), "FV01");
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(Find<QLineEdit>(codes, "txtNQ")->text(), "1");
  for (const char* name : {"txtQCodeToAdd", "txtNQ"}) {
    EXPECT_TRUE(Find<QLineEdit>(codes, name)->alignment() & Qt::AlignHCenter) << name;
  }
}

// A question's entry is its heading padded with blanks, then "--" and its record number: in the
// list the record numbers stand one under the other.
TEST_F(DocumentWindowsQt, TheRecordNumbersOfTheQuestionsLineUp) {
  frmSelect_Questions_MF& select = *program.frmSelect_Questions_MF;
  const auto entry = [](const std::string& heading, int record) {
    return heading + std::string(83 - heading.size(), ' ') + "--" + std::to_string(record);
  };
  select.ListQuestions.AddItem(entry("FV01 Future value of a lump sum", 3));
  select.ListQuestions.AddItem(entry("WW02 What will a millionaire's widow withdraw?", 4));
  select.Show();
  const auto* list = Find<QListWidget>(select, "ListQuestions");
  const QFontMetrics metrics(list->font());
  EXPECT_EQ(metrics.horizontalAdvance(list->item(0)->text().left(83)),
            metrics.horizontalAdvance(list->item(1)->text().left(83)));
}

// The recalculation's folder chooser leads back to the main menu by Escape and by the window's
// close button, as by its Cancel button. (The menu's first showing starts the program on a data
// folder without a title, whose box this host answers.)
TEST(FolderChooserQt, EscapeAndTheCloseButtonLeadBackToTheMenu) {
  corvane::testing::EnsureQApplication();
  struct AnsweringHost : ui::qt::QtHost {
    ui::MsgBoxResult ShowMessageBox(const std::string&, int, const std::string&) override {
      return ui::vbOK;
    }
  };
  corvane::testing::TempDir documents;
  AnsweringHost host;
  shell::testing::WholeProgram program{host};
  program.sUserDocDir = documents.Path();
  const std::function<void(QWidget*)> ways[] = {
      [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); },
      [](QWidget* window) { window->close(); },
  };
  for (const auto& leave : ways) {
    frmChooseDir& chooser = *program.frmChooseDir;
    chooser.Show();
    QWidget* window = host.WindowOf(chooser);
    ASSERT_TRUE(window->isVisible());
    leave(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(host.WindowOf(*program.frmMain)->isVisible());
    program.frmMain->Hide();
  }
}

}  // namespace
}  // namespace documents
