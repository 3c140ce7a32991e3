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

// Lays a LibreOffice user profile into the folder (made when missing): its settings hold the
// registry items given (elements as registrymodifications.xcu holds them) and say that this
// version of LibreOffice has run on it before, so that soffice starts without the checks of a
// first start (a graphics self-test alone takes seconds at every start of a fresh profile).
// Throws office::Error(kFolderNotWritable) when the profile cannot be written.
void LayLibreOfficeProfile(const std::string& folder, std::string_view items = {});

// The bytes of the file converted to `extension` by LibreOffice; nullopt when soffice is not
// installed. Throws office::Error(error_number) naming the file when the conversion fails.
std::optional<std::string> ConvertThroughLibreOffice(const std::string& path,
                                                     std::string_view extension,
                                                     const ConversionSettings& settings,
                                                     long error_number);

}  // namespace office
