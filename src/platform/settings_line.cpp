#include "platform/settings_line.h"

#include "platform/error.h"

namespace platform {

bool LineBeginsWith(std::string_view line, std::string_view key) {
  return line.substr(0, key.size()) == key;
}

std::string SecondPiece(std::string_view text, std::string_view separator) {
  const auto first = text.find(separator);
  if (first == std::string_view::npos) {
    throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  }
  std::string_view rest = text.substr(first + separator.size());
  return std::string(rest.substr(0, rest.find(separator)));
}

std::string SettingValue(std::string_view line) {
  return SecondPiece(line, kSettingSeparator);
}

std::optional<std::string> LastSettingValue(const std::vector<std::string>& lines,
                                            std::string_view key) {
  std::optional<std::string> value;
  for (const auto& line : lines) {
    if (LineBeginsWith(line, key)) value = SettingValue(line);
  }
  return value;
}

std::string SettingLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += kSettingSeparator;
  line += value;
  return line;
}

}  // namespace platform
