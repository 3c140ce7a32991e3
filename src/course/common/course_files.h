// The course's own files in the grades folder, which no page a run makes may take the name of:
// the roster, the Exam Analyzers, the lab, extra-credit and courier workbooks of every label, the
// course settings, the list of analyzers and the course log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "course/settings/course_state.h"

namespace course {

// What a run asks of a file name it is about to write in the grades folder.
struct PageNameCheck {
  // The workbooks the run reads (the grader's workbook), which it may not write over either.
  std::vector<std::string> read = {};
  // Whether a name the standings run gives its workbook by default ("standings" and eight digits)
  // counts as a course file: it does for every run but the standings itself.
  bool standings_too = true;
};

// Why the page name `page` cannot be used, when one of `files` (the page's files, each the page
// name and an extension) is a course file, letter case ignored: the message names the page name
// and the file; nullopt when none is.
std::optional<std::string> CourseFileFault(const CourseState& st, const std::string& page,
                                           const std::vector<std::string>& files,
                                           const PageNameCheck& check = {});

}  // namespace course
