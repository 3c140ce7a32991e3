// The scan-sheet import: the test center's scan file of one exam becomes a new, scored Exam
// Analyzer workbook in the grades folder. The answer keys are the first sheets of the scan file
// or, for an exam from the exam library, the roster's exam-key records; the teacher gives the
// number of keys, the scan file, the number of questions and the weights. Every step that fails
// is passed over, except where the operation stops: the cancels of its questions (course menu),
// a template that cannot be opened or an analyzer that cannot be saved under its name or at the
// end (a message, then the transfer window).
#pragma once

#include <string>

#include "course/settings/course_context.h"

namespace course {

// Runs the import for the exam whose number the transfer window shows (its text, unchanged).
// Ends on the course menu after a cancel; when the teacher asks to see the results of an exam
// scored from its scan file, in the grade scaling window; on the transfer window otherwise.
void cmdGetScantrons(CourseContext& cx, const std::string& exam_number);

}  // namespace course
