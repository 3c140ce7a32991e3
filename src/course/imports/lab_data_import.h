// The end-of-term transfer from the lab workbooks into the roster: the number of quizzes given
// goes into every lab workbook "lab_" + label + "_" + term + ".xls", whose formulas then work out
// each student's attendance, quiz average and project score (or trading-game points); those
// results go into the roster row with the same student number, and the roster students that no
// lab workbook lists are reported one by one.
#pragma once

#include <optional>
#include <string>

#include "course/settings/course_context.h"

namespace course {

// The number of quizzes as typed: a whole number from 1 to 10, or 27 (the quizzes given online);
// none for anything else.
std::optional<int> QuizCount(const std::string& answer);

// The transfer window's "e.". Ends on the course menu when the quiz count is not given, on the
// transfer window otherwise. A lab workbook missing from the grades folder may be passed over or
// end the run; a failure of Excel ends the run with a message naming the file, the roster unsaved.
void cmdQuizOnly(CourseContext& cx);

}  // namespace course
