// LibreOffice for the tests that check what it makes of the files the engines write.
#pragma once

#include <string>
#include <string_view>

namespace corvane::testing {

// True when soffice is on the PATH.
bool HaveLibreOffice();

// The start of a command that runs soffice headless on a user profile of its own, laid in the
// folder with the registry items given; the test appends what soffice is to do.
std::string Soffice(const std::string& profile_folder, std::string_view items = {});

// The first sheet of a workbook file as LibreOffice shows it after calculating every formula,
// as CSV text; the conversion works in `folder` (a profile and an output folder of its own).
// Empty when LibreOffice made no file.
std::string RecalculatedCsv(const std::string& folder, const std::string& file);

}  // namespace corvane::testing
