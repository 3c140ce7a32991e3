// Control models: what code changes raises the same events as the user's changes.
#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"
#include "ui/check_box.h"
#include "ui/command_button.h"
#include "ui/dir_list_box.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"
#include "ui/option_button.h"
#include "ui/progress_bar.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace ui {
namespace {

using corvane::testing::TempDir;

TEST(Controls, ChangesByCodeRaiseTheirEventsOnlyWhenTheyChangeSomething) {
  std::vector<std::string> events;
  TextBox txt("txtDocName");
  txt.OnChange([&] { events.push_back("change " + txt.Text()); });
  txt.SetText("exam1");
  txt.SetText("exam1");
  CheckBox chk("chkSetDirDoc");
  chk.OnClick([&] { events.push_back("click " + std::to_string(chk.Value())); });
  chk.SetValue(vbChecked);
  chk.SetValue(vbChecked);
  chk.SetValue(vbGrayed);
  ScrollBar vscr("VScrollVersions");
  vscr.SetMin(1);
  vscr.SetMax(20);
  vscr.OnChange([&] { events.push_back("scroll " + std::to_string(vscr.Value())); });
  vscr.SetValue(4);
  vscr.SetValue(4);
  CommandButton cmd("cmdQuit");
  cmd.OnClick([&] { events.push_back("pressed"); });
  cmd.Click();
  EXPECT_EQ(events, (std::vector<std::string>{"change exam1", "click 1", "click 2", "scroll 4",
                                              "pressed"}));
}

TEST(Controls, OptionGroupKeepsOneOn) {
  OptionGroup group;
  OptionButton a("optA", group), b("optB", group);
  int clicks_b = 0;
  b.OnClick([&] { ++clicks_b; });
  a.SetValue(true);
  b.SetValue(true);
  b.SetValue(true);
  EXPECT_FALSE(a.Value());
  EXPECT_TRUE(b.Value());
  EXPECT_EQ(group.Selected(), &b);
  EXPECT_EQ(clicks_b, 1);
}

TEST(Controls, ScrollBarRangeProgressBarClamp) {
  ScrollBar bar("vscrExamNum");
  bar.SetMax(10);
  bar.SetMin(20);  // top end is the maximum: the value is pulled into 10..20
  EXPECT_EQ(bar.Value(), 10);
  bar.SetValue(15);
  try {
    bar.SetValue(21);
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), 380);
  }
  EXPECT_EQ(bar.Value(), 15);

  ProgressBar progress("PBarMakeDoc");
  for (const auto& [in, out] : {std::pair{-5.0, 0.0}, {50.0, 50.0}, {250.0, 100.0}}) {
    progress.SetValue(in);
    EXPECT_EQ(progress.Value(), out);
  }
}

TEST(ListBox, SingleSelectionFollowsListIndex) {
  ListBox list("lstMakeQSet");
  list.AddItem("YES");
  list.AddItem("NO");
  int clicks = 0;
  list.OnClick([&] { ++clicks; });
  list.SetListIndex(1);
  EXPECT_TRUE(list.Selected(1));
  list.SetSelected(0, true);
  EXPECT_EQ(list.ListIndex(), 0);
  EXPECT_FALSE(list.Selected(1));
  list.SetListIndex(0);
  EXPECT_EQ(clicks, 2);
  list.AddItem("MAYBE", 0);  // the current item moves down with its text
  EXPECT_EQ(list.List(list.ListIndex()), "YES");
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_THROW(list.List(5), office::Error);
}

TEST(ListBox, CheckBoxListsCheckItemsAndRaiseItemCheck) {
  ListBox list("lstParts", ListStyle::kCheckbox);
  for (const char* item : {"FI", "BO", "ST"}) list.AddItem(item);
  std::vector<int> checked;
  list.OnItemCheck([&](int i) { checked.push_back(i); });
  list.SetSelected(0, true);
  list.SetSelected(2, true);
  list.SetSelected(2, true);
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_EQ(checked, (std::vector<int>{0, 2}));
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
}

// The user's selection of a list of several reaches the model at once, with one Click.
TEST(ListBox, ASelectionOfSeveralIsTakenAtOnce) {
  ListBox list("flstMyData", ListStyle::kStandard, MultiSelect::kExtended);
  for (const char* item : {"a.xls", "b.xls", "c.xls"}) list.AddItem(item);
  int clicks = 0;
  list.OnClick([&] { ++clicks; });
  list.SetSelection({true, false, true}, 2);
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
  list.SetSelection({true, false, true}, 2);
  EXPECT_EQ(clicks, 1) << "nothing changed";
  EXPECT_THROW(list.SetSelection({true}, 0), office::Error);
  ListBox single("lstMakeQSet");
  single.AddItem("YES");
  EXPECT_THROW(single.SetSelection({true}, 0), office::Error);
}

// The top index stays inside the list as items go; a list emptied starts at the top again.
TEST(ListBox, TopIndexStaysInsideTheList) {
  ListBox list("ListSelectedQuestions");
  for (const char* item : {"FV01", "FV02", "FV03"}) list.AddItem(item);
  list.SetTopIndex(2);
  EXPECT_EQ(list.TopIndex(), 2);
  list.RemoveItem(2);
  EXPECT_EQ(list.TopIndex(), 1);
  EXPECT_THROW(list.SetTopIndex(2), office::Error);
  EXPECT_THROW(list.SetTopIndex(-1), office::Error);
  list.Clear();
  EXPECT_EQ(list.TopIndex(), 0);
}

TEST(FolderLists, DirAndFileListsReadTheFolder) {
  TempDir dir;
  dir.WriteFile("b/x.txt", "");
  dir.WriteFile("a/inner/y.txt", "");
  dir.WriteFile(".hidden/z.txt", "");
  dir.WriteFile("roster.xls", "");
  dir.WriteFile("LAB.XLS", "");
  dir.WriteFile("exam.doc", "");
  dir.WriteFile("notes", "");

  DirListBox folders("dirNewDoc");
  int changes = 0;
  folders.OnChange([&] { ++changes; });
  folders.SetPath(dir.Path());
  EXPECT_EQ(folders.SubFolders(), (std::vector<std::string>{dir.File("a"), dir.File("b")}));
  folders.SetPath(dir.File("a"));
  folders.GoUp();
  EXPECT_EQ(folders.Path(), dir.Path());
  EXPECT_EQ(changes, 3);
  EXPECT_THROW(folders.SetPath(dir.File("missing")), office::Error);

  FileListBox files("flstMyData");
  files.SetPattern("*.xls");
  files.SetPath(dir.Path());
  ASSERT_EQ(files.ListCount(), 2);
  EXPECT_EQ(files.List(0), "LAB.XLS");
  EXPECT_EQ(files.FileName(), "");
  files.SetListIndex(1);
  EXPECT_EQ(files.FileName(), "roster.xls");
  files.SetPattern("*.doc;*.xls");
  EXPECT_EQ(files.ListCount(), 3);
  files.SetPattern("*.*");
  EXPECT_EQ(files.ListCount(), 4);
}

}  // namespace
}  // namespace ui
