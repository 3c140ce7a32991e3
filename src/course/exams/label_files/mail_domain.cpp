/*
 * Reads and writes the students' mail domain as one keyed line of the settings file in the data
 * folder. Reading takes the text after the first line that starts with the key. Writing rewrites
 * that first such line, or appends one, and keeps every other line in place.
 */
#include "course/exams/label_files/mail_domain.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace course {
namespace {

constexpr std::string_view kKey = "StudentMailDomain/\\";

std::string SettingsPath(const std::string& data_folder) {
  return platform::JoinPath(data_folder, kCourseToolSettingsFile);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::error_code ec;
  // A missing file reads as no lines, so writing then creates it holding the domain line alone.
  if (!std::filesystem::exists(path, ec)) return {};
  return platform::ReadTextLines(path);
}

}  // namespace

std::string ReadStudentMailDomain(const std::string& data_folder) {
  std::vector<std::string> lines;
  try {
    lines = ReadLines(SettingsPath(data_folder));
  } catch (const office::Error&) {
    return {};  // an unreadable file holds no domain
  }
  for (const std::string& line : lines) {
    // Only the first line with the key counts, and the key itself is cut from the result.
    if (line.starts_with(kKey)) return line.substr(kKey.size());
  }
  return {};
}

void WriteStudentMailDomain(const std::string& data_folder, const std::string& domain) {
  const std::string path = SettingsPath(data_folder);
  std::vector<std::string> lines = ReadLines(path);
  const std::string entry = std::string(kKey) + domain;
  bool replaced = false;
  for (std::string& line : lines) {
    if (line.starts_with(kKey)) {
      line = entry;
      replaced = true;
      break;
    }
  }
  // The new line goes last, after every existing line.
  if (!replaced) lines.push_back(entry);
  platform::WriteTextLines(path, lines);
}

}  // namespace course
