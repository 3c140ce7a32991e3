// The course tool's templates: the workbooks (and documents) every course file starts from,
// written through the office layer into the data folder's subfolder "Rostellan".
#pragma once

#include <span>
#include <string>

namespace tools {

// One template: its file name in the template folder and the function that writes it to a path.
struct CourseTemplate {
  const char* file_name;
  void (*build)(const std::string& path);
};

// Every template the course tool opens, in the order they are laid.
std::span<const CourseTemplate> CourseTemplates();

// Writes into folder (made when missing) each template that is not there yet; a file already
// there is never written. Throws office::Error from the builders and std::filesystem errors.
void LayCourseTemplates(const std::string& folder);

// The builders. Each writes a new workbook to path.
void BuildRosterTemplate(const std::string& path);         // "master_roster.xls"
void BuildLabTemplate(const std::string& path);            // "master_lab.xls"
void BuildCourierTemplate(const std::string& path);        // "master_courier.xls"
void BuildSummerCourierTemplate(const std::string& path);  // "master_courier_summer.xls"
void BuildStandingsTemplate(const std::string& path);      // "master_AfterEverything.xls"

}  // namespace tools
