#include "office/common/legacy_conversion.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/process.h"

namespace office {
namespace fs = std::filesystem;
namespace {

// A folder of our own under the temporary folder, removed when this goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "corvane-soffice-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool IsCompoundFile(std::string_view bytes) {
  return bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

std::string FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos)
    return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate)) return candidate;
  }
  return "";
}

std::string ConversionCommand(const std::string& path, std::string_view extension) {
  const std::string folder =
      fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
  return "soffice --headless --convert-to " + std::string(extension) + " --outdir \"" + folder +
         "\" \"" + path + "\"";
}

std::optional<std::string> ConvertThroughLibreOffice(const std::string& path,
                                                     std::string_view bytes,
                                                     std::string_view extension,
                                                     const ConversionSettings& settings,
                                                     long error_number) {
  const std::string soffice = FindProgram(settings.soffice);
  if (soffice.empty()) return std::nullopt;
  TempFolder temp;
  if (temp.Path().empty())
    throw Error(error_number, "No temporary folder for converting " + path + ".");
  const std::string profile = temp.Path() + "/profile";
  const std::string in = temp.Path() + "/in";
  const std::string out = temp.Path() + "/out";
  fs::create_directories(in);
  fs::create_directories(out);
  const std::string source = in + "/" + fs::path(path).filename().string();
  try {
    platform::WriteFileAtomically(source, bytes);
  } catch (const Error& e) {
    throw Error(error_number, "The file " + path + " cannot be converted: " + e.Description());
  }
  const std::optional<int> status = platform::RunProgram(
      {soffice, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
       "--convert-to", std::string(extension), "--outdir", out, source},
      std::chrono::seconds(settings.timeout_seconds));
  std::string converted;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(out, ec)) {
    if (entry.path().extension() == "." + std::string(extension)) converted = entry.path().string();
  }
  if (status != 0 || converted.empty()) {
    throw Error(error_number, "LibreOffice could not convert the file " + path +
                                  ". Convert it with: " + ConversionCommand(path, extension));
  }
  return platform::ReadWholeFile(converted);
}

}  // namespace office
