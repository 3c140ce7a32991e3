#include "course/settings/load_course_settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "course/settings/course_state.h"
#include "course/settings/settings_fields.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "ui/message_box.h"

namespace course {
namespace {

using platform::SecondPiece;

// The roster type whose courses have the single label "labels", whatever the file lists.

constexpr const char* kWarningComponent = "RSModule";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The label count of a "%" line: the number its text begins with (0 when it begins with none),
// rounded to a whole number with halves to even. Throws office::Error 6 (overflow) when that is
// beyond the 16-bit range.
std::int16_t LabelCount(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == text.size() || !(IsDigit(text[i]) || text[i] == '.')) return 0;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                         std::chars_format::general);
  if (ec == std::errc::invalid_argument) return 0;
  const double rounded = std::nearbyint(negative ? -value : value);  // the default mode: to even
  if (ec == std::errc::result_out_of_range || rounded < -32768 || rounded > 32767) {
    throw office::Error(office::err::kOverflow, "Overflow");
  }
  return static_cast<std::int16_t>(rounded);
}

// Takes the fields into the state in order; the label counter k starts at 1. Throws
// office::Error at the first field that cannot be taken, which changes nothing.
void TakeFields(const std::vector<std::string>& fields, CourseState& course,
                std::string& sUserDocDir) {
  int k = 1;
  for (const std::string& field : fields) {
    // Each shorter key is tested after the longer key it begins.
    if (field.starts_with('#')) {
      continue;
    } else if (field.starts_with("COURSE#")) {
      course.sCourseNumber = SecondPiece(field, ":");
    } else if (field.starts_with("COURSE")) {
      course.sCourse = SecondPiece(field, ":");
    } else if (field.starts_with('%')) {
      std::int16_t count = LabelCount(std::string_view(field).substr(1));
      if (count == 0) count = 1;
      if (count < 0) {
        throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
      }
      course.nLabels = count;
      course.sLabels.assign(static_cast<std::size_t>(count), std::string());
    } else if (field.starts_with("ROSTERTYPE")) {
      course.sRosterType = SecondPiece(field, ":");
    } else if (field.starts_with("ROSTER")) {
      course.sRoster = SecondPiece(field, ":");
    } else if (field.starts_with("TERM")) {
      course.sTerm = SecondPiece(field, ":");
    } else if (field.starts_with("DIRGRADES")) {
      course.sDirGrades = SecondPiece(field, "::");
    } else if (field.starts_with("DIRDOCS")) {
      sUserDocDir = SecondPiece(field, "::");
    } else if (k <= course.nLabels) {
      // Labels are taken in the order of their lines; the number before the colon is not read.
      course.sLabels.at(static_cast<std::size_t>(k - 1)) = SecondPiece(field, ":");
      ++k;
    }
  }
}

// The lines of the settings file in the folder, or nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadSettingsFile(const std::string& folder) {
  try {
    return platform::ReadTextLines(platform::JoinPath(folder, kCourseSettingsFile));
  } catch (const office::Error& e) {
    if (e.Number() != office::err::kFileNotFound) throw;
    return std::nullopt;
  }
}

}  // namespace

void LoadCourseSettings(const CourseContext& cx) {
  CourseState& course = cx.course;
  if (!course.sDirGrades) course.sDirGrades = cx.sUserDocDir;
  const platform::FileSystemObject fso;
  if (!fso.FileExists(platform::JoinPath(*course.sDirGrades, kCourseSettingsFile))) {
    cx.show_main_menu();
    return;
  }
  try {
    auto lines = ReadSettingsFile(*course.sDirGrades);
    if (!lines) {
      ui::MsgBox(cx.host,
                 "The directory you selected does not contain file Rostellan01.ini\r\n"
                 "Corvane is now checking for the file in your mydocuments directory.");
      course.sDirGrades = platform::DocumentsFolder();
      lines = ReadSettingsFile(*course.sDirGrades);
      if (!lines) {
        ui::MsgBox(cx.host,
                   "The directory \r\n" + *course.sDirGrades +
                       "\r\ndoes not contain file Rostellan01.ini.\r\n\r\n"
                       "Before you use Rostellan you must from the following menu Create or "
                       "Select your roster.xls . After it is created in the directory you specify "
                       "below, eliminate this prompt by placing a copy of Rostellan01.ini into "
                       "your myDocuments folder.",
                   ui::vbOKOnly | ui::vbCritical, ui::WarningTitle(kWarningComponent));
        return;
      }
    }
    TakeFields(SplitFields(*lines), course, cx.sUserDocDir);
  } catch (const office::Error& e) {
    ui::MsgBox(cx.host, ui::ErrorText(e.Number(), e.Description()), ui::vbOKOnly | ui::vbCritical,
               ui::WarningTitle(kWarningComponent));
    return;
  }
  if (course.sRosterType == kPart2RosterType) {
    course.nLabels = 1;
    course.sLabels = {"labels"};
  }
  if (course.bMakingRoster) return;
  const std::string roster = platform::JoinPath(*course.sDirGrades, course.sRoster);
  if (!fso.FileExists(roster)) {
    ui::MsgBox(cx.host,
               "There is no file with name \r\n" + roster +
                   "\r\n\r\nExecution is continuing but will fail if you choose a procedure that "
                   "attempts to operate with this missing file. Please Select a different grades "
                   "folder, or choose to Make a new roster, or put the roster file with this "
                   "name in this folder.",
               ui::vbOKOnly, "Was file wrongly deleted?");
  }
}

}  // namespace course
