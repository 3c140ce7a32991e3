// The score pages of an exam, made from its Exam Analyzer for the class to see: the student
// scores page (the scored sheets under the students' screen names, largest score first, with the
// names, numbers and answers removed) and the question statistics page (the item analysis), each
// as a workbook and as a web page in the grades folder. The analyzer is only read.
#pragma once

#include <string>
#include <vector>

#include "course/settings/course_context.h"

namespace course {

// Makes stem + "StudentScores.xls" and ".htm" and stem + "QuestionStats.xls" and ".htm" from
// stem + "Analysis.xls", the stem being key field 0 (the exam's version-1 document) less its last
// 8 characters; `exam_number` is the transfer window's exam number as typed. Sets the course's
// sAnalyzerFile. Ends on a box saying the pages are ready; when a step fails, on a message naming
// it, with no file of the run left.
void PublishScorePages(CourseContext& cx, const std::vector<std::string>& key_fields,
                       const std::string& exam_number);

}  // namespace course
