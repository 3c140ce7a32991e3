/*
 * Keeps the table that pairs each template's file name with the builder that writes it, and lays
 * the templates into a folder by walking that table in order. CourseTemplates hands the table out
 * as a span, and LayCourseTemplates builds only the files missing from the folder.
 */
#include "course_templates.h"

#include <filesystem>

#include "course_template_analyzer.h"
#include "course_template_header.h"
#include "platform/paths.h"

namespace tools {

namespace {

// A template joins the course tool by one row here.
constexpr CourseTemplate kCourseTemplates[] = {
    {"master_roster.xls", BuildRosterTemplate},
    {"master_lab.xls", BuildLabTemplate},
    {"master_courier.xls", BuildCourierTemplate},
    {"master_courier_summer.xls", BuildSummerCourierTemplate},
    {"master_AfterEverything.xls", BuildStandingsTemplate},
    {"master_header.doc", BuildHeaderTemplate},
    {"master_analyzer.xls", BuildAnalyzerTemplate},
    {"master_analyzer6.xls", BuildAnalyzer6Template},
};

}  // namespace

std::span<const CourseTemplate> CourseTemplates() {
  return kCourseTemplates;
}

void LayCourseTemplates(const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& entry : CourseTemplates()) {
    const std::string path = platform::JoinPath(folder, entry.file_name);
    // A file already present is left as it is, so a template edited in place survives a later run.
    if (std::filesystem::exists(path)) continue;
    entry.build(path);
  }
}

}  // namespace tools
