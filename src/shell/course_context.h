// What the course side uses of the program: its host and progress window, the course state, the
// folders, the course operation's spreadsheet instance and the desktop launcher.
#pragma once

#include "course/settings/course_context.h"
#include "shell/program.h"

namespace shell {

// The course context of this program; it refers to the program, which must outlive it.
course::CourseContext CourseContextOf(Program& program);

}  // namespace shell
