// The lab workbooks: from the term's roster, one workbook per instructor code of the course
// settings, made from the lab template: the code's students on its sheet "Quizzes" and one
// attendance sheet per lab time of the code, named "Sign-Up " followed by the time. A lab code in
// the roster is an instructor code followed by the class time, so lab sections pooled under one
// code share a workbook. The roster is sorted and recalculated in memory, never saved.
#pragma once

#include <string>
#include <vector>

#include "course/settings/course_context.h"

namespace course {

// The name of a lab time's attendance sheet: "Sign-Up " and the time, with the characters a
// sheet name refuses replaced by "_" and cut to 31 characters; when a sheet of the workbook
// already has that name (letter case ignored) a number in brackets makes it distinct.
std::string SignUpSheetName(const std::string& time, const std::vector<std::string>& taken);

// The roster menu's "Make the courier/lab files". Ends on the main menu after a Cancel at the
// first question, on the course menu otherwise.
void cmdLabs(CourseContext& cx);

}  // namespace course
