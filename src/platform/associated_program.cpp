#include "platform/associated_program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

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

// The file a program name starts: the name itself when it holds a "/", else the first
// executable of that name in a folder of PATH; links followed. Nullopt when there is none.
std::optional<std::filesystem::path> ProgramFile(const std::string& program) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> candidates;
  if (program.find('/') != std::string::npos) {
    candidates.emplace_back(program);
  } else if (const char* path = std::getenv("PATH")) {
    const std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      const std::string folder = folders.substr(start, end - start);
      candidates.push_back(fs::path(folder.empty() ? "." : folder) / program);
      start = end + 1;
    }
  }
  for (const fs::path& candidate : candidates) {
    if (access(candidate.c_str(), X_OK) != 0) continue;
    const fs::path file = fs::canonical(candidate, ec);
    if (!ec && fs::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

}  // namespace

bool IsWindowlessOfficeSuite(const std::string& program) {
  namespace fs = std::filesystem;
  const std::optional<fs::path> file = ProgramFile(program);
  if (!file) return false;
  const fs::path folder = file->parent_path();
  std::error_code ec;
  if (!fs::exists(folder / "soffice.bin", ec)) return false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with("libvclplug_")) return false;
  }
  return !ec;
}

FileOpening OpenWithAssociatedProgram(const std::string& path, const std::string& launcher,
                                      std::chrono::milliseconds grace) {
  switch (StartProgramWatched({launcher, path}, grace)) {
    case StartOutcome::kStillRunning:
      return FileOpening::kShowing;
    case StartOutcome::kSucceeded:
      return FileOpening::kHandedOver;
    default:
      return FileOpening::kNotTaken;
  }
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

FileOpening StartFileProgram(const std::string& program, const std::string& path) {
  if (!HasDisplay() || IsWindowlessOfficeSuite(program)) return FileOpening::kNotTaken;
  return OpenWithAssociatedProgram(path, program);
}

FileOpening OpenWithDesktop(const std::string& path, const FileProgramStart& start) {
  const FileOpening desktop = start("xdg-open", path);
  if (desktop.Taken() || !IsOfficeFile(path)) return desktop;
  return start("soffice", path);
}

}  // namespace platform
