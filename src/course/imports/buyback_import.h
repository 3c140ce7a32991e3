// The buyback points of one exam from the lab sections' extra-credit files into the roster: each
// lab label's file "exam" + N + N + "_" + label + "_" + term + ".xls" lists student numbers with
// their points two columns right; the points of every number found in the roster go into the
// exam's buyback column, the rows whose number is not found are reported one by one.
#pragma once

#include <optional>
#include <string>

#include "course/settings/course_context.h"

namespace course {

// The buyback column of an exam, as a column offset from a roster row's student-number cell:
// "1" 10, "2" 21, "3" 32; none for any other text.
std::optional<int> BuybackColumn(const std::string& exam_number);

// The transfer window's "d.", for the exam number as the window's text box holds it. A number
// that reads as 4 is refused and the window set to exam 3; any other number without a buyback
// column is refused too; both leave the window shown. Otherwise asks, imports every lab label's
// file and ends on the course menu. A lab file that cannot be read is reported and passed over;
// a roster that cannot be opened, or any other failure, ends the run without saving the roster.
void cmdImportLabs(CourseContext& cx, const std::string& exam_number);

}  // namespace course
