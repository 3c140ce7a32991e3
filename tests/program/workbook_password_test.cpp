// The password the testbank workbooks are opened with, a setting of the data folder.
#include "program/workbook_password.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace program {
namespace {

using corvane::testing::TempDir;

TEST(WorkbookPassword, IsASettingOfTheDataFolder) {
  TempDir data;
  EXPECT_EQ(WorkbookPassword(data.Path()), "");
  data.WriteFile(kExcelSettingsFile, "Other/\\x\r\nWorkbookPassword/\\s3cret\r\n");
  EXPECT_EQ(WorkbookPassword(data.Path()), "s3cret");
  // The shipped data folder carries the password the testbank workbooks are opened with.
  EXPECT_EQ(WorkbookPassword(CORVANE_DATA_DIR).size(), 8u);
}

}  // namespace
}  // namespace program
