// Which label a row of a course workbook belongs to: the lab workbooks and the courier workbooks
// both file a row under the label its lab text equals, else the longest label the text contains.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace course {

// The index of the label the text equals, else of the longest label it contains (the first in
// settings order among equally long ones), letter case ignored; an empty label matches nothing.
// None when no label matches.
std::optional<std::size_t> MatchLabel(const std::vector<std::string>& labels,
                                      std::string_view text);

}  // namespace course
