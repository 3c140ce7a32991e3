#include "course/common/course_files.h"

#include <algorithm>
#include <cctype>

#include "course/common/course_log.h"
#include "course/common/exam_analyzer.h"
#include "course/settings/load_course_settings.h"
#include "platform/case_folding.h"

namespace course {
namespace {

constexpr const char* kExamNumbers[] = {"1", "2", "3", "4"};

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         platform::EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

// The default name of a standings workbook: "standings", eight digits and ".xls".
bool IsStandingsWorkbook(const std::string& file) {
  constexpr std::size_t kStem = 9;
  constexpr std::size_t kDigits = 8;
  if (file.size() != kStem + kDigits + 4 ||
      !platform::EqualsNoCase(file.substr(0, kStem), "standings") ||
      !EndsWithNoCase(file, ".xls")) {
    return false;
  }
  return std::all_of(file.begin() + kStem, file.begin() + kStem + kDigits,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> NamedCourseFiles(const CourseState& st) {
  std::vector<std::string> files = {st.sRoster, kCourseSettingsFile, kExamAnalyzersFile,
                                    kCourseLogFile};
  const std::string term = "_" + st.sTerm + ".xls";
  for (const char* n : kExamNumbers) files.push_back(std::string("exam") + n + term);
  for (const std::string& label : st.sLabels) {
    files.push_back("lab_" + label + term);
    for (const char* n : kExamNumbers) {
      files.push_back(std::string("exam") + n + "_" + label + term);      // courier workbooks
      files.push_back(std::string("exam") + n + n + "_" + label + term);  // extra credit
    }
  }
  return files;
}

bool IsCourseFile(const CourseState& st, const std::string& file, const PageNameCheck& check) {
  if (EndsWithNoCase(file, "Analysis.xls")) return true;  // a library exam's analyzer
  if (check.standings_too && IsStandingsWorkbook(file)) return true;
  const auto same = [&](const std::string& name) { return platform::EqualsNoCase(name, file); };
  const std::vector<std::string> named = NamedCourseFiles(st);
  return std::any_of(named.begin(), named.end(), same) ||
         std::any_of(check.read.begin(), check.read.end(), same);
}

}  // namespace

std::optional<std::string> CourseFileFault(const CourseState& st, const std::string& page,
                                           const std::vector<std::string>& files,
                                           const PageNameCheck& check) {
  for (const std::string& file : files) {
    if (!IsCourseFile(st, file, check)) continue;
    return "The page name \"" + page + "\" would write over " + file +
           ", a file of the course in the grades folder. Type another name.";
  }
  return std::nullopt;
}

}  // namespace course
