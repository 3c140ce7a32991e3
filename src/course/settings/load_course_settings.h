// LoadCourseSettings: reads the course settings file of the current grades folder into the course
// state, so that each course operation works on the settings as they are on disk. The file, which
// the new-roster wizard writes, holds one "KEY:value" item a line ("KEY::value" for the two folder
// keys, whose values hold a drive colon), a "%" count line and the numbered label lines.
#pragma once

#include <string>

#include "course/settings/course_context.h"

namespace course {

// The course settings file's name; the file lies in the grades folder, and a default copy in the
// user documents folder.
inline constexpr const char* kCourseSettingsFile = "Rostellan01.ini";

// Loads the settings file of the grades folder (the documents folder while no grades folder was
// set). Each key read replaces its value; keys the file lacks keep theirs. Reports rather than
// throws; returns true when a settings file was read to its end, false otherwise, with the state
// as far as the reading got:
// - no settings file in the grades folder: shows the main menu and changes nothing;
// - the file cannot be opened: says so and reads the file in the user's documents folder, which
//   becomes the grades folder; when that fails too, a warning;
// - a field without its separator, or a label count that is negative or beyond 16 bits: the
//   error box, which says what is wrong with which line; what was read before that field stays;
// - unless a roster is being made, a roster workbook missing from the grades folder: a message
//   (the file was still read).
bool LoadCourseSettings(const CourseContext& cx);

}  // namespace course
