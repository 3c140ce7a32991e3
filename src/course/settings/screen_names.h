// The screen-name import: the students' chosen screen names, downloaded from an online form as a
// comma-separated file into the grades folder, written into the roster's screen-name column by
// student number.
#pragma once

#include "course/settings/course_context.h"

namespace course {

// Asks for the download's name (without ".csv"), logs the import, and writes each answer's
// screen name (its first 24 characters, always as text) beside the first roster row of the
// same student number; ends on the course menu with the spreadsheet instance quit. The caller
// hides the course menu before. A download without a student-number or screen-name heading, or
// a roster that cannot be opened, is reported and nothing is written.
void cmdScreenNames(const CourseContext& cx);

}  // namespace course
