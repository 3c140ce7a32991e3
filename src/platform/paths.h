// Folder and path helpers: every path the program builds goes through JoinPath, paths written the
// Windows way are made local here, and the documents folder is found here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Joins a folder and a name with "/". A folder that already ends in a separator ("/" or the
// backslash that folder values written on Windows end with) gets no second one; an empty folder
// yields the name unchanged.
std::string JoinPath(std::string_view folder, std::string_view name);

// A path written the Windows way (as a field code names a file) as a local path: every backslash
// becomes "/" and a run of separators one, except that a leading pair (as in \\server\share)
// stays two. So C:\\Bank\\FIN.xls, with its backslashes doubled as field codes write them, is
// C:/Bank/FIN.xls.
std::string NormalizeWindowsPath(std::string_view path);

// The path made absolute against the current folder and lexically normal ("." and ".." steps
// resolved, doubled separators made one); when the current folder cannot be found, the path as
// given made lexically normal. Never throws for a path that does not exist.
std::string AbsolutePath(const std::string& path);

// Whether two paths name one file: the same path once made absolute, or one existing file reached
// by two names (a symbolic link, a hard link). Never throws.
bool SameFile(const std::string& a, const std::string& b);

// The existing files (not folders) whose absolute path is path's when letter case is ignored,
// matched folder by folder from the root as a case-blind file system would, sorted; path's own
// file is among them when it exists. Folders that cannot be read are passed over; never throws.
std::vector<std::string> FilesNamedIgnoringCase(const std::string& path);

// The user's documents folder: XDG_DOCUMENTS_DIR from the user-dirs file of the XDG config folder,
// else $HOME/Documents. Never created here. Throws office::Error 76 when HOME is not set.
std::string DocumentsFolder();

// The program's data folder: the subfolder "Corvane" of the documents folder.
std::string DataFolder();

// A new, empty folder under the system's temporary folder, named `prefix` and six characters that
// make it unique; it stays until someone removes it. Throws office::Error 70 when it cannot be
// made.
std::string MakeTempFolder(std::string_view prefix);

// The text of a fixed-size buffer up to its first NUL character (the whole text when it has none).
std::string TextBeforeNul(std::string_view buffer);

}  // namespace platform
