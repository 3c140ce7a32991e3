/*
 * Finishes the standings table once its rows are written. TidyStandingsTable drops leading rows
 * whose D cell is not numeric, then sets bold and column widths. FormatHundredPointOneCells uses
 * the sheet's own search to find cells holding "100.1" and formats them. RankStandings sorts rows
 * 5 to the last row, writes ranks into column B and removes the chosen cells. All three act on
 * whatever sheet is active in the Application passed in; only RankStandings activates its workbook
 * itself.
 */
#include "course/standings/standings_table.h"

#include "office/common/vb_value.h"
#include "office/excel/object_model/format_objects.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"

namespace course {

namespace xl = office::excel;

namespace {

constexpr int kLookInFormulas = -4123;
constexpr int kLookAtPart = 2;
constexpr int kByRows = 1;
constexpr int kPrevious = 2;
constexpr int kDescending = 2;
constexpr int kShiftToLeft = -4159;
constexpr int kHundredPointOneRepeats = 51;
constexpr int kTableColumns = 12;  // A to L

bool IsNumeric(const xl::Range& cell) {
  return office::vb::IsNumeric(xl::ToVariant(cell.Value()));
}

// Activates a cell the search found; none found fails as a statement on Nothing does.
void Activate(const xl::Range& found) {
  // Find and FindNext give Nothing when nothing matches, and this throws the same error number,
  // 91, that a statement on Nothing would raise, ending the search.
  if (found.IsNothing())
    throw office::Error(office::err::kObjectNotSet,
                        "Object variable or With block variable not set");
  xl::Range(found).Activate();
}

// A row of the table that holds no student: a position of the roster without one.
bool IsBlankRow(xl::Application& excel, int row) {
  for (int column = 1; column <= kTableColumns; ++column) {
    if (!excel.Cells(row, column).Value().IsEmpty()) return false;
  }
  return true;
}

void FormatActiveCell(xl::Application& excel) {
  xl::Range cell = excel.ActiveCell();
  cell.NumberFormat("0.0");
  cell.Font().Bold(true);
}

}  // namespace

void TidyStandingsTable(xl::Application& excel, int last_row) {
  while (!IsNumeric(excel.Range("D5"))) excel.Rows(5).Delete();
  excel.Range("A5:A" + std::to_string(last_row)).Font().Bold(true);
  excel.Columns("C:C").ColumnWidth(22);
  excel.Columns("A:A").ColumnWidth(26);
}

void FormatHundredPointOneCells(xl::Application& excel) {
  excel.Range("A4").Activate();
  const xl::Range cells = excel.Cells();
  // The search runs backwards from A4, and every later FindNext starts from the cell just
  // activated.
  Activate(cells.Find("100.1", excel.ActiveCell(), kLookInFormulas, kLookAtPart, kByRows, kPrevious,
                      false));
  FormatActiveCell(excel);
  // The second match is activated to move the search on but left unformatted, so at most 52 cells
  // get the format.
  Activate(cells.FindNext(excel.ActiveCell()));
  for (int n = 0; n < kHundredPointOneRepeats; ++n) {
    Activate(cells.FindNext(excel.ActiveCell()));
    FormatActiveCell(excel);
  }
}

void RankStandings(xl::Application& excel, const std::string& book_name,
                   const StandingsChoice& choice, int last_row) {
  const std::string last = std::to_string(last_row);
  excel.Workbooks().Item(book_name).Activate();
  excel.Range("A5:L" + last).Select();
  // Without a first key the sort is no sort: it fails as the instance's sort does.
  if (!choice.sort_cell)
    throw office::Error(office::err::kExcelFailure, "Sort method of Range class failed");
  const xl::Range key = excel.Range(*choice.sort_cell);
  // The selection made above is what gets sorted, by the key cell and then by L, both descending;
  // a missing key has already thrown before anything moves.
  excel.Selection().Sort(key, kDescending, excel.Range("L5"), kDescending, 0, 1, false, 1, 0, 0);

  const int column = key.Column();
  for (int row = 5; row <= last_row; ++row) {
    if (IsBlankRow(excel, row)) continue;
    xl::Range rank = excel.Cells(row, 2);
    const xl::Range sorted_by = excel.Cells(row, column);
    // The rank is the sorted position, row 5 being 1; a tie with the row above copies that row's
    // rank, so scores 90, 85, 85, 80 in rows 5 to 8 rank 1, 2, 2, 4.
    rank.Value(xl::Value::Number(row - 4));
    if (row > 5 && office::vb::Equal(xl::ToVariant(sorted_by.Value()),
                                     xl::ToVariant(excel.Cells(row - 1, column).Value())))
      rank.Value(excel.Cells(row - 1, 2).Value());
  }
  // Removal comes after ranking, so the key column and column B used above are the columns as they
  // stood before cells shift left.
  for (const std::string& removal : choice.removals) excel.Range(removal).Delete(kShiftToLeft);
}

}  // namespace course
