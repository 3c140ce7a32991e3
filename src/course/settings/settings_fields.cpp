#include "course/settings/settings_fields.h"

#include <string_view>

namespace course {

std::vector<std::string> SplitFields(const std::vector<std::string>& lines) {
  constexpr auto npos = std::string_view::npos;
  std::vector<std::string> fields;
  for (const std::string& text : lines) {
    const std::string_view line = text;
    std::size_t start = 0;
    for (;;) {
      std::size_t comma;
      if (start < line.size() && line[start] == '"') {
        const std::size_t quote = line.find('"', start + 1);
        fields.emplace_back(line.substr(start + 1, quote == npos ? npos : quote - start - 1));
        comma = quote == npos ? npos : line.find(',', quote + 1);
      } else {
        comma = line.find(',', start);
        fields.emplace_back(line.substr(start, comma == npos ? npos : comma - start));
      }
      if (comma == npos) break;
      start = comma + 1;
    }
  }
  return fields;
}

}  // namespace course
