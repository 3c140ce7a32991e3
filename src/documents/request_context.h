// What the steps of a document request use of the program: its host and shared windows, wdApp as
// Word's global object, the watched spreadsheet applications it starts, the teacher copies shown
// in place of a visible instance, the data folder and the question-set mode.
#pragma once

#include "generator/request_context.h"
#include "shell/program.h"

namespace documents {

// The context of a request made in this program; it refers to the program, which must outlive it.
generator::RequestContext RequestContextOf(shell::Program& program);

}  // namespace documents
