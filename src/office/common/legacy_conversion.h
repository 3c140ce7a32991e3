// Converting a legacy binary office file (an OLE compound file) to its OOXML form through
// LibreOffice, run headless without a shell, with a private profile in a temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office {

// A file converted ahead of its opening: its converted bytes, and the size and time of change the
// file had when it was converted, so that a file changed since is converted anew.
struct ConvertedFile {
  std::string extension;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type changed;
  std::string bytes;
};

// The files converted ahead, by absolute path.
using ConvertedFiles = std::map<std::string, ConvertedFile>;

// How legacy files are converted: the LibreOffice program, how long it may take per file, and
// the files already converted ahead (ConvertAhead) by absolute path, shared by the copies of the
// settings.
struct ConversionSettings {
  std::string soffice = "soffice";  // a name searched on PATH, or a path
  int timeout_seconds = 180;
  std::shared_ptr<const ConvertedFiles> converted_ahead;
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

// The bytes of the file at path, read before as `bytes`, converted to `extension` by LibreOffice,
// or as converted ahead while the file is unchanged since; nullopt when soffice is not installed.
// What is converted is a copy of those bytes under the file's name in a temporary folder, so that
// the answer is theirs whatever the path holds by then. Throws office::Error(error_number) naming
// the file when the conversion fails.
std::optional<std::string> ConvertThroughLibreOffice(const std::string& path,
                                                     std::string_view bytes,
                                                     std::string_view extension,
                                                     const ConversionSettings& settings,
                                                     long error_number);

// Converts the files to `extension` ahead of their opening, all in one LibreOffice run (files whose
// names without extension are the same go in runs of their own, since each run writes its files
// under those names), and adds what was converted to settings.converted_ahead. A file the
// converter did not convert, or every file of a run that failed, is left out: opening it converts
// it on its own and reports what goes wrong. Nothing happens when soffice is not installed.
void ConvertAhead(const std::vector<std::string>& paths, std::string_view extension,
                  ConversionSettings& settings);

}  // namespace office
