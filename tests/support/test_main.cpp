// The main of every test program: each process gets a fresh HOME of its own, so that nothing a
// test writes under the documents folder reaches the real user's files or another test.
#include <stdlib.h>

#include <memory>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto home = std::make_unique<corvane::testing::TempDir>();
  setenv("HOME", home->Path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int result = RUN_ALL_TESTS();
  home.reset();
  return result;
}
