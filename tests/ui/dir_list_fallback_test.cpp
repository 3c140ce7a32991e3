// A folder list pointed at a folder that may be missing shows a fallback and says so once.
#include "ui/dir_list_fallback.h"

#include <gtest/gtest.h>

#include "support/error_number.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace ui {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;

struct FallbackCase {
  const char* name;
  const char* folder;  // inside the test folder, as are the fallbacks
  std::vector<std::string> fallbacks;
  const char* shown;  // "" : none exists
};

TEST(DirListFallback, ShowsTheFolderOrTheFirstFallbackThatExists) {
  const FallbackCase cases[] = {
      {"the folder exists", "Grades", {"UserDocuments", "Documents"}, "Grades"},
      {"missing: the user documents folder",
       "Missing",
       {"UserDocuments", "Documents"},
       "UserDocuments"},
      {"both missing: the documents folder", "Missing", {"Gone", "Documents"}, "Documents"},
      {"nothing exists", "Missing", {"Gone", "Lost"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* folder : {"Grades", "UserDocuments", "Documents", "Start"}) {
      dir.WriteFile(std::string(folder) + "/keep.txt", "");
    }
    std::vector<std::string> fallbacks;
    for (const auto& name : c.fallbacks) fallbacks.push_back(dir.File(name));
    const std::string folder = dir.File(c.folder);
    const std::string shown = *c.shown ? dir.File(c.shown) : "";

    testing::ScriptedHost host;
    DirListBox list("dirNewDoc");
    list.SetPath(dir.File("Start"));
    const bool falls_back = !shown.empty() && shown != folder;
    if (falls_back) host.ExpectMsgBox(vbOK);
    if (shown.empty()) {
      EXPECT_EQ(ErrorNumberOf([&] { SetPathOrFallback(list, host, folder, fallbacks); }), 76);
      EXPECT_EQ(list.Path(), dir.File("Start"));
      continue;
    }
    EXPECT_EQ(SetPathOrFallback(list, host, folder, fallbacks), shown);
    EXPECT_EQ(list.Path(), shown);
    if (falls_back) {
      ASSERT_EQ(host.Boxes().size(), 1u);
      EXPECT_EQ(host.Boxes()[0].prompt, "The folder " + folder +
                                            " does not exist on this computer.\r\n"
                                            "The folder list shows " +
                                            shown + " instead.");
      EXPECT_EQ(host.Boxes()[0].title, "Corvane");
      EXPECT_EQ(host.Boxes()[0].buttons, vbOKOnly | vbInformation);
    }
  }
}

}  // namespace
}  // namespace ui
