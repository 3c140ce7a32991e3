// The course log: "Report.txt" in the grades folder, to which each course operation appends a
// block: a title line (the date, then the operation's title, which begins with a blank), lines of
// exceptions and, by operation, a closing line. Each append opens, writes and closes the file, so
// nothing holds it between lines.
#pragma once

#include <ctime>
#include <string>

namespace course {

inline constexpr const char* kCourseLogFile = "Report.txt";

// The date in the short form m/d/yyyy ("3/7/2011"), in local time: the one form of every course
// text that shows a date.
std::string ShortDate(std::time_t when);
// The time in the long form h:mm:ss AM/PM ("7:05:09 PM"), in local time: the one form of every
// course text that shows a time.
std::string LongTime(std::time_t when);
// The date as yyyymmdd ("20210105"), in local time: the stamp of default file names.
std::string DateStamp(std::time_t when);
// The moment as a spreadsheet date serial (days since 12/30/1899, the time as the fraction), in
// local time: what a date cell holds for it.
double DateSerial(std::time_t when);

class CourseLog {
 public:
  CourseLog(std::string grades_folder, std::time_t now)
      : path_(LogPath(grades_folder)), now_(now) {}

  // The log file of a grades folder.
  static std::string LogPath(const std::string& grades_folder);

  // The block's title line: the date directly followed by the title.
  void Title(const std::string& title) const;
  // An exception line: ten blanks and the text.
  void Exception(const std::string& text) const;
  // A line as it is.
  void Line(const std::string& text) const;

 private:
  std::string path_;
  std::time_t now_;
};

}  // namespace course
