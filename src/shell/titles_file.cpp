#include "shell/titles_file.h"

#include "platform/error.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"

namespace shell {
namespace {

// The title of a TITLE line, or nullopt for any other line and for a TITLE line without "/\".
std::optional<std::string> TitleOf(const std::string& line) {
  if (!platform::LineBeginsWith(line, "TITLE")) return std::nullopt;
  if (line.find(platform::kSettingSeparator) == std::string::npos) return std::nullopt;
  return platform::SettingValue(line);
}

}  // namespace

std::vector<std::string> ReadTitles(const std::string& path) {
  std::vector<std::string> titles;
  for (const std::string& line : platform::ReadTextLines(path)) {
    if (auto title = TitleOf(line)) titles.push_back(std::move(*title));
  }
  return titles;
}

std::optional<TitleRecord> FindTitleRecord(const std::string& path, const std::string& title) {
  const std::vector<std::string> lines = platform::ReadTextLines(path);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (TitleOf(lines[i]) != title) continue;
    if (i + 3 >= lines.size()) {
      throw office::Error(office::err::kSubscriptOutOfRange,
                          "The record of " + title + " has fewer than three lines");
    }
    return TitleRecord{platform::SettingValue(lines[i + 1]), platform::SettingValue(lines[i + 2]),
                       platform::SettingValue(lines[i + 3])};
  }
  return std::nullopt;
}

}  // namespace shell
