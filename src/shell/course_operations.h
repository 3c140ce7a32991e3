// Connects the course windows' buttons to the course operations that the program carries.
#pragma once

#include "shell/program.h"

namespace shell {

// Fills the program's course operations; the program must outlive its course windows.
void ConnectCourseOperations(Program& program);

}  // namespace shell
