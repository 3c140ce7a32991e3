#include "office/common/legacy_conversion.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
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

// The size and time of change of a file, or nullopt when it cannot be read.
std::optional<std::pair<std::uintmax_t, fs::file_time_type>> Stamp(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  const fs::file_time_type changed = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return std::pair(size, changed);
}

// Runs the converter on files given by absolute path, writing each converted file into `out`
// under its name without extension; waits at most the settings' time per file. Returns the
// converter's exit status, nullopt when it did not end by itself.
std::optional<int> RunConverter(const std::string& soffice, const std::vector<std::string>& files,
                                std::string_view extension, const ConversionSettings& settings,
                                const std::string& temp, const std::string& out) {
  LayLibreOfficeProfile(temp + "/profile");
  std::vector<std::string> args = {
      soffice,        "-env:UserInstallation=file://" + temp + "/profile",
      "--headless",   "--norestore",
      "--convert-to", std::string(extension),
      "--outdir",     out};
  args.insert(args.end(), files.begin(), files.end());
  const auto timeout =
      std::chrono::seconds(settings.timeout_seconds) * static_cast<long>(files.size());
  return platform::RunProgram(args, timeout);
}

// The bytes the file was converted to ahead, while it is unchanged since.
std::optional<std::string> ConvertedAhead(const std::string& path, std::string_view extension,
                                          const ConversionSettings& settings) {
  if (!settings.converted_ahead) return std::nullopt;
  const auto found = settings.converted_ahead->find(platform::AbsolutePath(path));
  if (found == settings.converted_ahead->end()) return std::nullopt;
  const ConvertedFile& converted = found->second;
  if (converted.extension != extension) return std::nullopt;
  if (Stamp(path) != std::pair(converted.size, converted.changed)) return std::nullopt;
  return converted.bytes;
}

// The files by absolute path in runs of the converter: a run writes its files under their names
// without extension, which must differ within it.
std::vector<std::vector<std::string>> ConverterRuns(const std::vector<std::string>& paths) {
  std::vector<std::vector<std::string>> runs;
  for (const std::string& path : paths) {
    const std::string absolute = platform::AbsolutePath(path);
    const fs::path stem = fs::path(absolute).stem();
    const auto free = std::find_if(runs.begin(), runs.end(), [&](const auto& run) {
      return std::none_of(run.begin(), run.end(),
                          [&](const std::string& file) { return fs::path(file).stem() == stem; });
    });
    if (free == runs.end()) {
      runs.push_back({absolute});
    } else {
      free->push_back(absolute);
    }
  }
  return runs;
}

// Converts one run's files and adds each file converted, with the stamp it had before, to
// `converted`. A run that fails adds nothing.
void ConvertRun(const std::string& soffice, const std::vector<std::string>& run,
                std::string_view extension, const ConversionSettings& settings,
                ConvertedFiles& converted) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> stamps;
  for (const std::string& file : run) {
    if (const auto stamp = Stamp(file)) stamps.emplace(file, *stamp);
  }
  TempFolder temp;
  if (temp.Path().empty()) return;
  const std::string out = temp.Path() + "/out";
  fs::create_directories(out);
  if (RunConverter(soffice, run, extension, settings, temp.Path(), out) != 0) return;
  for (const auto& [file, stamp] : stamps) {
    const std::string written =
        out + "/" + fs::path(file).stem().string() + "." + std::string(extension);
    if (!fs::is_regular_file(written)) continue;
    converted[file] = ConvertedFile{.extension = std::string(extension),
                                    .size = stamp.first,
                                    .changed = stamp.second,
                                    .bytes = platform::ReadWholeFile(written)};
  }
}

}  // namespace

void LayLibreOfficeProfile(const std::string& folder, std::string_view items) {
  // LibreOffice compares the major and minor numbers of the version that last ran on a profile
  // with its own, and runs its first-start checks when its own are higher.
  constexpr std::string_view kRunBefore =
      R"(<item oor:path="/org.openoffice.Setup/Product">)"
      R"(<prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>999.0</value></prop></item>)";
  std::error_code ec;
  fs::create_directories(fs::path(folder) / "user", ec);
  platform::WriteFileAtomically(
      (fs::path(folder) / "user" / "registrymodifications.xcu").string(),
      std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") +
          R"(<oor:items xmlns:oor="http://openoffice.org/2001/registry")" +
          R"( xmlns:xs="http://www.w3.org/2001/XMLSchema")" +
          R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)" + std::string(kRunBefore) +
          std::string(items) + "</oor:items>\n");
}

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
  if (auto converted = ConvertedAhead(path, extension, settings)) return converted;
  const std::string soffice = FindProgram(settings.soffice);
  if (soffice.empty()) return std::nullopt;
  TempFolder temp;
  if (temp.Path().empty())
    throw Error(error_number, "No temporary folder for converting " + path + ".");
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
  const std::optional<int> status =
      RunConverter(soffice, {source}, extension, settings, temp.Path(), out);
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

void ConvertAhead(const std::vector<std::string>& paths, std::string_view extension,
                  ConversionSettings& settings) {
  const std::string soffice = FindProgram(settings.soffice);
  if (soffice.empty()) return;
  auto converted = std::make_shared<ConvertedFiles>();
  if (settings.converted_ahead) *converted = *settings.converted_ahead;
  try {
    for (const std::vector<std::string>& run : ConverterRuns(paths)) {
      ConvertRun(soffice, run, extension, settings, *converted);
    }
  } catch (const std::exception&) {
    // The file system failed us: the files not converted yet are converted on their opening.
  }
  settings.converted_ahead = std::move(converted);
}

}  // namespace office
