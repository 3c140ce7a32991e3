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

// Where the values of a settings file go.
struct Target {
  CourseState& course;
  std::string& sUserDocDir;
};

// A key line: its key, the separator before its value and where the value goes.
struct KeyLine {
  std::string_view key;
  std::string_view separator;
  void (*take)(Target& target, std::string value);
};

// In the order they are tested: each key that begins a longer one comes after it.
constexpr KeyLine kKeyLines[] = {
    {"COURSE#", ":", [](Target& t, std::string v) { t.course.sCourseNumber = std::move(v); }},
    {"COURSE", ":", [](Target& t, std::string v) { t.course.sCourse = std::move(v); }},
    {"ROSTERTYPE", ":", [](Target& t, std::string v) { t.course.sRosterType = std::move(v); }},
    {"ROSTER", ":", [](Target& t, std::string v) { t.course.sRoster = std::move(v); }},
    {"TERM", ":", [](Target& t, std::string v) { t.course.sTerm = std::move(v); }},
    {"DIRGRADES", "::", [](Target& t, std::string v) { t.course.sDirGrades = std::move(v); }},
    {"DIRDOCS", "::", [](Target& t, std::string v) { t.sUserDocDir = std::move(v); }},
};

const KeyLine* KeyLineOf(std::string_view field) {
  for (const KeyLine& line : kKeyLines) {
    if (field.starts_with(line.key)) return &line;
  }
  return nullptr;
}

// A field that stops the reading: the error it raised, and what is wrong with which line.
class LineFault : public office::Error {
 public:
  LineFault(const office::Error& error, std::string where)
      : office::Error(error), where_(std::move(where)) {}
  const std::string& Where() const { return where_; }

 private:
  std::string where_;
};

// What a field that could not be taken lacks, and where it stands in the file.
std::string WhatIsWrong(const std::string& path, std::size_t line_number, const std::string& line,
                        const std::string& field) {
  std::string wrong;
  if (field != line)
    wrong = "The text \"" + field + "\" after a comma is read as a line of its own. ";
  if (field.starts_with('%')) {
    wrong += "The label count after \"%\" must be a whole number from 0 to 32767.";
  } else if (const KeyLine* key = KeyLineOf(field)) {
    wrong += "A " + std::string(key->key) + " line needs \"" + std::string(key->separator) +
             "\" before its value.";
  } else {
    wrong += "It is read as a lab label, which needs a \":\" after its number.";
  }
  return "Line " + std::to_string(line_number) + " of " + path + " reads:\r\n" + line + "\r\n\r\n" +
         wrong;
}

// Takes the lines' fields into the state in order; the label counter k starts at 1. Throws
// LineFault at the first field that cannot be taken, which changes nothing.
void TakeFields(const std::string& path, const std::vector<std::string>& lines, Target target) {
  CourseState& course = target.course;
  int k = 1;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    for (const std::string& field : LineFields(lines[n])) {
      if (field.starts_with('#')) continue;
      try {
        if (field.starts_with('%')) {
          std::int16_t count = LabelCount(std::string_view(field).substr(1));
          if (count == 0) count = 1;
          if (count < 0) {
            throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
          }
          course.nLabels = count;
          course.sLabels.assign(static_cast<std::size_t>(count), std::string());
        } else if (const KeyLine* key = KeyLineOf(field)) {
          key->take(target, SecondPiece(field, key->separator));
        } else if (k <= course.nLabels) {
          // Labels are taken in the order of their lines; the number before the colon is not
          // read.
          course.sLabels.at(static_cast<std::size_t>(k - 1)) = SecondPiece(field, ":");
          ++k;
        }
      } catch (const office::Error& e) {
        throw LineFault(e, WhatIsWrong(path, n + 1, lines[n], field));
      }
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

bool LoadCourseSettings(const CourseContext& cx) {
  CourseState& course = cx.course;
  if (!course.sDirGrades) course.sDirGrades = cx.sUserDocDir;
  const platform::FileSystemObject fso;
  if (!fso.FileExists(platform::JoinPath(*course.sDirGrades, kCourseSettingsFile))) {
    cx.show_main_menu();
    return false;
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
        return false;
      }
    }
    TakeFields(platform::JoinPath(*course.sDirGrades, kCourseSettingsFile), *lines,
               {course, cx.sUserDocDir});
  } catch (const LineFault& e) {
    ui::MsgBox(cx.host, ui::ErrorText(e.Number(), e.Description()) + "\r\n\r\n" + e.Where(),
               ui::vbOKOnly | ui::vbCritical, ui::WarningTitle(kWarningComponent));
    return false;
  } catch (const office::Error& e) {
    ui::MsgBox(cx.host, ui::ErrorText(e.Number(), e.Description()), ui::vbOKOnly | ui::vbCritical,
               ui::WarningTitle(kWarningComponent));
    return false;
  }
  if (course.sRosterType == kPart2RosterType) {
    course.nLabels = 1;
    course.sLabels = {"labels"};
  }
  if (course.bMakingRoster) return true;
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
  return true;
}

}  // namespace course
