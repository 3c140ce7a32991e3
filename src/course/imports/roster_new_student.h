// A student the roster lacks, added by the gradebook import as a new roster row just above the
// last one, with the download's name, student number, section and username.
#pragma once

#include <string>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/range.h"

namespace course {

// What the download holds of the new student: its columns A, B and D, the section to write
// (empty for none) and the username.
struct NewStudent {
  office::excel::Value last_name;
  office::excel::Value first_name;
  std::string number;
  std::string section;
  office::excel::Value username;
};

// Inserts a row at the last of the `rows` roster rows of the active sheet (sheet row rows + 7),
// so the last row and the names that cover it move down one row, and fills it down from the row
// above for its formulas and formats. Every constant it took from there is cleared: the new row
// carries no other student's data. Then column A gets the row count, I the screen-name formula,
// J the username, D the name ("User, Demo" becomes the username), E the student number as the
// roster build writes one (a number where it reads as one, else the text) and F the section,
// when there is one, likewise.
void InsertRosterStudent(office::excel::Application& excel, int rows, const NewStudent& student);

}  // namespace course
