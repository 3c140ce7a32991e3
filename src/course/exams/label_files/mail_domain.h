// The students' mail domain, a setting of the course tool kept in the data folder's
// "CourseToolSettings.txt" as the line "StudentMailDomain/\" followed by the domain. Other lines
// of that file are kept as they are.
#pragma once

#include <string>

namespace course {

inline constexpr const char* kCourseToolSettingsFile = "CourseToolSettings.txt";

// The stored domain; empty when the file or its line is missing.
std::string ReadStudentMailDomain(const std::string& data_folder);

// Stores the domain, replacing the line that held it (or adding one). Throws office::Error 76
// when the folder does not exist, 70 when the file cannot be written.
void WriteStudentMailDomain(const std::string& data_folder, const std::string& domain);

}  // namespace course
