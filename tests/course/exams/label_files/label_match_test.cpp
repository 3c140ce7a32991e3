// The one label match of the lab and courier workbooks, and the names of the attendance sheets.
#include "course/exams/label_files/label_match.h"

#include <gtest/gtest.h>

#include "course/exams/label_files/lab_files.h"

namespace course {
namespace {

TEST(MatchLabel, FirstLabelInSettingsOrderThatTheTextContainsCaseIgnored) {
  struct Case {
    std::vector<std::string> labels;
    std::string text;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {{"ABC", "ABD"}, "ABC10am", 0},
      {{"ABC", "ABD"}, "ABD2pm", 1},
      {{"AB", "ABC"}, "ABC10am", 0},  // AB comes first and is contained
      {{"ABC", "AB"}, "ABC10am", 0},
      {{"ABC"}, "abc10am", 0},  // case ignored
      {{"abc"}, "xxABC", 0},    // anywhere in the text
      {{"ABC", "ABD"}, "XYZ1", std::nullopt},
      {{"ABC", ""}, "XYZ1", 1},  // an empty label takes any text left
      {{"", "ABC"}, "ABC1", 0},
      {{""}, "", std::nullopt},  // but not an empty text
      {{"ABC"}, "", std::nullopt},
      {{}, "ABC", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchLabel(c.labels, c.text), c.expected) << c.text;
  }
}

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
    EXPECT_LE(name.size(), 31u) << c.time;
  }
}

}  // namespace
}  // namespace course
