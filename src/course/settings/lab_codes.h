// The lab codes of a new roster: walking down the class list's SEC column, the teacher says of
// each section met whether it is a lecture (or an online section of the Section Designer) or a
// lab, and which lab code it has; every row becomes a lecture row, a lab row or a skipped row.
#pragma once

#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "course/settings/roster_hand_over.h"
#include "office/excel/object_model/range.h"

namespace course {

struct LabCodes {
  std::vector<SectionEntry> sections;
  std::vector<ClassListRow> rows;  // rows[r - 1] is class-list row r
  int lecture_count = 0;
  int end_row = 1;
};

// Walks the class list below the heading anchor, down the SEC column while its value is text or a
// number. A row starts a new section when its SEC value differs, by kind, from the row before and
// from that value followed by "NG"; the teacher is asked for each new section (nothing is asked
// when the first label is "Courier": every section is a lecture). An empty answer skips the
// section's rows; "lecture" gives the code surname + section; any other answer must contain one
// of the labels, letter case ignored, or the teacher is told and asked again. The section's rows
// are lecture rows when the code contains the surname (letter case counts; an empty surname is
// in every code), lab rows otherwise. Every tenth row the progress window shows the count.
LabCodes AssignLabCodes(const CourseContext& cx, const office::excel::Range& anchor,
                        const ClassListHeadings& headings, const std::vector<std::string>& labels,
                        const std::string& surname);

// The first n characters of a text (a section's prefix is its first three).
std::string FirstCharacters(const std::string& text, std::size_t n);

// The rows below the row that ended the walk that still hold something: tells the teacher from
// which sheet row on, and how many, were not read. Nothing is shown when there are none.
void ReportUnreadClassListRows(ui::Host& host, const office::excel::Range& anchor, int end_row);

}  // namespace course
