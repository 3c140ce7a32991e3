// The Qt host draws any form offscreen, with a widget for every control kind kept in step with
// the models both ways.
#include "ui/qt/qt_host.h"

#include <QClipboard>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <filesystem>

#include "office/common/clipboard.h"
#include "platform/error.h"
#include "support/qt_application.h"
#include "support/temp_dir.h"
#include "ui/check_box.h"
#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/file_list_box.h"
#include "ui/form.h"
#include "ui/form_slot.h"
#include "ui/frame.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/progress_bar.h"
#include "ui/qt/qt_desktop_clipboard.h"
#include "ui/scroll_bar.h"
#include "ui/shared_windows.h"
#include "ui/text_box.h"

namespace ui::qt {
namespace {

class frmEverything : public Form {
 public:
  explicit frmEverything(Host& host) : Form(host, "frmEverything") {
    SetCaption("Every control");
    SetBackColor(0xFFC0C0);
    lbl1.SetCaption("A label");
    cmdGo.SetCaption("Go");
    cmdGo.OnClick([this] { ++clicks; });
    txtName.OnChange([this] { ++changes; });
    txtNotes.SetMultiLine(true);
    lstItems.AddItem("one");
    lstItems.AddItem("two");
    fraChoice.Layout().AddRow({&optA, &optB});
    AddRow({&Image1, &lbl1});
    AddRow({&cmdGo, &txtName, &txtNotes});
    AddRow({&lstItems, &lstChecks, &chkFlag});
    AddRow({&fraChoice, &vscrNum, &PBar});
    AddRow({&dirFolder, &flstFiles});
  }
  Image Image1{"Image1"};
  Label lbl1{"lbl1"};
  CommandButton cmdGo{"cmdGo"};
  TextBox txtName{"txtName"};
  TextBox txtNotes{"txtNotes"};
  ListBox lstItems{"lstItems"};
  ListBox lstChecks{"lstChecks", ListStyle::kCheckbox};
  CheckBox chkFlag{"chkFlag"};
  Frame fraChoice{"fraChoice"};
  OptionGroup choice;
  OptionButton optA{"optA", choice};
  OptionButton optB{"optB", choice};
  ScrollBar vscrNum{"vscrNum"};
  ProgressBar PBar{"PBar"};
  DirListBox dirFolder{"dirFolder"};
  FileListBox flstFiles{"flstFiles"};
  int clicks = 0;
  int changes = 0;
};

class QtHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { corvane::testing::EnsureQApplication(); }
  template <class W>
  W* Find(const Form& form, const char* name) {
    return host_.WindowOf(form)->findChild<W*>(name);
  }
  QtHost host_;
};

TEST_F(QtHostTest, DrawsEveryControlKindAndFollowsTheModels) {
  frmEverything form(host_);
  form.Show();
  QWidget* window = host_.WindowOf(form);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Every control");
  EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0xFF, 0xC0, 0xC0));
  for (Control* control : form.Controls()) {
    EXPECT_NE(window->findChild<QWidget*>(QString::fromStdString(control->Name())), nullptr)
        << control->Name();
  }

  // Model to widget.
  form.lbl1.SetCaption("Changed by code");
  form.PBar.SetValue(140);
  form.lstChecks.AddItem("checked");
  form.lstChecks.SetSelected(0, true);
  form.cmdGo.SetVisible(false);
  EXPECT_EQ(Find<QLabel>(form, "lbl1")->text(), "Changed by code");
  EXPECT_EQ(Find<QProgressBar>(form, "PBar")->value(), 100);
  EXPECT_EQ(Find<QListWidget>(form, "lstChecks")->item(0)->checkState(), Qt::Checked);
  EXPECT_TRUE(Find<QPushButton>(form, "cmdGo")->isHidden());
}

