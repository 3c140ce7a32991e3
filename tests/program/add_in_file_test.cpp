// The add-in list file of the data folder: what it reads, what it writes, and a folder it cannot
// be written to.
#include "program/add_in_file.h"

#include <gtest/gtest.h>

#include "office/excel/object_model/application.h"
#include "program/excel_setup.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using corvane::testing::TempDir;
using office::excel::AddInEntry;

TEST(AddInFile, ReadsWhatItWritesAndPassesOverLinesThatDoNotRead) {
  TempDir data;
  const std::string path =
      data.WriteFile(kAddInSettingsFile,
                     "Analysis ToolPak\tanalys32.xll\t1\r\nno tabs\n\tno title\t1\nonly\tone tab\n"
                     "corvane\tcorvane.xla\t0\n");
  AddInFile file(path);
  const std::vector<AddInEntry> entries = file.Load();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "Analysis ToolPak");
  EXPECT_EQ(entries[0].name, "analys32.xll");
  EXPECT_TRUE(entries[0].installed);
  EXPECT_EQ(entries[1].title, "corvane");
  EXPECT_FALSE(entries[1].installed);

  file.Save({{"Analysis ToolPak", "analys32.xll", false}, {"corvane", "corvane.xla", true}});
  EXPECT_EQ(TempDir::ReadFile(path),
            "Analysis ToolPak\tanalys32.xll\t0\ncorvane\tcorvane.xla\t1\n");
}

TEST(AddInFile, AFlagThatCannotBeWrittenStaysAsItWas) {
  TempDir data;
  office::excel::Application xl(ExcelSetup(data.File("missing")));
  office::excel::AddIn atp = xl.AddIns()("Analysis ToolPak");
  EXPECT_EQ(corvane::testing::ErrorNumberOf([&] { atp.Installed(true); }), 1004);
  EXPECT_FALSE(atp.Installed());
}

}  // namespace
}  // namespace program
