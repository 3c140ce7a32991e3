// The class standings: every student's results copied from the roster into a standings workbook
// made from its template, ranked by the exam the teacher chooses and published as a web page
// beside it in the grades folder.
#pragma once

#include "course/settings/course_context.h"

namespace course {

// The course menu's "d. Write standings to a web-page", from the confirmation to the course menu
// (the caller has hidden it). The course's roster type is "eExam+eQuiz" from the click on, until
// the settings are next read. A failure is reported in a box; the run's Excel instance then stays
// in the context's slot with its workbooks, copies of which are shown to the teacher.
void cmdStandings(CourseContext& cx);

}  // namespace course
