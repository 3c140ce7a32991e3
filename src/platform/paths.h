// Folder and path helpers: every path the program builds goes through JoinPath, and the
// documents folder is found here.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Joins a folder and a name with "/". A folder that already ends in a separator ("/" or the
// backslash that folder values written on Windows end with) gets no second one; an empty folder
// yields the name unchanged.
std::string JoinPath(std::string_view folder, std::string_view name);

// The user's documents folder: XDG_DOCUMENTS_DIR from the user-dirs file of the XDG config folder,
// else $HOME/Documents. Never created here. Throws office::Error 76 when HOME is not set.
std::string DocumentsFolder();

// The program's data folder: the subfolder "Corvane" of the documents folder.
std::string DataFolder();

// The text of a fixed-size buffer up to its first NUL character (the whole text when it has none).
std::string TextBeforeNul(std::string_view buffer);

}  // namespace platform
