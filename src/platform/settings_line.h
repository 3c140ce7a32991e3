// Settings lines of the form key "/\" value, as the titles file, the last-title file and the
// testbank settings file hold them. A line belongs to a key when it begins with the key's exact
// letters (case counts); its value runs from after the first "/\" to the next "/\" or the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kSettingSeparator = "/\\";

// True when the line begins with exactly these letters.
bool LineBeginsWith(std::string_view line, std::string_view key);

// The second piece of a text split at a separator: the text between its first and second
// occurrence, or to the end when there is no second one. Throws office::Error 9 (subscript out of
// range) when the text holds no separator, as indexing the split text would.
std::string SecondPiece(std::string_view text, std::string_view separator);

// The value of a settings line: its second piece at "/\". Throws like SecondPiece.
std::string SettingValue(std::string_view line);

// The value of the last line that begins with the key, or nullopt when no line does.
// Throws like SettingValue for a matching line without "/\".
std::optional<std::string> LastSettingValue(const std::vector<std::string>& lines,
                                            std::string_view key);

// A settings line: key, "/\", value.
std::string SettingLine(std::string_view key, std::string_view value);

}  // namespace platform
