// The fields of a course settings file. The file is read field by field, not line by line: a
// field ends at a comma or at the end of its line, so a value holding a comma is cut there and
// the rest of its line is read as a field of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace course {

// The fields of one line, in order. A field that begins with a double quote runs to the next
// double quote on its line (to the line's end when there is none), without the quotes, and what
// follows that quote up to the next comma is dropped. A blank line gives one empty field, and so
// does a comma at the end of a line.
std::vector<std::string> LineFields(std::string_view line);

}  // namespace course
