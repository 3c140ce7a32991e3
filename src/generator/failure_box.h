// The box a step of a document request shows when it fails.
#pragma once

#include <string>

#include "ui/host.h"

namespace generator {

// What the teacher is told when a step runs out of memory (error 5287).
std::string OutOfMemoryText();

// The failure under the component's warning title, critical with OK only: the out-of-memory text
// for error 5287, else the error's number and description.
void ShowFailure(ui::Host& host, long number, const std::string& description,
                 const std::string& component);

}  // namespace generator
