// What the gradebook import settles before it merges: the roster columns of a roster type, the
// download's headings as the teacher sees them, the teacher's heading selection and exam
// assignment, and the text that names every merge.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace course {

// Column offsets from a roster row's student-number cell.
struct GradebookColumns {
  std::array<int, 4> exams;  // roster exams 1 to 4
  std::optional<int> first_quiz;
  int username = 0;
  // The columns near the exam columns that other operations write or read, each with what it
  // holds: a score moved there by its exam dates would overwrite or be taken for that.
  std::map<int, std::string> owned = {};
};

// The download's columns of a new student's name, student number and section (1 is A).
inline constexpr int kDownloadLastNameColumn = 1;
inline constexpr int kDownloadFirstNameColumn = 2;
inline constexpr int kDownloadNumberColumn = 4;
inline constexpr int kDownloadSectionColumn = 6;

// The download's columns of names and identities, with its username column: each field of them is
// one line of the file.
inline std::vector<int> DownloadOneLineColumns(int username_column) {
  return {kDownloadLastNameColumn, kDownloadFirstNameColumn, username_column, kDownloadNumberColumn,
          kDownloadSectionColumn};
}

// The columns of a roster type; none for a type the import has no columns for.
std::optional<GradebookColumns> GradebookColumnsFor(std::string_view roster_type);

// A download heading as the teacher sees it: one holding "instructor.download" is cut to the
// text in front of that marker less the one character just before it ("Exam 1
// instructor.download" shows as "Exam 1"; a heading that begins with the marker as "").
std::string ListedHeading(const std::string& heading);

// The first and last download columns of a quiz range.
struct QuizRange {
  int first = 0;
  int last = 0;
};

struct HeadingSelection {
  std::vector<int> exams;  // download columns, in the order typed
  std::optional<QuizRange> quizzes;
};

// Reads "8 9 10 11 12-38": items between blanks or commas (however many stand together), the
// first item with a dash is the quiz range (the digits in front of the dash to the digits after
// it), the items in front of the range are the exam headings and whatever follows the range is
// ignored. A selection that begins with its range gives no exam heading and no range. None when
// an exam heading or an end of the range is no whole number (digits alone, 1 to 32767).
std::optional<HeadingSelection> ReadHeadingSelection(const std::string& answer);

// The roster exam numbers typed for the exam headings, items between blanks or commas; none when
// an item is no whole number.
std::optional<std::vector<int>> ReadExamAssignment(const std::string& answer);

// The lines that name every merge: for each exam heading its listed text and roster exam, then
// the quiz range's line when there is one.
std::string MergeFields(const std::vector<std::string>& exam_headings,
                        const std::vector<int>& exams, const std::optional<QuizRange>& quizzes);

// What the merge needs of the choices: the download's name (without folder), its
// Username column and the chosen columns with the roster exam of each.
struct GradebookPlan {
  std::string file;
  int username_column = 0;
  std::vector<int> exam_headings;
  std::vector<int> exams;
  std::optional<QuizRange> quizzes;
  GradebookColumns columns;
  std::string merge_fields;
};

}  // namespace course
