// Whole-file reading and the save that writes a new file and renames it into place, so that a
// failed save leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The bytes of a file. Throws office::Error(kPermissionDenied) when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Writes the bytes to a new file next to the target and renames it into place. Throws
// office::Error(kFolderNotWritable, 5156) when that fails; the old file is then untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
