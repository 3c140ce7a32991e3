#include "office/common/legacy_conversion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"

extern char** environ;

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

// Runs the program with the arguments, without a shell, its output discarded. Returns the exit
// status, or -1 when it could not start or ran past the timeout (it is then killed).
int RunProgram(const std::vector<std::string>& args, int timeout_seconds) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
                                                     std::string_view extension,
                                                     const ConversionSettings& settings,
                                                     long error_number) {
  const std::string soffice = FindProgram(settings.soffice);
  if (soffice.empty()) return std::nullopt;
  TempFolder temp;
  if (temp.Path().empty())
    throw Error(error_number, "No temporary folder for converting " + path + ".");
  const std::string profile = temp.Path() + "/profile";
  const std::string out = temp.Path() + "/out";
  fs::create_directories(out);
  const std::string absolute = fs::absolute(path).string();
  const int status =
      RunProgram({soffice, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                  "--convert-to", std::string(extension), "--outdir", out, absolute},
                 settings.timeout_seconds);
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
