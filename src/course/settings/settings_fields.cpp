/*
 * Splits one settings line at commas into fields; a quoted field is read up to its closing quote.
 */
#include "course/settings/settings_fields.h"

namespace course {

std::vector<std::string> LineFields(std::string_view line) {
  constexpr auto npos = std::string_view::npos;
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma;
    if (start < line.size() && line[start] == '"') {
      const std::size_t quote = line.find('"', start + 1);
      fields.emplace_back(line.substr(start + 1, quote == npos ? npos : quote - start - 1));
      // After a quoted field, text up to the next comma is skipped; for example "a"b,c gives a and
      // c.
      comma = quote == npos ? npos : line.find(',', quote + 1);
    } else {
      comma = line.find(',', start);
      fields.emplace_back(line.substr(start, comma == npos ? npos : comma - start));
    }
    if (comma == npos) return fields;
    start = comma + 1;
  }
}

}  // namespace course
