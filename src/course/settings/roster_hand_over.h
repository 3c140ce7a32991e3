// What the new-roster wizard hands to the roster build once the class lists are combined and
// cleaned and every section has its lab code: the working workbook, where its headings are, the
// section table and what became of every class-list row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "office/excel/calc/value.h"
#include "office/excel/object_model/workbook.h"

namespace course {

struct CourseContext;

// The heading row of a class list and the columns the roster needs, 1 for column A. A data cell
// is the anchor cell offset by (class-list row, column - 1); class-list row 1 is the row below
// the headings.
struct ClassListHeadings {
  std::string anchor = "A1";  // "A1" or "A2": the first cell of the heading row
  int lname = 0;
  int id = 0;
  int sec = 0;
  int email = 0;
  int term = 0;  // 0 when "TERM" was not met before the scan stopped

  // The first name and the middle initial stand right of the last name; they are not searched.
  int fname() const { return lname + 1; }
  int mi() const { return lname + 2; }
  bool Complete() const { return lname > 0 && id > 0 && sec > 0 && email > 0; }
};

// One section met in the class list, in the order met: the SEC value as read and its lab code (a
// lab label followed by the class time, or the Section Designer's surname followed by the
// section).
struct SectionEntry {
  office::excel::Value section;
  std::string lab_code;
  bool operator==(const SectionEntry&) const = default;
};

enum class ClassListRowKind { kSkipped, kLecture, kLab };

// One class-list row as the lab codes sorted it. A lab row keeps the student number (the ID
// without a leading apostrophe, as text) and its lab section prefix (the first three characters
// of its SEC value).
struct ClassListRow {
  ClassListRowKind kind = ClassListRowKind::kSkipped;
  std::string student_number;
  std::string lab_section;
  bool operator==(const ClassListRow&) const = default;
};

struct RosterHandOver {
  // Open and active in the course operation's spreadsheet instance (CourseContext::xlApp, alerts
  // on, calculation manual), saved in its cleaned state.
  office::excel::Workbook working_workbook;
  ClassListHeadings headings;
  std::vector<SectionEntry> sections;
  // rows[r - 1] is class-list row r, for r = 1 to end_row - 1.
  std::vector<ClassListRow> rows;
  int lecture_count = 0;
  // The first class-list row whose SEC cell holds neither text nor a number.
  int end_row = 1;
};

// Builds the roster from the hand-over and ends the new-roster operation: it owns the spreadsheet
// instance from then on, and quits it and shows the main menu when it is done.
using RosterBuild = std::function<void(const CourseContext&, RosterHandOver)>;

}  // namespace course
