// course::ExportCourseGrades: the grade export file "coursegrades.csv" in the grades folder, every
// roster student's user name and final grade for the course-management system's gradebook.
#pragma once

#include "course/settings/course_context.h"

namespace course {

// Writes the file from the roster (heading "Username","Final", then columns J and B of each
// student row, texts kept as texts) through an Excel of its own, which asks before replacing an
// existing file, and shows how to import it. A roster that cannot be opened or has no
// "student_number", and a file that cannot be written (a declined replacement too), are named in
// a box instead; Excel is quit and the progress window hidden in every case.
void ExportCourseGrades(CourseContext& cx);

}  // namespace course