// Every item of a check-box list shows its box, checked or not, and the teacher can check it.
TEST_F(QtHostTest, ACheckBoxListShowsABoxOnEveryItem) {
  frmEverything form(host_);
  form.Show();
  form.lstChecks.AddItem("checked");
  form.lstChecks.AddItem("not checked");
  form.lstChecks.SetSelected(0, true);
  QListWidget* list = Find<QListWidget>(form, "lstChecks");
  EXPECT_EQ(list->item(0)->data(Qt::CheckStateRole), QVariant(Qt::Checked));
  EXPECT_EQ(list->item(1)->data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
  list->setFocus();
  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(form.lstChecks.Selected(1));
}

TEST_F(QtHostTest, UserActionsReachTheModelsAndRaiseTheirEvents) {
  frmEverything form(host_);
  form.Show();
  Find<QPushButton>(form, "cmdGo")->click();
  EXPECT_EQ(form.clicks, 1);

  QTest::keyClicks(Find<QLineEdit>(form, "txtName"), "abc");
  EXPECT_EQ(form.txtName.Text(), "abc");
  EXPECT_EQ(form.changes, 3);

  Find<QListWidget>(form, "lstItems")->setCurrentRow(1);
  EXPECT_EQ(form.lstItems.ListIndex(), 1);
  Find<QCheckBox>(form, "chkFlag")->click();
  EXPECT_EQ(form.chkFlag.Value(), vbChecked);
  Find<QRadioButton>(form, "optB")->click();
  EXPECT_TRUE(form.optB.Value());
  Find<QRadioButton>(form, "optA")->click();
  EXPECT_FALSE(form.optB.Value());
  EXPECT_FALSE(Find<QRadioButton>(form, "optB")->isChecked());
  Find<QScrollBar>(form, "vscrNum")->setValue(7);
  EXPECT_EQ(form.vscrNum.Value(), 7);

  corvane::testing::TempDir folders;
  folders.WriteFile("grades/roster.xls", "");
  form.dirFolder.SetPath(folders.Path());
  auto* list = Find<QWidget>(form, "dirFolder")->findChild<QListWidget*>();
  ASSERT_EQ(list->count(), 2);  // ".." and "grades"
  emit list->itemDoubleClicked(list->item(1));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(form.dirFolder.Path(), folders.File("grades"));
  EXPECT_EQ(list->count(), 1);  // only ".." in a folder without subfolders
}

TEST_F(QtHostTest, SetFocusGivesTheControlsWidgetTheFocus) {
  FormSlot<frmEverything> slot([&] { return std::make_unique<frmEverything>(host_); });
  slot->txtName.SetFocus();  // before the window is shown
  slot->Show();
  QWidget* window = host_.WindowOf(*slot);
  EXPECT_EQ(window->focusWidget(), Find<QLineEdit>(*slot, "txtName"));
  slot->dirFolder.SetFocus();
  EXPECT_EQ(window->focusWidget(), Find<QWidget>(*slot, "dirFolder")->findChild<QListWidget*>());
}

TEST_F(QtHostTest, WindowsIgnoreCloseRequestsAndGoWhenTheFormIsUnloaded) {
  frmEverything form(host_);
  form.Show();
  QWidget* window = host_.WindowOf(form);
  window->close();
  EXPECT_TRUE(window->isVisible());
  form.Hide();
  EXPECT_FALSE(window->isVisible());
  host_.FormUnloaded(form);
  EXPECT_EQ(host_.WindowOf(form), nullptr);
}

// A form whose button unloads it, as the menus' buttons do.
class frmSelfUnloading : public Form {
 public:
  frmSelfUnloading(Host& host, FormSlot<frmSelfUnloading>& slot) : Form(host, "frmSelfUnloading") {
    cmdOK.OnClick([this, &slot] {
      Hide();
      slot.Unload();
    });
    AddRow({&lstItems, &cmdOK});
  }
  ListBox lstItems{"lstItems"};
  CommandButton cmdOK{"cmdOK"};
};

TEST_F(QtHostTest, AButtonMayUnloadItsOwnForm) {
  FormSlot<frmSelfUnloading> slot([&]() -> std::unique_ptr<frmSelfUnloading> {
    return std::make_unique<frmSelfUnloading>(host_, slot);
  });
  slot->Show();
  QPointer<QPushButton> button = Find<QPushButton>(*slot, "cmdOK");
  ASSERT_TRUE(button);
  button->click();
  EXPECT_FALSE(slot.Loaded());
  // The widgets go once the click is over, not in the middle of it.
  EXPECT_TRUE(button);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(button);
  slot->lstItems.AddItem("a fresh form gets a window of its own");
  slot->Show();
  EXPECT_EQ(Find<QListWidget>(*slot, "lstItems")->count(), 1);
}

// A control given a size keeps it; a row of such controls stands centred across the window.
TEST_F(QtHostTest, SizedControlsKeepTheirSizeAndTheirRowIsCentred) {
  class frmSized : public Form {
   public:
    explicit frmSized(Host& host) : Form(host, "frmSized") {
      lblWide.SetCaption("A label wider than the button below it, to give the window width");
      cmdNarrow.SetCaption("Narrow");
      cmdNarrow.SetWidth(120);
      cmdNarrow.SetHeight(44);
      AddRow({&lblWide});
      AddRow({&cmdNarrow});
    }
    Label lblWide{"lblWide"};
    CommandButton cmdNarrow{"cmdNarrow"};
  } form(host_);
  form.Show();
  QWidget* window = host_.WindowOf(form);
  QPushButton* button = Find<QPushButton>(form, "cmdNarrow");
  EXPECT_EQ(button->width(), 120);
  EXPECT_EQ(button->height(), 44);
  const int left = button->x();
  const int right = window->width() - (button->x() + button->width());
  EXPECT_GT(left, 20);
  EXPECT_LE(std::abs(left - right), 2);
}

// A folder list's long path neither widens its window nor moves it off the centre of the screen;
// the whole path is the tool tip of the shortened one.
TEST_F(QtHostTest, ALongFolderPathKeepsTheWindowsSizeAndCentre) {
  corvane::testing::TempDir dir;
  std::filesystem::path deep(dir.Path());
  for (char c = 'a'; c <= 'f'; ++c) deep /= std::string(60, c);
  std::filesystem::create_directories(deep);
  class frmFolders : public Form {
   public:
    explicit frmFolders(Host& host) : Form(host, "frmFolders") {
      AddRow({&dirFolder});
      AddRow({&flstFiles});
    }
    DirListBox dirFolder{"dirFolder"};
    FileListBox flstFiles{"flstFiles"};
  } form(host_);
  form.dirFolder.SetPath(dir.Path());
  form.Show();
  QApplication::processEvents();
  QWidget* window = host_.WindowOf(form);
  const QSize size = window->size();
  const QPoint centre = window->frameGeometry().center();
  form.dirFolder.SetPath(deep.string());
  // The layout asks for its new size in one pass of the event loop and gets it in the next.
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
  EXPECT_EQ(window->size(), size);
  EXPECT_EQ(window->frameGeometry().center(), centre);
  bool tipped = false;
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->toolTip() != QString::fromStdString(deep.string())) continue;
    tipped = true;
    EXPECT_LT(label->text().size(), label->toolTip().size());
  }
  EXPECT_TRUE(tipped);
}

