#include "platform/process.h"

#include <chrono>

#include <gtest/gtest.h>

namespace platform {
namespace {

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

}  // namespace
}  // namespace platform
