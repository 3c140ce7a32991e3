// Opening files for the user with the desktop's programs, and telling the user where the files
// lie that no program could open, so that they can be opened by hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/associated_program.h"
#include "ui/host.h"

namespace ui {

// Opens a file for the user and says what became of it (a bool converts: true as shown).
using FileOpener = std::function<platform::FileOpening(const std::string& path)>;

// Opens each file with the opener (an unset opener opens none). The files it could not open, and
// those handed to the desktop without a sign that a window shows them, are named in one box, each
// under the folder it lies in. Returns whether every file was taken.
bool OpenForUser(Host& host, const FileOpener& open, const std::vector<std::string>& paths);

}  // namespace ui
