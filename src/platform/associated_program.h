// Opening a file with the program the desktop associates with it.
#pragma once

#include <string>

namespace platform {

// Starts the launcher (xdg-open unless a test names another) with the path as its one argument,
// without a shell, and does not wait for it. The launcher's exit is collected in the background.
// Returns false when the launcher could not be started.
bool OpenWithAssociatedProgram(const std::string& path, const std::string& launcher = "xdg-open");

}  // namespace platform
