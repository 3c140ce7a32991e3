// The roster columns that an exam's transfer from its Exam Analyzer uses, by roster type: every
// one a column offset from a roster row's student-number cell, as the roster template lays them.
#pragma once

#include <optional>
#include <string>

namespace course {

// Roster-wide: the lab code the roster computes from the lab section (read for the lab type), and
// the screen name (written for exam 1).
inline constexpr int kRosterLabCodeOffset = 3;
inline constexpr int kRosterScreenNameOffset = 4;

// The columns of one exam.
struct RosterExamColumns {
  int version = 0;     // written
  int raw_points = 0;  // written
  // Read, by roster type: the Part 2 points the teacher enters and the exam total the roster
  // computes from them ("pExam+Part2+eBonus+eQuiz"); the essay points the teacher enters
  // ("pExam+eBonus+pQuiz").
  std::optional<int> part2_points = std::nullopt;
  std::optional<int> exam_total = std::nullopt;
  std::optional<int> essay_points = std::nullopt;
};

// The columns of exam "1" to "4" (the text) for a roster type; none for a roster type or exam that
// the roster has no columns for.
std::optional<RosterExamColumns> ExamColumns(const std::string& roster_type,
                                             const std::string& exam);

}  // namespace course
