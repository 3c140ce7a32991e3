#include "platform/associated_program.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::TempDir;

TEST(OpenWithAssociatedProgram, PassesThePathAsOneArgumentWithoutAShell) {
  TempDir dir;
  const std::string record = dir.File("args.txt");
  const std::string launcher =
      dir.WriteFile("launcher.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\n");
  chmod(launcher.c_str(), 0755);
  // Were a shell involved, the command substitution would create the file "owned".
  const std::string path = dir.Path() + "/help file $(touch " + dir.File("owned") + ");.pdf";

  ASSERT_TRUE(OpenWithAssociatedProgram(path, launcher));
  for (int i = 0; i < 200 && TempDir::ReadFile(record).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(TempDir::ReadFile(record), "1|" + path);
  EXPECT_FALSE(std::filesystem::exists(dir.File("owned")));
}

TEST(OpenWithAssociatedProgram, MissingLauncherReportsFalse) {
  EXPECT_FALSE(OpenWithAssociatedProgram("/tmp/x.pdf", "corvane-no-such-launcher"));
}

}  // namespace
}  // namespace platform
