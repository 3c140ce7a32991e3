#include "office/word/file_format.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "office/common/error.h"
#include "office/word/docx_reader.h"
#include "office/word/errors.h"

extern char** environ;

namespace office::word {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxFileSize = std::size_t{512} << 20;

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The named program on PATH (or the path itself when it names one), or "".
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

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw Error(office::err::kPermissionDenied,
                "Permission denied: the file " + path + " cannot be read.");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Converts a legacy Word file to .docx bytes through LibreOffice.
std::string ConvertLegacy(const std::string& path, const ConversionSettings& settings) {
  const std::string soffice = FindProgram(settings.soffice);
  if (soffice.empty()) {
    throw Error(err::kFileCorrupt,
                "The file " + path +
                    " is a Word 97-2003 document (binary .doc format), which opens only "
                    "after conversion, and LibreOffice is not installed. Convert it with: " +
                    ConversionCommand(path));
  }
  TempFolder temp;
  if (temp.Path().empty())
    throw Error(err::kFileCorrupt, "No temporary folder for converting " + path + ".");
  const std::string profile = temp.Path() + "/profile";
  const std::string out = temp.Path() + "/out";
  fs::create_directories(out);
  const std::string absolute = fs::absolute(path).string();
  const int status = RunProgram({soffice, "-env:UserInstallation=file://" + profile, "--headless",
                                 "--norestore", "--convert-to", "docx", "--outdir", out, absolute},
                                settings.timeout_seconds);
  std::string converted;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(out, ec)) {
    if (entry.path().extension() == ".docx") converted = entry.path().string();
  }
  if (status != 0 || converted.empty()) {
    throw Error(err::kFileCorrupt,
                "LibreOffice could not convert the file " + path +
                    " from the Word 97-2003 format. Convert it with: " + ConversionCommand(path));
  }
  return ReadWholeFile(converted);
}

}  // namespace

FileFormat DetectFileFormat(std::string_view bytes) {
  if (StartsWith(bytes, "PK\x03\x04") || StartsWith(bytes, "PK\x05\x06")) return FileFormat::kOoxml;
  if (StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    static constexpr char kWordStream[] = "W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0";
    const std::string_view name(kWordStream, sizeof kWordStream - 1);
    return bytes.find(name) != std::string_view::npos ? FileFormat::kLegacyWord
                                                      : FileFormat::kOtherCompound;
  }
  std::string_view head = bytes.substr(0, 512);
  if (StartsWith(head, "\xEF\xBB\xBF")) head.remove_prefix(3);
  if (StartsWith(head, "{\\rtf")) return FileFormat::kRtf;
  const std::string lower = Lower(head);
  const auto first = lower.find_first_not_of(" \t\r\n");
  if (first != std::string::npos &&
      (lower.compare(first, 5, "<html") == 0 || lower.compare(first, 9, "<!doctype") == 0)) {
    return FileFormat::kHtml;
  }
  for (unsigned char c : head) {
    if (c < 0x09 || (c > 0x0D && c < 0x20)) return FileFormat::kUnknown;
  }
  return FileFormat::kText;
}

std::string DescribeFileFormat(FileFormat format) {
  switch (format) {
    case FileFormat::kOoxml:
      return "a Word document (OOXML)";
    case FileFormat::kLegacyWord:
      return "a Word 97-2003 document";
    case FileFormat::kOtherCompound:
      return "an OLE compound file that holds no Word document (an Excel workbook or an encrypted "
             "document)";
    case FileFormat::kRtf:
      return "a Rich Text Format (RTF) file";
    case FileFormat::kHtml:
      return "a web page (HTML)";
    case FileFormat::kText:
      return "a plain text file";
    case FileFormat::kUnknown:
      return "in no format this program reads";
  }
  return "";
}

std::string ConversionCommand(const std::string& path) {
  const std::string folder =
      fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
  return "soffice --headless --convert-to docx --outdir \"" + folder + "\" \"" + path + "\"";
}

DocumentModel LoadDocumentFile(const std::string& path, const ConversionSettings& settings) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    throw Error(
        office::err::kDocumentNotFound,
        "Sorry, we couldn't find your file. Was it moved, renamed, or deleted?\n(" + path + ")");
  }
  if (fs::file_size(path, ec) > kMaxFileSize) {
    throw Error(err::kFileCorrupt,
                "The file " + path + " is too large to be a document this program opens.");
  }
  std::string bytes = ReadWholeFile(path);
  const FileFormat format = DetectFileFormat(bytes);
  if (format == FileFormat::kLegacyWord) bytes = ConvertLegacy(path, settings);
  if (format == FileFormat::kOoxml || format == FileFormat::kLegacyWord) {
    try {
      return ReadDocx(bytes);
    } catch (const Error& e) {
      throw Error(e.Number(), "The file " + path +
                                  " is damaged and cannot be opened: " + e.Description() + ".");
    }
  }
  throw Error(err::kFileCorrupt, "The file " + path +
                                     " cannot be opened as a Word document: it is " +
                                     DescribeFileFormat(format) + ".");
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string temp =
      (folder / (".~" + target.filename().string() + "." + std::to_string(getpid()) + "." +
                 std::to_string(counter++) + ".tmp"))
          .string();
  auto fail = [&](const std::string& why) {
    unlink(temp.c_str());
    throw Error(office::err::kFolderNotWritable,
                "The file " + path + " cannot be saved: " + why + " (" + folder.string() + ").");
  };
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int e = errno;
    throw Error(office::err::kFolderNotWritable, "The file " + path +
                                                     " cannot be saved: " + std::strerror(e) +
                                                     " (" + folder.string() + ").");
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      close(fd);
      fail(std::strerror(e));
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) fail(std::strerror(errno));
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail(std::strerror(errno));
}

}  // namespace office::word
