// Writing the course settings file of a new roster: the eight lines of the course and the lab
// block the teacher is asked for (lab instructors' file-name suffixes and the Section Designer),
// and the default copy in the user documents folder.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "course/settings/course_state.h"
#include "ui/host.h"

namespace course {

// The one roster type a new roster gets.
inline constexpr const char* kNewRosterType = kLabRosterType;

struct NewCourseSettings {
  std::string roster;  // the roster's file name
  std::string roster_type;
  std::string term;           // as typed
  std::string course_number;  // without the term
  std::string course;         // the header for exam cover pages
  std::string grades_folder;  // without a trailing separator
  std::string docs_folder;    // without a trailing separator
};

// The file's first eight lines: the dated comment, ROSTER, ROSTERTYPE, TERM, COURSE# (number,
// "-", term), COURSE, and the two folders, each with a trailing separator.
std::vector<std::string> CourseSettingsLines(const NewCourseSettings& settings, std::time_t now);

// Writes the settings file into the grades folder, CR LF after each line: the eight lines, then
// the lab block as the teacher answers its boxes. For N lab instructors (N > 0) the count N + 1,
// one suffix line per instructor and the Section Designer's surname; for none (0 or less) the
// single label "Courier". A reply to the lab count that is not a whole number is asked again, and
// so is a label that cannot name files (LabLabelFault) or was given before, after a box that says
// why. The file is written once every box is answered. Returns the Section Designer's surname as
// typed ("" for a course without labs), or nullopt when the lab count or a label was cancelled,
// nothing then being written (an earlier file stays as it was). Throws
// office::Error when the file cannot be written; the old file then stays as it was and nothing is
// left open.
std::optional<std::string> WriteNewCourseSettings(ui::Host& host, const NewCourseSettings& settings,
                                                  std::time_t now);

// What the default question says a No means: the new-roster wizard's and the grades-folder
// set-up's wording.
inline constexpr const char* kNoMeansSelectTheFolder =
    "If you click NO then to work with the grades in this folder it is necessary in Rostellan to "
    "Select this folder.";
inline constexpr const char* kNoMeansThisSessionOnly =
    "If you click NO then work with the grades in this folder this session but next session the "
    "default reverts.";

// Asks whether the grades folder becomes the default one (`if_no` ends the question) and, on Yes,
// copies its settings file over the default copy in the user documents folder. Throws
// office::Error when the copy cannot be made.
void OfferDefaultSettingsCopy(ui::Host& host, const std::string& course,
                              const std::string& grades_folder,
                              const std::string& default_docs_folder,
                              const std::string& if_no = kNoMeansSelectTheFolder);

}  // namespace course
