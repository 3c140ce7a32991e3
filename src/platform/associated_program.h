// Opening a file with the program the desktop associates with it.
#pragma once

#include <chrono>
#include <string>

namespace platform {

// How long the launcher is given to report that it cannot open a file. xdg-open needs a few
// seconds to try every way it knows on a loaded machine; on a desktop it returns at once.
inline constexpr std::chrono::milliseconds kLauncherGrace{10000};

// Starts the launcher (xdg-open unless a test names another) with the path as its one argument,
// without a shell, and waits up to `grace` for it. Returns false when the launcher could not be
// started or ended by then with a failure status (no program is associated with the file, or it
// could not be started). A launcher still running then (one that waits for the program it
// started, as xdg-open does on a desktop it does not know) counts as success; its exit is
// collected in the background.
bool OpenWithAssociatedProgram(const std::string& path, const std::string& launcher = "xdg-open",
                               std::chrono::milliseconds grace = kLauncherGrace);

}  // namespace platform
