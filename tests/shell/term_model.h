// What a term's roster should hold, worked out from the term's files alone: the roster's rows in
// name order with what the class lists and the screen-name form give each student, and the raw
// points of each exam sheet against its version's key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "term_fixtures.h"

namespace shell::testing {

struct ModelRow {
  std::string name;  // "Last, First MI"
  std::string number;
  std::string lecture;  // as the roster shows it: "320" or "1"
  std::string lab;
  std::string lab_code;
  std::string username;
  std::string screen_name;
  std::size_t student = 0;  // the index into TermFixtures::students
};

// The roster's rows from row 8 down, in name order.
std::vector<ModelRow> RosterRows(const TermFixtures& term);

// The raw points of a sheet: each question answered as its version's key (versions 1 to 8, key
// (version - 1) mod 4) earns that question's points; none for a sheet without a version.
std::optional<double> RawPoints(const ExamSheet& sheet, const ExamKeys& keys,
                                const std::vector<double>& points);

// The sheets as the analyzer scores them: a sheet without a version takes the version of the sheet
// before it.
std::vector<ExamSheet> AsScored(std::vector<ExamSheet> sheets);

// An exam's score on the course's scale: 70 at the raw points for a 70, 90 at those for a 90,
// straight between and beyond.
double ScaledScore(double raw_points, double for_90, double for_70);

// A student's parts of the course score, each when the student has it.
struct CourseParts {
  std::vector<double> exam_scores;
  std::optional<double> quiz_average, lab_total, game_score;
};

// The course score: the weighted mean (exams 0.6, quizzes 0.1, lab 0.2, trading game 0.1) of the
// parts the student has, over the weights of those parts; none without any part.
std::optional<double> CourseScore(const CourseParts& parts);

// The final grade of a course score: A from 90, B from 80, C from 70, D from 60, else F.
std::string FinalGrade(double course_score);

// The mean of the values, none when there are none.
std::optional<double> Mean(const std::vector<double>& values);

}  // namespace shell::testing