// Answers the message box that the next event loop shows, after recording its text and title.
void AnswerNextBox(QString& text, QString& title) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    title = box->windowTitle();
    box->accept();
  });
}

// A button whose handler fails shows the failure in a box; the window stays and works on.
TEST_F(QtHostTest, AFailureEscapingAClickIsShownInABox) {
  FormSlot<frmEverything> slot([&] { return std::make_unique<frmEverything>(host_); });
  slot->cmdGo.OnClick([&] {
    ++slot->clicks;
    throw office::Error(5156, "The folder cannot be written");
  });
  slot->Show();
  QString text, title;
  AnswerNextBox(text, title);
  Find<QPushButton>(*slot, "cmdGo")->click();
  EXPECT_EQ(text, "error #: 5156\nError: The folder cannot be written");
  EXPECT_EQ(title, "Corvane: warning from frmEverything");
  EXPECT_TRUE(host_.WindowOf(*slot)->isVisible());
  AnswerNextBox(text, title);
  Find<QPushButton>(*slot, "cmdGo")->click();
  EXPECT_EQ(slot->clicks, 2);
}

// A bar whose Min is larger than its Max: the top arrow steps towards Min, the top end. A box shown
// from the bar's Change while an arrow is pressed ends the press: the bar does not step on alone.
TEST_F(QtHostTest, ScrollBarArrowsStepTowardsTheirEndAndStopAfterABox) {
  frmEverything form(host_);
  form.vscrNum.SetMin(9);
  form.vscrNum.SetMax(-1);
  form.vscrNum.SetValue(0);
  int boxes = 0;
  QString text;
  form.vscrNum.OnChange([&] {
    if (form.vscrNum.Value() >= 0) return;
    ++boxes;
    // The teacher clicks the box's button: the mouse release goes to the box.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    });
    MsgBox(host_, "Not below zero");
    form.vscrNum.SetValue(0);
  });
  form.Show();
  auto* bar = Find<QScrollBar>(form, "vscrNum");
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);  // what the top arrow does
  EXPECT_EQ(form.vscrNum.Value(), 1);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);  // the top end
  EXPECT_EQ(form.vscrNum.Value(), 9);
  form.vscrNum.SetValue(0);

  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
  QTest::qWait(800);  // longer than the arrow's delay before it repeats
  EXPECT_EQ(text, "Not below zero");
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(form.vscrNum.Value(), 0);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
}

