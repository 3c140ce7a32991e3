#include "platform/associated_program.h"

#include <cstdlib>
#include <filesystem>

#include "platform/case_folding.h"
#include "platform/process.h"

namespace platform {
namespace {

// Whether the office suite opens the file: the workbooks and documents the program writes and
// reads, whose content (OOXML under an .xls or .doc name) the desktop may not recognise.
bool IsOfficeFile(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  for (const char* office : {".xls", ".xlsx", ".xlsm", ".csv", ".doc", ".docx", ".rtf"}) {
    if (EqualsNoCaseAscii(extension, office)) return true;
  }
  return false;
}

}  // namespace

bool OpenWithAssociatedProgram(const std::string& path, const std::string& launcher,
                               std::chrono::milliseconds grace) {
  const StartOutcome outcome = StartProgramWatched({launcher, path}, grace);
  return outcome == StartOutcome::kSucceeded || outcome == StartOutcome::kStillRunning;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool StartFileProgram(const std::string& program, const std::string& path) {
  return HasDisplay() && OpenWithAssociatedProgram(path, program);
}

bool OpenWithDesktop(const std::string& path, const FileProgramStart& start) {
  if (start("xdg-open", path)) return true;
  return IsOfficeFile(path) && start("soffice", path);
}

}  // namespace platform
