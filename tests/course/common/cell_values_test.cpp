// Student numbers matched however they were typed, lab codes filed under their labels, and texts
// written into cells as texts.
#include <gtest/gtest.h>

#include "course/common/cell_text.h"
#include "course/common/label_match.h"
#include "course/common/student_numbers.h"
#include "office/excel/object_model/application.h"

namespace course {
namespace {

TEST(StudentNumbersTest, OneNumberIsOneStudentHoweverItWasTyped) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"00777001", "777001", true},
      {"'00777001", "777001", true},
      {" 777001 ", "777001", true},
      {"0", "000", true},
      {"777001", "777002", false},
      {"A777001", "777001", false},
      {"A0042", "A0042", true},
      {"A0042", "A42", false},
      {"", "0", false},
      {"777001.5", "777001", false},
      {"12345678901234567890", "012345678901234567890", true},
      {"12345678901234567890", "12345678901234567891", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameStudentNumber(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameStudentNumber(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }
}

TEST(MatchLabel, TheLabelTheTextIsElseTheLongestItContainsCaseIgnored) {
  struct Case {
    std::vector<std::string> labels;
    std::string text;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {{"ABC", "ABD"}, "ABC10am", 0},
      {{"ABC", "ABD"}, "ABD2pm", 1},
      {{"AB", "ABC"}, "ABC10am", 1},  // the longer label contained wins over the first
      {{"ABC", "AB"}, "ABC10am", 0},
      {{"Smith", "Smithson"}, "Smithson9am", 1},
      {{"Smith", "Smithson"}, "Smith9am", 0},
      {{"Smithson", "Smith"}, "smith", 1},  // equal to a label
      {{"ABC"}, "abc10am", 0},              // case ignored
      {{"abc"}, "xxABC", 0},                // anywhere in the text
      {{"AB", "BC"}, "ABC", 0},             // equally long: settings order
      {{"ABC", "ABD"}, "XYZ1", std::nullopt},
      {{"ABC", ""}, "XYZ1", std::nullopt},  // an empty label takes nobody
      {{"", "ABC"}, "ABC1", 1},
      {{""}, "", std::nullopt},
      {{"ABC"}, "", std::nullopt},
      {{}, "ABC", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchLabel(c.labels, c.text), c.expected) << c.text;
  }
}

TEST(CellTextTest, TextsStayTextsWhateverTheyLookLike) {
  office::excel::Application xl;
  xl.Workbooks().Add();
  int row = 0;
  for (const char* text : {"0042", "=5+6", "=O'BRIEN", "1/2", "#N/A", "TRUE", "'quoted", ""}) {
    office::excel::Range cell = xl.Range("A1").Offset(row++, 0);
    WriteAsText(cell, text);
    EXPECT_EQ(CellText(cell), text);
    EXPECT_TRUE(std::string(text).empty() ? cell.Value().IsEmpty() : cell.Value().IsText()) << text;
  }
}

}  // namespace
}  // namespace course
