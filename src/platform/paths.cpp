#include "platform/paths.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/case_folding.h"
#include "platform/error.h"

namespace platform {
namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Reads XDG_DOCUMENTS_DIR="..." from user-dirs.dirs, expanding a leading $HOME as the file's own
// format allows. Returns "" when the file or the line is missing.
std::string XdgDocumentsDir(const std::string& home) {
  std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
  if (config.empty()) config = JoinPath(home, ".config");
  std::ifstream in(JoinPath(config, "user-dirs.dirs"));
  std::string found;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    found = value;
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string joined(folder);
  if (joined.back() != '/' && joined.back() != '\\') joined += '/';
  joined += name;
  return joined;
}

std::string NormalizeWindowsPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/' && out.size() > 1) continue;
    out += c;
  }
  return out;
}

std::string AbsolutePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return (ec ? fs::path(path) : p).lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return AbsolutePath(a) == AbsolutePath(b) || (std::filesystem::equivalent(a, b, ec) && !ec);
}

std::vector<std::string> FilesNamedIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path full(AbsolutePath(path));
  const fs::path steps = full.relative_path();
  if (steps.empty()) return {};
  std::vector<fs::path> reached = {full.root_path()};
  for (auto step = steps.begin(); step != steps.end() && !reached.empty(); ++step) {
    const bool last = std::next(step) == steps.end();
    const std::string name = step->string();
    std::vector<fs::path> next;
    for (const fs::path& folder : reached) {
      std::error_code ec;
      for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!EqualsNoCase(it->path().filename().string(), name)) continue;
        std::error_code kind;
        if (last ? it->is_regular_file(kind) : it->is_directory(kind)) next.push_back(it->path());
      }
    }
    reached = std::move(next);
  }
  std::vector<std::string> out;
  for (const fs::path& p : reached) out.push_back(p.string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string DocumentsFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (home.empty())
    throw office::Error(office::err::kPathNotFound, "Path not found: HOME is not set");
  std::string xdg = XdgDocumentsDir(home);
  // A documents folder configured as the home folder itself means "none": use the usual one.
  if (xdg.empty() || xdg == home) return JoinPath(home, "Documents");
  return xdg;
}

std::string DataFolder() {
  return JoinPath(DocumentsFolder(), "Corvane");
}

std::string TextBeforeNul(std::string_view buffer) {
  return std::string(buffer.substr(0, buffer.find('\0')));
}

std::string MakeTempFolder(std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string pattern = (temp / (std::string(prefix) + "XXXXXX")).string();
  if (ec || !mkdtemp(pattern.data())) {
    throw office::Error(office::err::kPermissionDenied,
                        "Cannot make a temporary folder in " + temp.string());
  }
  return pattern;
}

}  // namespace platform
