// The gradebook import: online exam and quiz scores from a gradebook downloaded from the
// course-management system merged into the roster by username.
#pragma once

#include "course/settings/course_context.h"

namespace course {

// Runs the import from the transfer window, which it hides and shows again at every end. A
// failure anywhere is reported in one box; the download and the roster are then closed unsaved
// and Excel quits.
void cmdImportWebCT(CourseContext& cx);

}  // namespace course
