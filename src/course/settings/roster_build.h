// The roster build: the last stretch of the new-roster wizard's Make Roster. From the cleaned
// class list and the section table it makes the roster workbook from the roster template: the
// course label, the section table, one row per lecture student in name order with the student's
// name, number, lecture section, lab section and user id, and, when the teacher asks for it, the
// attendance signature sheet of lecture section 320.
#pragma once

#include "course/settings/course_context.h"
#include "course/settings/roster_hand_over.h"

namespace course {

inline constexpr const char* kRosterTemplate = "master_roster.xls";
inline constexpr const char* kSignatureSheetFile = "SignatureSheet.xls";

// Builds the roster (the grades folder joined with the course's roster name) and, on request,
// the signature sheet; ends the new-roster operation on the main menu with the spreadsheet
// instance quit. A template that cannot be opened or a file that cannot be written (a declined
// replacement among them) is reported naming the file, and the operation ends the same way.
void BuildRoster(const CourseContext& cx, RosterHandOver hand_over);

}  // namespace course
