// The gradebook import's merge: each download record whose Username names a roster row has its
// numeric scores written there, the exam scores shifted by the row's date window and the quiz
// range into the quiz array; a username the roster lacks may get a new row; a record of which
// nothing was written is logged. Then the summary, the saved roster and the end of the run.
#pragma once

#include "course/common/course_run.h"
#include "course/imports/gradebook_choice.h"
#include "course/imports/gradebook_plan.h"
#include "course/settings/course_context.h"

namespace course {

// Merges with the download and the roster open in the run's Excel (the roster active) and ends
// with both closed, the roster saved, and Excel quit. Failures are thrown with what is open left
// open.
void MergeGradebook(CourseRun& run, CourseContext& cx, const GradebookPlan& plan,
                    GradebookBooks& books);

}  // namespace course
