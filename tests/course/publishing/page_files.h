// What the tests of the pages read back: every text a workbook shows, and a page's source.
#pragma once

#include <string>
#include <vector>

#include "office/excel/object_model/workbook.h"

namespace course::testing {

// The text every used cell of every sheet shows, with its formula where it has one.
std::vector<std::string> ShownTexts(const office::excel::Workbook& book);

// The texts of `secrets` that occur in any of `texts`.
std::vector<std::string> Leaked(const std::vector<std::string>& texts,
                                const std::vector<std::string>& secrets);

}  // namespace course::testing