// Ending at once from a modal window stops the handler that showed it, too.
TEST_F(QtHostTest, EndNowInAModalWindowStopsTheHandlerWaitingForIt) {
  FormSlot<frmEverything> menu([&] { return std::make_unique<frmEverything>(host_); });
  FormSlot<frmSelfUnloading> dialog([&]() -> std::unique_ptr<frmSelfUnloading> {
    return std::make_unique<frmSelfUnloading>(host_, dialog);
  });
  bool after_modal = false;
  dialog->cmdOK.OnClick([&] { host_.EndNow(); });
  menu->cmdGo.OnClick([&] {
    dialog->Show(true);
    after_modal = true;
  });
  menu->Show();
  QTimer::singleShot(0, [&] { Find<QPushButton>(*dialog, "cmdOK")->click(); });
  Find<QPushButton>(*menu, "cmdGo")->click();
  EXPECT_FALSE(after_modal);
  EXPECT_EQ(host_.Run(), 0);  // the program has ended: the event loop does not start
}

// A list of several selection, as the class-list files: a plain click selects one file, a ctrl
// click adds or takes away one, a shift click selects the run from the last plain or ctrl click.
TEST_F(QtHostTest, AnExtendedListSelectsAsADesktopListDoes) {
  class frmFiles : public Form {
   public:
    explicit frmFiles(Host& host) : Form(host, "frmFiles") {
      for (const char* file : {"a.xls", "b.xls", "c.xls", "d.xls", "e.xls"}) {
        flstFiles.AddItem(file);
      }
      flstFiles.OnClick([this] { ++clicks; });
      AddRow({&flstFiles});
    }
    FileListBox flstFiles{"flstFiles", MultiSelect::kExtended};
    int clicks = 0;
  } form(host_);
  form.Show();
  auto* list = Find<QListWidget>(form, "flstFiles");
  const auto selected = [&] {
    std::string out;
    for (int i = 0; i < form.flstFiles.ListCount(); ++i) {
      if (form.flstFiles.Selected(i)) out += form.flstFiles.List(i).front();
    }
    return out;
  };
  struct Step {
    int row;
    Qt::KeyboardModifiers keys;
    const char* selected;
  };
  for (const Step& step : {Step{0, {}, "a"}, Step{2, {}, "c"}, Step{4, Qt::ShiftModifier, "cde"},
                           Step{1, Qt::ShiftModifier, "bc"}, Step{3, Qt::ControlModifier, "bcd"},
                           Step{1, Qt::ControlModifier, "cd"}, Step{4, {}, "e"}}) {
    const int clicks = form.clicks;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, step.keys,
                      list->visualItemRect(list->item(step.row)).center());
    EXPECT_EQ(selected(), step.selected) << "after a click on row " << step.row;
    EXPECT_EQ(form.flstFiles.ListIndex(), step.row);
    EXPECT_EQ(form.clicks, clicks + 1) << "one click, one Click event";
  }
}

// Code that puts an item at the top of a list scrolls the list there; a list whose items line
// their texts up in columns of blanks shows them in a fixed-width font.
TEST_F(QtHostTest, ListsScrollToTheirTopIndexAndLineUpTheirColumns) {
  frmEverything form(host_);
  for (int i = 0; i < 40; ++i) form.lstItems.AddItem("item " + std::to_string(i));
  form.lstItems.SetHeight(80);
  form.Show();
  auto* list = Find<QListWidget>(form, "lstItems");
  EXPECT_EQ(list->indexAt(QPoint(1, 1)).row(), 0);
  form.lstItems.SetTopIndex(form.lstItems.ListCount() - 1);
  const QRect last = list->visualItemRect(list->item(list->count() - 1));
  EXPECT_TRUE(list->viewport()->rect().contains(last)) << "the last item shows in full";
  list->scrollToTop();
  EXPECT_EQ(form.lstItems.TopIndex(), 0) << "the user's scrolling sets the top index";

  EXPECT_FALSE(QFontInfo(list->font()).fixedPitch());
  form.lstItems.SetFixedPitch(true);
  EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
}

