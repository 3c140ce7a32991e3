// What the tests of the pages read back: every text a workbook shows, and a page's source; and
// what a run has written aside while it goes, looked at each time its progress window is drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "office/excel/object_model/workbook.h"

namespace course::testing {

// The text every used cell of every sheet shows, with its formula where it has one.
std::vector<std::string> ShownTexts(const office::excel::Workbook& book);

// The texts of `secrets` that occur in any of `texts`.
std::vector<std::string> Leaked(const std::vector<std::string>& texts,
                                const std::vector<std::string>& secrets);

// Runs `run` in `cx` with a progress window of its own that, at every step the run shows, fails
// the test for each text of `secrets` that a file the run keeps aside in `grades` (its hidden
// staging folders) holds, in its bytes or among the texts it shows opened as a workbook. Returns
// the steps shown, in order.
std::vector<std::string> StepsWithoutStagedSecrets(CourseContext cx, const std::string& grades,
                                                   const std::vector<std::string>& secrets,
                                                   const std::function<void(CourseContext&)>& run);

}  // namespace course::testing
