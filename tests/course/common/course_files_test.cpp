// The course's own files, which a page name may not take.
#include "course/common/course_files.h"

#include <gtest/gtest.h>

namespace course {
namespace {

TEST(CourseFileFaultTest, APageNameThatIsACourseFileIsRefused) {
  CourseState st;
  st.sRoster = "roster.xls";
  st.sTerm = "Fall 2010";
  st.sLabels = {"Online", "Smith"};
  struct Case {
    std::string page;
    bool refused;
    PageNameCheck check = {};
  };
  const Case cases[] = {
      {"TG-Online", false},
      {"roster", true},
      {"ROSTER", true},  // letter case ignored
      {"exam2_Fall 2010", true},
      {"ex1_Fall_Analysis", true},  // a library exam's analyzer
      {"lab_Online_Fall 2010", true},
      {"lab_smith_Fall 2010", true},
      {"exam3_Smith_Fall 2010", true},    // courier workbook
      {"exam11_Online_Fall 2010", true},  // extra-credit file
      {"lab_Jones_Fall 2010", false},     // no label of this course
      {"standings20210105", true},
      {"standings20210105", false, {{}, false}},  // the standings' own name, to the standings
      {"standings2021", false},
      {"grader", false},
      {"grader", true, {{"grader.xls"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::optional<std::string> fault =
        CourseFileFault(st, c.page, {c.page + ".xls", c.page + ".htm"}, c.check);
    ASSERT_EQ(fault.has_value(), c.refused);
    if (fault) {
      EXPECT_EQ(fault->rfind("The page name \"" + c.page + "\" would write over ", 0), 0u);
    }
  }
  // The files that are no workbooks, by their own names.
  for (const char* file : {"Rostellan01.ini", "ExamAnalyzers.ini", "Report.txt"}) {
    EXPECT_TRUE(CourseFileFault(st, "x", {file}).has_value()) << file;
  }
}

}  // namespace
}  // namespace course
