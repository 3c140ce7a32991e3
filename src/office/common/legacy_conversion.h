// Converting a legacy binary office file (an OLE compound file) to its OOXML form through
// LibreOffice, run headless without a shell, with a private profile in a temporary folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace office {

// How legacy files are converted: the LibreOffice program and how long it may take.
struct ConversionSettings {
  std::string soffice = "soffice";  // a name searched on PATH, or a path
  int timeout_seconds = 180;
};

// Whether bytes begin as an OLE compound file does.
bool IsCompoundFile(std::string_view bytes);

// The program found on PATH (or the path itself when it names an executable), or "".
std::string FindProgram(const std::string& program);

// The command line that converts a file next to itself into `extension` ("docx", "xlsx"), for
// messages that tell the user how to convert by hand.
std::string ConversionCommand(const std::string& path, std::string_view extension);

// The bytes of the file at path, read before as `bytes`, converted to `extension` by LibreOffice;
// nullopt when soffice is not installed. What is converted is a copy of those bytes under the
// file's name in a temporary folder, so that the answer is theirs whatever the path holds by then.
// Throws office::Error(error_number) naming the file when the conversion fails.
std::optional<std::string> ConvertThroughLibreOffice(const std::string& path,
                                                     std::string_view bytes,
                                                     std::string_view extension,
                                                     const ConversionSettings& settings,
                                                     long error_number);

}  // namespace office
