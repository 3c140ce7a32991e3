// Opening files for the user with the desktop's programs, and telling the user where the files
// lie that no program could open, so that they can be opened by hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/host.h"

namespace ui {

// Opens a file for the user; false when that could not be done.
using FileOpener = std::function<bool(const std::string& path)>;

// Opens each file with the opener (an unset opener opens none). The files it could not open are
// named in one box, each under the folder it lies in. Returns whether every file was opened.
bool OpenForUser(Host& host, const FileOpener& open, const std::vector<std::string>& paths);

}  // namespace ui
