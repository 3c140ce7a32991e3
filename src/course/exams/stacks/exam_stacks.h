// The course menu's "b. Add instructions and create decoys for exams": the four versions of an
// exam become eight printable stacks, each version twice under two printed numbers, with the
// header template's cover, instructions, formula sheet and detachable page; for a library exam
// one exam-key record per version goes into the roster; on request the stacks are printed to PDF.
#pragma once

#include "course/settings/course_context.h"

namespace course {

// Runs the whole operation inside the button's click, the course menu already hidden, and ends by
// showing the course menu (the context's show_course_menu), whatever happened. Versions are read
// from and stacks written to the documents folder; the Report4 files, the existing-stack check
// and the roster are in the grades folder. Word is the program's running instance, which stays
// running with none of this run's documents open. A failure of Word, Excel or a file closes this
// run's documents without saving (never over a version), closes the roster without saving, and
// names what failed in a box.
void cmdAddLead(CourseContext& context);

}  // namespace course
