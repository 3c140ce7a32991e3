// The date window of the gradebook import. A roster row's section puts it in a date group; each
// exam parameter block holds one date per group, and as an exam's dates pass its scores move
// left inside the exam's block of columns: the shift of a group at a heading position counts the
// group's passed dates at that position and the next two.
#pragma once

#include <array>
#include <ctime>

#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbook.h"

namespace course {

// The date group of a section value: 1 for the texts "51" and "320", 2 above 900, else the
// value itself (empty: 0). Throws office::Error 13 for a text that is no number and 6 for a
// number below the range of a whole number.
long DateGroup(const office::excel::Value& section);

// passed[j - 1][k - 1]: whether the date of group j at heading position k has passed.
using PassedDates = std::array<std::array<bool, 4>, 3>;

// The dates of groups 1 to 3 for the first `headings` positions, from the cells 1 to 3 rows
// below and 2 columns right of "max_points1" onward; an empty date has not passed (the roster
// template ships them empty until the teacher types them), nor have positions beyond the
// headings. Throws office::Error 9 for more than four headings and 1004 for a
// missing name.
PassedDates ReadPassedDates(const office::excel::Workbook& roster, int headings, double now);

// shift[g][k - 1]: columns to the left for group g (0 to 3) at heading position k; group 0
// never shifts.
using ColumnShifts = std::array<std::array<int, 4>, 4>;
ColumnShifts ShiftsOf(const PassedDates& passed);

}  // namespace course
