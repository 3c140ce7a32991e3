// The standings rows: twelve cells of every student row of the roster, copied into columns A to L
// of the standings sheet, one sheet row for every cell of the roster's "student_number" from row
// 5 on. A roster row whose student-number cell does not read as a number gives an empty row.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "course/common/course_run.h"
#include "office/excel/object_model/range.h"

namespace course {

// The column offsets from "student_number" at which the roster's exams 1 to 4 stand.
inline constexpr std::array<int, 4> ExamBlockCol = {15, 26, 37, 48};

// A standings column: the roster cell it is copied from, by its offset from the student's number,
// and whether it is kept as that cell's text.
struct StandingsSource {
  int offset;
  bool as_text;
};

// Columns A to L.
inline constexpr std::array<StandingsSource, 12> kStandingsSources = {{{4, false},
                                                                       {76, false},
                                                                       {3, true},
                                                                       {55, false},
                                                                       {57, false},
                                                                       {ExamBlockCol[0], false},
                                                                       {ExamBlockCol[1], false},
                                                                       {ExamBlockCol[2], false},
                                                                       {ExamBlockCol[3], false},
                                                                       {69, false},
                                                                       {-3, false},
                                                                       {-2, false}}};

// The columns whose cells the ranking compares, the exams' and the course score's, and their
// names in the course log.
inline constexpr std::array<std::pair<std::size_t, const char*>, 5> kScoreColumns = {
    {{5, "Exam 1"}, {6, "Exam 2"}, {7, "Exam 3"}, {8, "Exam 4"}, {11, "Course score"}}};

// A score the ranking cannot compare: a text or an error value in a roster cell where a number or
// nothing belongs.
struct UnrankableScore {
  int roster_row;
  std::string column;       // as kScoreColumns names it
  std::string shown;        // what the cell showed
  std::string screen_name;  // the student's, as copied
};

// The copied cells by position (1 to 1000); a position without a student keeps empty cells.
class StandingsSlots {
 public:
  static constexpr int kPositions = 1000;
  using Row = std::array<office::excel::Value, kStandingsSources.size()>;

  // Throws office::Error 9 for a position beyond kPositions.
  Row& At(int position);

  // The scores copied as empty because they were no numbers, in roster order.
  std::vector<UnrankableScore> unrankable;

 private:
  std::vector<Row> rows_ = std::vector<Row>(kPositions + 1);
};

// Reads the student rows of the roster's student-number cells (positions 1 to their count), the
// progress window shown at every tenth. A score cell that holds an error value or a text other
// than the empty one is copied as empty, so that it ranks as an empty score, and is listed. Throws
// what the cells throw and office::Error 9 at a student beyond the slots.
StandingsSlots CollectStandingsRows(CourseRun& run, const office::excel::Range& student_numbers);

// Writes positions 1 to `positions` into rows 5 on of the active sheet, columns A to L, values
// only (texts kept as texts; an empty slot clears), the progress window shown at every tenth.
// Throws what the cells throw and office::Error 9 at a position beyond the slots.
void WriteStandingsRows(CourseRun& run, StandingsSlots& slots, int positions);

}  // namespace course
