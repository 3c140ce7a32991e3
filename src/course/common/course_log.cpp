/*
 * Formats moments in local time for course texts and default file names, and appends to the grades
 * folder's course log. Each CourseLog call builds one line and hands it to Line, which appends
 * that line alone.
 */
#include "course/common/course_log.h"

#include <cstdio>

#include "office/common/vb_date.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace course {

std::string ShortDate(std::time_t when) {
  std::tm local{};
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900: 7 March 2011 gives tm_mon
  // 2 and tm_year 111, so "3/7/2011".
  localtime_r(&when, &local);
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
         std::to_string(local.tm_year + 1900);
}

std::string LongTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Hours 0 and 12 both show as 12: 00:05:09 gives "12:05:09 AM" and 13:05:09 gives "1:05:09 PM".
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour, local.tm_min, local.tm_sec,
                local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

std::string DateStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

double DateSerial(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  const double day =
      office::vb::DateFromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).serial;
  // The seconds since local midnight over 86400 give the day's fraction: 18:00:00 adds 64800 /
  // 86400 = 0.75 to the day's serial.
  return day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

std::string CourseLog::LogPath(const std::string& grades_folder) {
  return platform::JoinPath(grades_folder, kCourseLogFile);
}

void CourseLog::Title(const std::string& title) const {
  Line(ShortDate(now_) + title);
}

void CourseLog::Exception(const std::string& text) const {
  Line(std::string(10, ' ') + text);
}

void CourseLog::Line(const std::string& text) const {
  platform::AppendTextLines(path_, {text});
}

}  // namespace course
