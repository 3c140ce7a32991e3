/*
 * Fixed lookups for the exam stacks: eight suffixes indexed by version and pass, an exam label
 * found in a file prefix, and the number pair each version prints for each label.
 */
#include "course/exams/stacks/stack_tables.h"

#include <array>
#include <cassert>

#include "platform/case_folding.h"

namespace course {

namespace {

constexpr std::array<const char*, kStacks> kSuffixes = {"_StackA", "_StackW", "_StackB", "_StackX",
                                                        "_StackC", "_StackY", "_StackD", "_StackZ"};

// Rows by exam number (Decoy uses exam 1's), columns by version.
constexpr std::array<std::array<const char*, kVersions>, 4> kPairs = {{
    {"15", "26", "37", "48"},
    {"12", "34", "56", "78"},
    {"18", "27", "36", "45"},
    {"16", "27", "38", "45"},
}};

}  // namespace

std::string StackSuffix(int index) {
  assert(index >= 0 && index < kStacks && "stack index out of range");
  return kSuffixes[static_cast<std::size_t>(index)];
}

std::string StackSuffix(int version, int pass) {
  // Version 1 pass 1 gives index 0, "_StackA"; version 1 pass 2 gives 1, "_StackW"; version 4 pass
  // 2 gives 7, "_StackZ".
  return StackSuffix(2 * version + pass - 3);
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
  return platform::AsciiLower(text).find(platform::AsciiLower(needle)) != std::string::npos;
}

std::string ExamLabel(std::string_view prefix) {
  std::string label = kDecoyLabel;
  // Every exam number is tried and a later match overwrites an earlier one, so "ex2_ex4_" gives
  // "Exam 4".
  for (int exam = 1; exam <= 4; ++exam) {
    if (ContainsNoCase(prefix, "ex" + std::to_string(exam) + "_")) {
      label = "Exam " + std::to_string(exam);
    }
  }
  return label;
}

std::string DecoyPair(std::string_view label, int version) {
  assert(version >= 1 && version <= kVersions && "version out of range");
  std::size_t row = 0;
  // Any label other than "Exam 2" to "Exam 4" keeps row 0; "Exam 3" with version 2 gives row 2,
  // column 1, which is "27".
  for (int exam = 2; exam <= 4; ++exam) {
    if (label == "Exam " + std::to_string(exam)) row = static_cast<std::size_t>(exam - 1);
  }
  return kPairs[row][static_cast<std::size_t>(version - 1)];
}

}  // namespace course
