// Opening workbook files that are no workbook files: what the path leads to is checked before a
// byte of it is read.
#include "office/excel/files/workbook_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "office/excel/object_model/application.h"
#include "platform/error.h"
#include "support/bytes_read.h"
#include "support/hostile_paths.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::BytesReadSoFar;
using corvane::testing::HostilePath;
using corvane::testing::LayHostilePaths;
using corvane::testing::TempDir;

// A FIFO would hold the open for good, a device or a huge file would fill the memory. The message
// says what is wrong with a path that exists, and that a missing one could not be found.
TEST(WorkbookFileTest, WhatIsNoWorkbookFileIsRefusedBeforeAByteOfItIsRead) {
  TempDir dir;
  Application xl;
  const std::pair<const char*, std::function<void(const std::string&)>> opens[] = {
      {"Open", [&](const std::string& path) { xl.Workbooks().Open(path); }},
      {"OpenText", [&](const std::string& path) { xl.Workbooks().OpenText(path); }},
  };
  std::vector<HostilePath> paths = LayHostilePaths(dir, ".xlsx");
  paths.push_back({"nothing", dir.File("missing.xlsx")});
  for (const HostilePath& p : paths) {
    const std::string why = p.too_large           ? "is too large"
                            : p.name == "nothing" ? "could not be found"
                                                  : "is not a regular file";
    for (const auto& [how, open] : opens) {
      const std::uint64_t before = BytesReadSoFar();
      try {
        open(p.path);
        ADD_FAILURE() << how << " " << p.name << ": opened";
      } catch (const office::Error& e) {
        EXPECT_EQ(e.Number(), office::err::kExcelFailure) << how << " " << p.name;
        EXPECT_NE(e.Description().find(p.path), std::string::npos) << how << " " << p.name;
        EXPECT_NE(e.Description().find(why), std::string::npos) << how << " " << e.Description();
      }
      EXPECT_LT(BytesReadSoFar() - before, 4096u) << how << " " << p.name;
    }
  }
  EXPECT_EQ(xl.Workbooks().Count(), 0);
}

}  // namespace
}  // namespace office::excel