// A disabled text box takes no input but reads as well as an enabled one, its text centred where
// the model says so.
TEST_F(QtHostTest, ADisabledTextBoxStaysReadable) {
  frmEverything form(host_);
  form.txtName.SetText("12");
  form.txtName.SetEnabled(false);
  form.txtName.SetAlignment(Alignment::kCenter);
  form.Show();
  auto* box = Find<QLineEdit>(form, "txtName");
  EXPECT_FALSE(box->isEnabled());
  const QPalette& palette = box->palette();
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text),
            palette.color(QPalette::Active, QPalette::Text));
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base),
            palette.color(QPalette::Active, QPalette::Base));
  EXPECT_TRUE(box->alignment() & Qt::AlignHCenter);
}

// Rows marked as aligned share their columns: controls after labels of different lengths start
// at one left edge.
TEST_F(QtHostTest, AlignedRowsLineTheirControlsUp) {
  class frmAligned : public Form {
   public:
    explicit frmAligned(Host& host) : Form(host, "frmAligned") {
      lblShort.SetCaption("Short");
      lblLong.SetCaption("A label a good deal longer than the one above it");
      lstA.SetWidth(64);
      lstB.SetWidth(64);
      AddAlignedRow({&lblShort, &lstA, &txtA});
      AddAlignedRow({&lblLong, &lstB, &txtB});
      AddRow({&cmdOK});
    }
    Label lblShort{"lblShort"}, lblLong{"lblLong"};
    ListBox lstA{"lstA"}, lstB{"lstB"};
    TextBox txtA{"txtA"}, txtB{"txtB"};
    CommandButton cmdOK{"cmdOK"};
  } form(host_);
  form.Show();
  QWidget* window = host_.WindowOf(form);
  const auto left = [&](const char* name) {
    QWidget* widget = Find<QWidget>(form, name);
    return widget->mapTo(window, QPoint(0, 0)).x();
  };
  EXPECT_EQ(left("lstA"), left("lstB"));
  EXPECT_EQ(left("txtA"), left("txtB"));
  EXPECT_EQ(Find<QWidget>(form, "lstA")->width(), 64);
  EXPECT_EQ(Find<QWidget>(form, "txtA")->width(), Find<QWidget>(form, "txtB")->width());
}

// The progress window shows its step text inside, where a title bar does not cut it.
TEST_F(QtHostTest, TheProgressWindowShowsItsStepTextInside) {
  frmPercentage progress(host_);
  progress.Show();
  const std::string step = "Merging screen names for Abernathy-Castellanos, Maximiliano";
  progress.SetCaption(step);
  auto* label = Find<QLabel>(progress, "lblCaption");
  EXPECT_EQ(label->text().toStdString(), step);
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
      << "the step text reads on one line";
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A job reports its progress thousands of times; the window is drawn a few times a second, not
// at every report, and the last report is what the next drawing shows.
TEST_F(QtHostTest, AJobsProgressIsDrawnAFewTimesASecondNotAtEveryReport) {
  frmPercentage progress(host_);
  progress.Show();
  progress.Refresh();
  auto* bar = Find<QProgressBar>(progress, "PBarMakeDoc");
  auto* label = Find<QLabel>(progress, "lblCaption");
  PaintCounter bar_paints(*bar);
  PaintCounter label_paints(*label);
  QElapsedTimer burst;
  burst.start();
  constexpr int kReports = 400;
  for (int report = 1; report <= kReports; ++report) {
    progress.SetCaption("Question " + std::to_string(report));
    progress.PBarMakeDoc.SetValue(report % 100);
    progress.Refresh();
  }
  // At most a drawing for every fifth of a second the burst took, and one to spare.
  const int most = static_cast<int>(burst.elapsed() / 200) + 2;
  EXPECT_LE(bar_paints.paints, most);
  EXPECT_LE(label_paints.paints, most);

  QTest::qWait(250);
  const int before = label_paints.paints;
  progress.SetCaption("Saving");
  progress.PBarMakeDoc.SetValue(99);
  progress.Refresh();
  EXPECT_GT(label_paints.paints, before) << "a report after a pause draws";
  EXPECT_EQ(label->text(), "Saving");
  EXPECT_EQ(bar->value(), 99);
}

// A window is wide enough for the window manager to show its whole caption, also after the
// caption grows.
TEST_F(QtHostTest, WindowsAreWideEnoughForTheirCaptions) {
  class frmNarrow : public Form {
   public:
    explicit frmNarrow(Host& host) : Form(host, "frmNarrow") {
      SetCaption("Specify document name, number of versions, etc...");
      cmdOK.SetCaption("OK");
      AddRow({&cmdOK});
    }
    CommandButton cmdOK{"cmdOK"};
  } form(host_);
  form.Show();
  QWidget* window = host_.WindowOf(form);
  const QFontMetrics metrics(QApplication::font());
  EXPECT_GT(window->width(), metrics.horizontalAdvance(window->windowTitle()));
  form.SetCaption("Active Grades folder =    /home/teacher/Documents/Courses/Finance 3310");
  EXPECT_GT(window->width(), metrics.horizontalAdvance(window->windowTitle()));
}

// Runs the action on the next modal box the event loop shows, then closes the box.
void OnNextBox(const std::function<void(QDialog&)>& action) {
  QTimer::singleShot(0, [action] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    action(*box);
    box->reject();
  });
}

