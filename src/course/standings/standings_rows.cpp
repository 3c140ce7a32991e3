/*
 * Copies each roster student's standings values into fixed slots, then writes them into the page.
 * CollectStandingsRows handles every roster position whose student-number cell is numeric and
 * reads the kStandingsSources cells beside it. It blanks and records any score cell holding an
 * error or non-empty text. WriteStandingsRows writes slot i to row 4 + i, from column A.
 */
#include "course/standings/standings_rows.h"

#include <string>

#include "course/common/cell_text.h"
#include "course/common/roster_access.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "platform/error.h"

namespace course {

namespace xl = office::excel;

StandingsSlots::Row& StandingsSlots::At(int position) {
  // Positions 0 to kPositions are valid; a roster with more positions throws Subscript out of
  // range.
  if (position < 0 || position > kPositions)
    throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  return rows_[static_cast<std::size_t>(position)];
}

namespace {

std::string Students(int count) {
  return std::to_string(count) + " students";
}

// The bar as the progress window takes it, in single precision.
double Bar(int done, int positions) {
  // Each pass fills the bar up to 90; for example, 30 of 120 done gives 22.5.
  return static_cast<float>(90.0 * done / positions);
}

// The name of a score column; null for the other columns.
const char* ScoreColumnName(std::size_t column) {
  for (const auto& [score, name] : kScoreColumns) {
    if (score == column) return name;
  }
  return nullptr;
}

bool IsNoScore(const xl::Value& value) {
  // An error value or non-empty text in a score column cannot be ranked; empty text is not counted
  // as such.
  return value.IsError() || (value.IsText() && !value.text().empty());
}

}  // namespace

StandingsSlots CollectStandingsRows(CourseRun& run, const xl::Range& student_numbers) {
  StandingsSlots slots;
  const int positions = static_cast<int>(student_numbers.Count());
  int done = 0;
  run.TickCount() = 0;
  for (int i = 1; i <= positions; ++i) {
    // Rows whose student-number cell is not numeric are skipped and do not add to done.
    if (!office::vb::IsNumeric(xl::ToVariant(StudentCell(student_numbers, i, 0).Value()))) continue;
    StandingsSlots::Row& row = slots.At(i);
    const std::string screen_name =
        CellText(StudentCell(student_numbers, i, kStandingsSources[0].offset));
    for (std::size_t c = 0; c < kStandingsSources.size(); ++c) {
      const xl::Range cell = StudentCell(student_numbers, i, kStandingsSources[c].offset);
      const xl::Value value = cell.Value();
      const char* score_column = ScoreColumnName(c);
      if (score_column && IsNoScore(value)) {
        slots.unrankable.push_back({cell.Row(), score_column, cell.Text(), screen_name});
        row[c] = xl::Value();
        continue;
      }
      // Sources marked as_text are stored as their string form; others are stored as read.
      row[c] = kStandingsSources[c].as_text
                   ? xl::Value::Text(office::vb::CStr(xl::ToVariant(value)))
                   : value;
    }
    ++done;
    run.Tick(10, "Collecting scores, " + Students(done), Bar(done, positions));
  }
  return slots;
}

void WriteStandingsRows(CourseRun& run, StandingsSlots& slots, int positions) {
  const xl::Range corner = run.X().Range("A4");
  int done = 0;
  run.TickCount() = 0;
  // Every position is written, skipped ones included, so row i + 4 lines up with roster position
  // i.
  for (int i = 1; i <= positions; ++i) {
    const StandingsSlots::Row& row = slots.At(i);
    for (std::size_t c = 0; c < row.size(); ++c)
      CopyValue(corner.Offset(i, static_cast<int>(c)), row[c]);
    ++done;
    run.Tick(10, "Transferring scores, " + Students(done), Bar(done, positions));
  }
}

}  // namespace course
