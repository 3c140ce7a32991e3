#include "platform/process.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::TempDir;
using std::chrono::seconds;

TEST(RunProgram, ReturnsTheExitStatusOfAProgramFoundOnPath) {
  EXPECT_EQ(RunProgram({"true"}, seconds(10)), 0);
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 3"}, seconds(10)), 3);
  // Arguments reach the program as they are, one each.
  EXPECT_EQ(RunProgram({"test", "a b", "=", "a b"}, seconds(10)), 0);
}

TEST(RunProgram, NoStatusWhenItCannotStartIsKilledOrRunsTooLong) {
  EXPECT_EQ(RunProgram({"corvane-no-such-program"}, seconds(10)), std::nullopt);
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -9 $$"}, seconds(10)), std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgram({"sleep", "30"}, seconds(1)), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(20));
}

TEST(RunProgram, ATimeoutEndsWhatTheProgramStartedToo) {
  TempDir dir;
  const std::string pid_file = dir.File("child.pid");
  // The shell starts a child that would outlive it and waits for it.
  EXPECT_EQ(RunProgram({"sh", "-c", "sleep 60 & echo $! > '" + pid_file + "'; wait"}, seconds(1)),
            std::nullopt);
  const pid_t child = std::stoi(TempDir::ReadFile(pid_file));
  // Gone, or a zombie waiting for whoever adopted it to reap it.
  auto ended = [child] {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t paren = line.rfind(')');
    return paren != std::string::npos && line.substr(paren + 2, 1) == "Z";
  };
  const auto deadline = std::chrono::steady_clock::now() + seconds(10);
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(ended()) << "the child " << child << " still runs";
  if (!ended()) kill(child, SIGKILL);
}

}  // namespace
}  // namespace platform
