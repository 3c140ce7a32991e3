// Which label a row of a course workbook belongs to: the lab workbooks and the courier workbooks
// both file a row under the first label, in the order of the course settings, that its lab text
// contains.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace course {

// The index of the first label that the text contains, letter case ignored; an empty label
// matches any text that is not empty. None when no label matches.
std::optional<std::size_t> MatchLabel(const std::vector<std::string>& labels,
                                      std::string_view text);

}  // namespace course
