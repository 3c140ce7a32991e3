// The courier workbooks: one exam's Exam Analyzer rows shared out among the course's labels, one
// workbook per label made from the courier template, its rows sorted by name. A student scanned
// twice goes out once, with the later scan, as the roster keeps it; the summary names the earlier
// scans left out. The analyzer is only read; each run writes every label's workbook anew into the
// grades folder.
#pragma once

#include <string>

#include "course/settings/course_context.h"

namespace course {

// The transfer window's "c. From Exam Analyzer to label files" for the exam whose number the
// window shows (its text, unchanged). Ends on the course menu.
void cmdExportScores(CourseContext& cx, const std::string& exam_number);

}  // namespace course
