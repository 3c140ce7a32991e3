// The progress window as the course operations use it: a caption and the bar, shown and
// repainted at once. Without a progress window in the context nothing is shown.
#pragma once

#include <string>

#include "course/settings/course_context.h"

namespace course {

void ShowCourseProgress(const CourseContext& cx, const std::string& caption, double value);
void HideCourseProgress(const CourseContext& cx);

}  // namespace course
