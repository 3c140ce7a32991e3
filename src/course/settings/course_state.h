// course::CourseState: the course globals and course flags that the course side shares for the
// whole run. LoadCourseSettings fills the globals from the course settings file; the flags are
// set by the operations that own them. A value: the program holds one, a test makes its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace course {

// The roster types a course settings file names, each with its own columns in the roster.
inline constexpr const char* kLabRosterType = "pExam+eBonus+eQuiz+Project+Lab";
inline constexpr const char* kProjectRosterType = "pExam+eBonus+eQuiz+Project";
inline constexpr const char* kPart2RosterType = "pExam+Part2+eBonus+eQuiz";
inline constexpr const char* kQuizRosterType = "pExam+eBonus+pQuiz";
// The type of a course whose exams and quizzes are all taken online; no settings file names it,
// the standings set it for their run and the gradebook import reads its columns.
inline constexpr const char* kOnlineRosterType = "eExam+eQuiz";

struct CourseState {
  // The grades folder. Unset until the first load takes the documents folder (an empty text is a
  // value, not unset). As a settings file gives it, it ends with a separator; course files are
  // joined to it as paths.
  std::optional<std::string> sDirGrades;
  // The roster workbook's file name, in the grades folder.
  std::string sRoster;
  // The roster type, which chooses column layouts and templates.
  std::string sRosterType;
  std::string sTerm;
  // The course header for exam cover pages.
  std::string sCourse;
  // The course number, a hyphen and the term.
  std::string sCourseNumber;
  // The lab-section labels: the lab instructors' file-name suffixes, then the Section Designer's
  // surname (or the single label "Courier"). sLabels always holds nLabels entries.
  std::vector<std::string> sLabels;
  std::int16_t nLabels = 0;

  // True while the wizard writes a new settings file: loading it then skips the roster check.
  bool bMakingRoster = false;
  // True while the exam being worked on came from the exam library.
  bool bExamFromLibrary = false;
  // "SixKeys" after exam 4 was analysed with six answer keys.
  std::string sExamProtocol;
  // The file name of the current exam's Exam Analyzer workbook.
  std::string sAnalyzerFile;

  bool operator==(const CourseState&) const = default;
};

}  // namespace course
