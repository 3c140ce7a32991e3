// Opening files for the user: the files no program could open are named, under their folders, in
// one box.
#include "ui/file_opening.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "ui/message_box.h"
#include "ui/testing/scripted_host.h"

namespace ui {
namespace {

TEST(OpenForUser, FilesNothingOpensAreNamedUnderTheirFoldersInOneBox) {
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::vector<std::string> opens;  // what the opener takes
    std::string box;                 // "" : none
  };
  const Case cases[] = {
      {"all opened", {"/t/a.xls", "/t/b.xls"}, {"/t/a.xls", "/t/b.xls"}, ""},
      {"one not opened",
       {"/g/roster.xls"},
       {},
       "No program on this desktop could open this file. Open it from its folder with a program "
       "of your choice.\r\n\r\nIn the folder /g:\r\n  roster.xls"},
      {"some not opened, in two folders",
       {"/t/a.xls", "/t/b.xls", "/t/c.xls", "/u/d.doc"},
       {"/t/b.xls"},
       "No program on this desktop could open these files. Open them from their folders with a "
       "program of your choice.\r\n\r\nIn the folder /t:\r\n  a.xls\r\n  c.xls\r\n\r\nIn the "
       "folder /u:\r\n  d.doc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptedHost host;
    std::vector<std::string> tried;
    const FileOpener open = [&](const std::string& path) {
      tried.push_back(path);
      return std::find(c.opens.begin(), c.opens.end(), path) != c.opens.end();
    };
    if (!c.box.empty()) host.ExpectMsgBox(vbOK);
    EXPECT_EQ(OpenForUser(host, open, c.paths), c.box.empty());
    EXPECT_EQ(tried, c.paths);
    if (c.box.empty()) continue;
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, c.box);
    EXPECT_EQ(host.Boxes()[0].buttons, vbOKOnly | vbExclamation);
  }
  // Without an opener nothing opens, and the box says so.
  testing::ScriptedHost host;
  host.ExpectMsgBox(vbOK, "In the folder /g:\r\n  roster.xls");
  EXPECT_FALSE(OpenForUser(host, nullptr, {"/g/roster.xls"}));
}

// A file handed to the desktop by a launcher that ended at once may or may not show: the box says
// where it is, beside the files nothing took, and only the latter make the opening fail.
TEST(OpenForUser, FilesHandedOverWithoutASignOfAWindowAreNamedToo) {
  using platform::FileOpening;
  testing::ScriptedHost host;
  const FileOpener open = [](const std::string& path) {
    if (path == "/t/shown.xls") return FileOpening(FileOpening::kShowing);
    if (path == "/t/lost.xls") return FileOpening(FileOpening::kNotTaken);
    return FileOpening(FileOpening::kHandedOver);
  };
  host.ExpectMsgBox(vbOK);
  EXPECT_TRUE(OpenForUser(host, open, {"/t/shown.xls", "/c/standings.xls"}));
  host.ExpectMsgBox(vbOK);
  EXPECT_FALSE(OpenForUser(host, open, {"/t/lost.xls", "/c/standings.xls"}));
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "This file was given to the desktop to show. If no window shows it, open it from its "
            "folder with a program of your choice.\r\n\r\nIn the folder /c:\r\n  standings.xls");
  EXPECT_EQ(host.Boxes()[1].prompt,
            "No program on this desktop could open this file. Open it from its folder with a "
            "program of your choice.\r\n\r\nIn the folder /t:\r\n  lost.xls\r\n\r\n" +
                host.Boxes()[0].prompt);
}

}  // namespace
}  // namespace ui
