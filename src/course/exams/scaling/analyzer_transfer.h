// The transfer of one exam's results from its Exam Analyzer into the roster: for every analyzer
// record whose student number stands in the roster, the raw points and the version go into the
// exam's two roster columns; the exam's scaling parameters go along, screen names go into the
// roster for the first exam and, by roster type, values of the roster go back into the analyzer
// for the label workbooks. For the final analysed with six keys it records make-up data for
// students without an exam 3 score. Records that change nothing (no roster match, raw points that
// are no number) are listed in the course log and counted in the summary; the records after them
// go on. A student scanned twice keeps the later record in the analyzer's order; the earlier one
// is listed with both records' points and counted as not transferred.
#pragma once

#include <optional>
#include <string>

#include "course/settings/course_context.h"

namespace course {

// The roster column of an exam's raw points, as a column offset from a row's student-number
// cell (the version stands one column before it); none for a roster type or exam number that
// the roster has no columns for.
std::optional<int> ExamRawPointsOffset(const std::string& roster_type, const std::string& exam);

// Runs the transfer for the exam whose number the transfer window shows (its text, unchanged).
// Ends on the transfer window after a finished transfer, on the course menu after a cancel or a
// failure; a roster type or exam number without roster columns is refused before anything opens.
void cmdImportAnalyzer(CourseContext& cx, const std::string& exam_number);

}  // namespace course
