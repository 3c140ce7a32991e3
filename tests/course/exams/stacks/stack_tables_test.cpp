// The stack tables: the exam label a prefix gives and the number each of the eight stacks prints;
// and the exam-key record's fields.
#include <gtest/gtest.h>

#include <string>

#include "course/common/course_log.h"
#include "course/exams/stacks/exam_key_record.h"
#include "course/exams/stacks/stack_tables.h"

namespace course {
namespace {

// The printed numbers of the stacks in file order (_StackA, _StackW, ... _StackZ).
std::string PrintedInStackOrder(const std::string& label) {
  // Builds one character per stack in file order. Index k maps to version k/2+1 and pass k%2+1, so
  // indexes 0 and 1 are version 1, passes 1 and 2. The pass picks the first or second character of
  // that version's decoy pair.
  std::string printed;
  for (int index = 0; index < kStacks; ++index) {
    const int version = index / 2 + 1;
    const int pass = index % 2 + 1;
    // Checks that both overloads of StackSuffix agree. For example, version 2, pass 2 is index
    // (2-1)*2 + (2-1) = 3.
    EXPECT_EQ(StackSuffix(version, pass), StackSuffix(index));
    printed += DecoyPair(label, version).at(static_cast<std::size_t>(pass - 1));
  }
  return printed;
}

TEST(StackTables, LabelsAndPrintedNumbersByPrefix) {
  struct Case {
    const char* prefix;
    const char* label;
    const char* printed;
  };
  // The cases show that prefix case does not matter ("EX3_final") and that "ex3final" without the
  // underscore falls back to Decoy. Exam 4 wins over Exam 1 whichever comes first. Decoy and Exam
  // 1 print the same numbers.
  for (const Case& c :
       {Case{"ex3_Final", "Exam 3", "18273645"}, Case{"EX3_final", "Exam 3", "18273645"},
        Case{"exam1", "Decoy", "15263748"}, Case{"ex1_Demo", "Exam 1", "15263748"},
        Case{"ex2_Final", "Exam 2", "12345678"}, Case{"ex4_Final", "Exam 4", "16273845"},
        Case{"ex4_then_ex1_", "Exam 4", "16273845"}, Case{"ex1_with_ex4_", "Exam 4", "16273845"},
        Case{"ex3final", "Decoy", "15263748"}}) {
    const std::string label = ExamLabel(c.prefix);
    EXPECT_EQ(label, c.label) << c.prefix;
    EXPECT_EQ(PrintedInStackOrder(label), c.printed) << c.prefix;
  }
  EXPECT_EQ(StackSuffix(0), "_StackA");
  EXPECT_EQ(StackSuffix(7), "_StackZ");
  // Version 2, pass 2 is index 3, so this expects StackSuffix(3) to be "_StackX".
  EXPECT_EQ(StackSuffix(2, 2), "_StackX");
}

TEST(ExamKeyRecord, ParametersFromTheLastLineBeforeTheKey) {
  struct Case {
    std::string text;
    std::string parameters;
  };
  const std::string example = std::string(kExampleParametersLine) + "\r";
  // The later of two ExamParameters lines wins. A value without ">" stops at the line's end. Text
  // after ">" is dropped. A line with no "<" gives an empty result.
  for (const Case& c : {
           Case{example + kExampleParametersNote + "\rQuestion 1\r", "25 90 70 5 3 4 7 17 22"},
           Case{example + "Body\rExamParameters=<30 88 68 4 2 1 2>\rQuestion 1\r",
                "30 88 68 4 2 1 2"},
           Case{"ExamParameters=<30 88 68\rnext line>\r", "30 88 68"},  // no ">" on its line
           Case{"ExamParameters=<12 90 70> trailing\r", "12 90 70"},
           Case{"ExamParameters=\r", ""},
           Case{"No parameters here\r", ""},
       }) {
    EXPECT_EQ(ExamParametersIn(c.text), c.parameters) << c.text;
  }
}

TEST(ExamKeyRecord, AnswersAndFieldsJoinedWithoutTrailingSeparator) {
  // The answer letters come after the ".  " that follows each number, so three lines give "CAE".
  EXPECT_EQ(AnswersOf("1.  C\r2.  A\r3.  E"), "CAE");
  std::string lines;
  for (int k = 1; k <= 25; ++k) lines += std::to_string(k) + ".  " + (k % 2 ? "B" : "D") + "\r";
  EXPECT_EQ(AnswersOf(lines).size(), 25u);

  const std::time_t when = 1'700'000'000;
  const std::string record =
      ExamKeyRecord("ex2_Final_Ver1.doc", when, "12", "25 90 70 5 3 4 7 17 22", "CAE");
  // Fields are joined with "/\" and nothing follows the last field. The time field is the long
  // time, a space, then the short date.
  EXPECT_EQ(record, "ex2_Final_Ver1.doc/\\" + LongTime(when) + " " + ShortDate(when) +
                        "/\\12/\\25 90 70 5 3 4 7 17 22/\\CAE");
  EXPECT_NE(LongTime(when).find(':'), std::string::npos);
}

}  // namespace
}  // namespace course
