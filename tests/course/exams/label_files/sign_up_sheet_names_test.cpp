// The names of the lab workbooks' attendance sheets.
#include <gtest/gtest.h>

#include "course/exams/label_files/lab_files.h"

namespace course {
namespace {

TEST(SignUpSheetName, ValidAndDistinct) {
  struct Case {
    std::string time;
    std::vector<std::string> taken;
    std::string expected;
  };
  const Case cases[] = {
      {"10am", {"Quizzes"}, "Sign-Up 10am"},
      {"1", {"Quizzes", "Sign-Up (2)"}, "Sign-Up 1"},
      {"M/W 10:30", {}, "Sign-Up M_W 10_30"},
      {"[a]*?\\", {}, "Sign-Up _a____"},
      {"Tuesday and Thursday mornings at ten", {}, "Sign-Up Tuesday and Thursday mo"},
      {"10am", {"Quizzes", "sign-up 10AM"}, "Sign-Up 10am (2)"},
      {"10am", {"Sign-Up 10am", "Sign-Up 10am (2)"}, "Sign-Up 10am (3)"},
      {"Tuesday and Thursday mornings",
       {"Sign-Up Tuesday and Thursday mo"},
       "Sign-Up Tuesday and Thursda (2)"},
      {"x'", {}, "Sign-Up x_"},
  };
  for (const Case& c : cases) {
    const std::string name = SignUpSheetName(c.time, c.taken);
    EXPECT_EQ(name, c.expected) << c.time;
    // Every case, including the suffixed ones, must stay within the 31-character limit.
    EXPECT_LE(name.size(), 31u) << c.time;
  }
}

}  // namespace
}  // namespace course
