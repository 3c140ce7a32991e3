/*
 * Turns an exam's text and a roster type into that exam's column offsets: the text picks an index
 * from 0 to 3, and each roster type steps its exams at a fixed stride.
 */
#include "course/exams/scaling/roster_exam_columns.h"

#include <algorithm>
#include <array>

#include "course/settings/course_state.h"

namespace course {

std::optional<RosterExamColumns> ExamColumns(const std::string& roster_type,
                                             const std::string& exam) {
  static constexpr std::array<const char*, 4> kExams = {"1", "2", "3", "4"};
  const auto found = std::find(kExams.begin(), kExams.end(), exam);
  if (found == kExams.end()) return std::nullopt;
  const int index = static_cast<int>(found - kExams.begin());
  if (roster_type == kQuizRosterType) {
    const int raw = 35 + 8 * index;
    return RosterExamColumns{.version = raw - 1, .raw_points = raw, .essay_points = raw + 1};
  }
  if (roster_type != kLabRosterType && roster_type != kProjectRosterType &&
      roster_type != kPart2RosterType) {
    return std::nullopt;
  }
  // Lab, project and Part 2 rosters step 11 columns per exam: exam "3" gives raw 29 and version
  // 28, and for Part 2 also part 2 points 34 and total 37.
  const int raw = 7 + 11 * index;
  RosterExamColumns columns{.version = raw - 1, .raw_points = raw};
  if (roster_type == kPart2RosterType) {
    columns.part2_points = raw + 5;
    columns.exam_total = raw + 8;
  }
  return columns;
}

}  // namespace course
