// The one QApplication of a test program that shows windows through the Qt host.
#pragma once

namespace corvane::testing {

// Makes the QApplication unless there is one; it lasts as long as the test program.
void EnsureQApplication();

}  // namespace corvane::testing