// A long prompt wraps at a width that reads well, within the screen, so that no button of the
// box is off screen; a box is wide enough for its title.
TEST_F(QtHostTest, BoxesWrapLongPromptsAndShowTheirTitles) {
  const std::string prompt =
      "Which question is worth 3 points?\r\n\r\nIf more than one is worth  3 points, then enter "
      "all question numbers and separate them with a space.  For example, if questions 6, 11, 15, "
      "and 16 are worth 3 points each, enter: 6 11 15 16";
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  int width = 0;
  OnNextBox([&](QDialog& box) { width = box.width(); });
  EXPECT_EQ(host_.ShowInputBox(prompt, "What questions are exceptions?", ""), "");
  EXPECT_GT(width, 0);
  EXPECT_LE(width, std::min(700, screen));

  const QString title = "Quit Corvane, then start Excel and open the file addin_loader.xls";
  int title_width = 0;
  OnNextBox([&](QDialog& box) {
    width = box.width();
    title_width = QFontMetrics(QApplication::font()).horizontalAdvance(title);
  });
  host_.ShowMessageBox("Cannot find required file corvane.xla", vbOKOnly, title.toStdString());
  EXPECT_GT(width, title_width);

  // A long prompt under a short title: the box grows to the readable width and its prompt has
  // the room its wrapped lines need, none cut at the right.
  bool whole = false;
  OnNextBox([&](QDialog& box) {
    width = box.width();
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    whole = label->heightForWidth(label->width()) <= label->height() &&
            label->sizeHint().width() <= label->width() + 1;
  });
  host_.ShowMessageBox(prompt, vbYesNoCancel, "Corvane");
  EXPECT_GE(width, std::min(500, screen));
  EXPECT_TRUE(whole);
}

// A summary whose columns are lined up with blanks shows in a fixed-width font.
TEST_F(QtHostTest, AFixedPitchPromptLinesItsColumnsUp) {
  for (const bool fixed : {false, true}) {
    bool shown_fixed = !fixed;
    OnNextBox([&](QDialog& box) {
      auto* label = box.findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr);
      shown_fixed = QFontInfo(label->font()).fixedPitch();
    });
    host_.ShowMessageBox("Number of exam scores exported: 7\r\n          Number of mismatches: 3",
                         vbOKOnly | (fixed ? kFixedPitchPrompt : 0), "Corvane");
    EXPECT_EQ(shown_fixed, fixed);
  }
}

TEST_F(QtHostTest, TheOfficeClipboardReachesTheDesktopClipboard) {
  QtDesktopClipboard desktop;
  office::Clipboard clipboard;
  clipboard.AttachDesktop(&desktop);
  clipboard.Set("1. What is the present value?");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1. What is the present value?");
  clipboard.Clear();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace
}  // namespace ui::qt
