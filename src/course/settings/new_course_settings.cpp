/*
 * Asks the teacher, through input boxes, for a new roster's lab count and labels, then writes the
 * settings file that LoadCourseSettings reads back. WriteNewCourseSettings repeats the count
 * prompt until LabCount accepts a reply, then collects every instructor suffix and the Section
 * Designer through AskLabel, which shares one list of given labels so that no label repeats. Only
 * after all answers does it write CourseSettingsLines followed by the "%" block.
 * OfferDefaultSettingsCopy can then copy that file over the default copy in the documents folder.
 */
#include "course/settings/new_course_settings.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "course/common/course_log.h"
#include "course/common/typed_names.h"
#include "course/settings/load_course_settings.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "ui/message_box.h"

namespace course {
namespace {

// The label count N + 1 is read back as a 16-bit number.
constexpr int kMostLabInstructors = std::numeric_limits<std::int16_t>::max() - 1;

// The lab count a reply gives: a whole number (blanks around it allowed) that leaves room for
// the Section Designer's label, or nullopt.
std::optional<int> LabCount(std::string_view reply) {
  const auto first = reply.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Trims blanks at both ends, so "  12 " becomes "12"; find_last_not_of cannot miss here, since a
  // non-blank character exists.
  reply = reply.substr(first, reply.find_last_not_of(' ') - first + 1);
  // from_chars rejects a leading '+', so it is dropped first: "+4" gives 4. A "-3" still parses as
  // -3 and later yields the Courier block.
  if (reply.starts_with('+')) reply.remove_prefix(1);
  int count = 0;
  const auto [end, ec] = std::from_chars(reply.data(), reply.data() + reply.size(), count);
  // The end check refuses "4 labs" and "4.5"; the cap of 32766 keeps N + 1 within LabelCount's
  // 16-bit range.
  if (ec != std::errc() || end != reply.data() + reply.size() || count > kMostLabInstructors) {
    return std::nullopt;
  }
  return count;
}

// A lab label from an input box, asked again, after the reason, while it cannot name files;
// nullopt on Cancel.
std::optional<std::string> AskLabel(ui::Host& host, std::vector<std::string>& given,
                                    const std::string& prompt, const std::string& title,
                                    const std::string& default_text = {}) {
  for (;;) {
    std::string label = ui::InputBox(host, prompt, title, default_text);
    // An empty reply counts as Cancel, so an empty label is never stored.
    if (label.empty()) return std::nullopt;
    std::optional<std::string> fault = LabLabelFault(label);
    if (!fault) fault = RepeatedLabelFault(label, given);
    if (!fault) {
      // The list spans suffixes and surname, so the designer's surname cannot match any suffix.
      given.push_back(label);
      return label;
    }
    ui::MsgBox(host, *fault);
  }
}

}  // namespace

std::vector<std::string> CourseSettingsLines(const NewCourseSettings& s, std::time_t now) {
  // COURSE# joins number and term: "ABC101" and "F24" give "COURSE#:ABC101-F24". The folder keys
  // use "::", matching the loader's separator.
  return {"#Rostellan created on " + ShortDate(now) + "  " + LongTime(now),
          "ROSTER:" + s.roster,
          "ROSTERTYPE:" + s.roster_type,
          "TERM:" + s.term,
          "COURSE#:" + s.course_number + "-" + s.term,
          "COURSE:" + s.course,
          "DIRGRADES::" + s.grades_folder + "/",
          "DIRDOCS::" + s.docs_folder + "/"};
}

std::optional<std::string> WriteNewCourseSettings(ui::Host& host, const NewCourseSettings& s,
                                                  std::time_t now) {
  // Nothing is written until every prompt is answered: Cancel leaves the grades folder as it was,
  // so the next try meets no settings file of this one's making.
  std::string reply;
  std::optional<int> count;
  do {
    reply = ui::InputBox(host,
                         "Enter the number of unique lab instructors + 1 for an Online courier "
                         "file.\r\n\r\nEnter 0 for Summer.",
                         "Enter 4 or 5 etc", "5");
    // Cancel returns before the file is opened, so nothing is written.
    if (reply.empty()) return std::nullopt;
    count = LabCount(reply);
  } while (!count);

  // Used when the count is 0 or negative: one label, read back by the loader as "%1".
  std::vector<std::string> block = {"%1", "1:Courier"};
  std::string surname;
  if (*count > 0) {
    // For N = 3: "%4", then "1:", "2:" and "3:" suffix lines and "4:" with the surname. The loader
    // takes labels in line order.
    block = {"%" + std::to_string(*count + 1)};
    std::vector<std::string> given;
    for (int k = 1; k <= *count; ++k) {
      const std::optional<std::string> suffix = AskLabel(
          host, given, "Assign a filename suffix for GTA #" + std::to_string(k) + " of " + reply,
          "filename = lab_suffix.xls ...");
      if (!suffix) return std::nullopt;
      block.push_back(std::to_string(k) + ":" + *suffix);
    }
    const std::optional<std::string> designer = AskLabel(
        host, given, "What is the Section Designer surname", "Section Designer", "eLearner");
    if (!designer) return std::nullopt;
    surname = *designer;
    block.push_back(std::to_string(*count + 1) + ":" + surname);
  }
  platform::TextFileWriter file(platform::JoinPath(s.grades_folder, kCourseSettingsFile),
                                platform::TextFileWriter::Mode::kOutput);
  for (const std::string& line : CourseSettingsLines(s, now)) file.WriteLine(line);
  for (const std::string& line : block) file.WriteLine(line);
  file.Close();
  // The surname stays empty for a course without labs.
  return surname;
}

void OfferDefaultSettingsCopy(ui::Host& host, const std::string& course,
                              const std::string& grades_folder,
                              const std::string& default_docs_folder, const std::string& if_no) {
  const ui::MsgBoxResult answer = ui::MsgBox(
      host,
      "The grade settings for \r\n" + course + "\r\n\r\nare saved in folder:\r\n" + grades_folder +
          "\r\n\r\nDo you want to set that folder as the default everytime you run Rostellan. The "
          "default can be changed later.\r\n\r\nClick YES to make this folder the default.\r\n\r\n"
          "Click NO to don't change the default. " +
          if_no,
      ui::vbYesNo, "Working a lot with this course???");
  // Any answer but Yes leaves the default copy untouched.
  if (answer != ui::vbYes) return;
  // The true argument lets the copy overwrite an existing default file.
  platform::FileSystemObject().CopyFile(
      platform::JoinPath(grades_folder, kCourseSettingsFile),
      platform::JoinPath(default_docs_folder, kCourseSettingsFile), true);
}

}  // namespace course
