// The fixed tables of the exam stacks: which stack file each version and pass make, the exam label
// an exam prefix gives, and the printed numbers (the decoy pair) of each version by exam label.
#pragma once

#include <string>
#include <string_view>

namespace course {

// The four versions of an exam become eight stacks: pass 1 the real stack, pass 2 the decoy.
inline constexpr int kVersions = 4;
inline constexpr int kPasses = 2;
inline constexpr int kStacks = kVersions * kPasses;

// The label of exams whose prefix names no exam number.
inline constexpr const char* kDecoyLabel = "Decoy";

// The suffix of the stack at index 2v + p - 3: "_StackA", "_StackW", "_StackB", "_StackX",
// "_StackC", "_StackY", "_StackD", "_StackZ".
std::string StackSuffix(int index);
std::string StackSuffix(int version, int pass);

// "Exam 1" to "Exam 4" when the prefix contains "ex1_" to "ex4_" (any case; the highest number
// found wins), else "Decoy".
std::string ExamLabel(std::string_view prefix);

// The two printed numbers of a version (1 to 4): the real stack's, then the decoy's. "Decoy" uses
// the row of "Exam 1".
std::string DecoyPair(std::string_view label, int version);

// True when text contains needle without regard to ASCII case.
bool ContainsNoCase(std::string_view text, std::string_view needle);

}  // namespace course
