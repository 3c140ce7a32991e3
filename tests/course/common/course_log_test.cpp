// The course log: a first block creates Report.txt in the grades folder, a second is appended,
// every line ends in CR LF, and the date has the short m/d/yyyy form.
#include "course/common/course_log.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace course {
namespace {

using corvane::testing::TempDir;

std::time_t LocalTime(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(CourseLog, ShortDateHasNoLeadingZeros) {
  EXPECT_EQ(ShortDate(LocalTime(2011, 3, 7)), "3/7/2011");
  EXPECT_EQ(ShortDate(LocalTime(2026, 12, 14)), "12/14/2026");
}

TEST(CourseLog, DateStampAndSerialOfALocalMoment) {
  EXPECT_EQ(DateStamp(LocalTime(2021, 1, 5)), "20210105");
  EXPECT_EQ(DateStamp(LocalTime(2026, 12, 14)), "20261214");
  // 1/5/2021 is day 44201; the moment is noon.
  EXPECT_DOUBLE_EQ(DateSerial(LocalTime(2021, 1, 5)), 44201.5);
}

TEST(CourseLog, BlocksAreAppendedWithCrLfLines) {
  TempDir dir;
  const CourseLog first(dir.Path(), LocalTime(2011, 3, 7));
  first.Title(" Execute transfer");
  first.Exception("SSN MISMATCH: Doe 123");
  const CourseLog second(dir.Path(), LocalTime(2011, 3, 8));
  second.Title(" Another run");
  second.Line("done");
  EXPECT_EQ(TempDir::ReadFile(dir.File("Report.txt")),
            "3/7/2011 Execute transfer\r\n          SSN MISMATCH: Doe 123\r\n"
            "3/8/2011 Another run\r\ndone\r\n");
}

}  // namespace
}  // namespace course
