// The standings table once its rows are written (rows 5 to the last row of the active sheet):
// tidied and formatted, then sorted, ranked and trimmed to the columns the sort key shows.
#pragma once

#include <string>

#include "course/standings/standings_key.h"
#include "office/excel/object_model/application.h"

namespace course {

// Deletes row 5 while its D cell does not read as a number (an empty cell does), sets A5 to A of
// the last row bold and widens C to 22 and A to 26.
void TidyStandingsTable(office::excel::Application& excel, int last_row);

// Formats the cells whose formula (or text) holds "100.1" as "0.0" in bold, searching from A4
// backwards as the sheet's search goes: the first found, then, skipping the second, the next 51.
// Throws office::Error 91 when the sheet has no such cell.
void FormatHundredPointOneCells(office::excel::Application& excel);

// Activates the workbook `book_name`, sorts A5 to L of the last row by the choice's sort cell and
// then by L, both descending, writes the ranks into the students' rows of B (rows whose sort
// cells are equal share the first one's rank; a row without a student, A to L empty, gets none)
// and removes the choice's cells. Throws office::Error 1004 when the choice has
// no sort cell, 13 when a sort cell holds an error value.
void RankStandings(office::excel::Application& excel, const std::string& book_name,
                   const StandingsChoice& choice, int last_row);

}  // namespace course
