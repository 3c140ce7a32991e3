/*
 * Names, opens and reads the roster workbook through a given Excel instance. Student rows are
 * reached by offset from the "student_number" range. Exam-key records are the column of texts
 * below "ExamKey", which FindExamKeyRecord searches and ExamKeyFields splits. MayWriteRoster looks
 * for another program's lock file and is to be called before anything is opened.
 */
#include "course/common/roster_access.h"

#include <filesystem>

#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "ui/message_box.h"

namespace course {

namespace {
// Two characters, a slash then a backslash, taken together as one separator.
constexpr std::string_view kFieldSeparator = "/\\";
}  // namespace

std::string RosterName(std::string_view course_number, std::string_view term) {
  std::string compact(term);
  // Only the first blank is removed: "Spring 2010" becomes "Spring2010", and "Fall 2010 B" becomes
  // "Fall2010 B".
  if (const auto blank = compact.find(' '); blank != std::string::npos) compact.erase(blank, 1);
  return "roster-" + std::string(course_number) + "-" + compact + ".xls";
}

office::excel::Workbook OpenRoster(office::excel::Application& excel,
                                   const std::string& grades_folder, const std::string& roster) {
  office::excel::OpenOptions options;
  options.UpdateLinks = 0;
  auto workbook = excel.Workbooks().Open(platform::JoinPath(grades_folder, roster), options);
  // Calculation belongs to the instance, not the workbook, so manual mode holds for every workbook
  // this instance has open.
  excel.Calculation(office::excel::kCalculationManual);
  return workbook;
}

std::string OtherProgramLockFile(const std::string& workbook_path) {
  const std::filesystem::path path(workbook_path);
  // For "/g/roster.xls" this gives "/g/.~lock.roster.xls#".
  return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

bool MayWriteRoster(ui::Host& host, const std::string& grades_folder, const std::string& roster) {
  const std::string path = platform::JoinPath(grades_folder, roster);
  const std::string lock = OtherProgramLockFile(path);
  // Any entry of that name is a lock, looked at without following it: a link there (dangling, or
  // one of a loop of links) is what the other program keeps, not a file missing. Where the folder
  // cannot tell, the roster counts as held.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(lock, error);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  // Any answer but Yes returns false.
  return ui::MsgBox(host,
                    "The roster " + path + " is open in another program: its lock file " + lock +
                        " stands beside it.\r\n\r\nIf this operation writes the roster now, the "
                        "changes made in the other program are lost, or they overwrite this "
                        "operation's work when that program saves the roster. Close the roster "
                        "there first and run the operation again.\r\n\r\nDo you wish to write "
                        "the roster anyway?",
                    ui::vbYesNo | ui::vbExclamation, "Roster open in another program") == ui::vbYes;
}

office::excel::Range StudentNumbers(const office::excel::Workbook& roster) {
  return roster.Names().Item("student_number").RefersToRange();
}

office::excel::Range StudentCell(const office::excel::Range& student_numbers, int student,
                                 int offset) {
  // Item(student, 1) is the student-th cell of the column, 1-based; offset 0 is the student-number
  // cell itself, and 3 is the cell three columns to its right.
  return student_numbers.Item(student, 1).Offset(0, offset);
}

std::vector<std::string> ReadExamKeyRecords(const office::excel::Workbook& roster) {
  std::vector<std::string> records;
  const auto anchor = roster.Names().Item("ExamKey").RefersToRange();
  // Reads downward from the cell just below the anchor, comparing each cell's displayed text; the
  // first empty one ends the list, so records below a blank cell are not read.
  for (int below = 1;; ++below) {
    const auto cell = anchor.Offset(below, 0);
    std::string text = cell.Text();
    if (text.empty()) break;
    records.push_back(std::move(text));
  }
  return records;
}

std::vector<std::string> ReadRosterExamKeyRecords(office::excel::Application& excel,
                                                  const std::string& grades_folder,
                                                  const std::string& roster) {
  office::excel::OpenOptions options;
  options.UpdateLinks = 0;
  options.ReadOnly = true;
  std::vector<std::string> records;
  try {
    auto workbook = excel.Workbooks().Open(platform::JoinPath(grades_folder, roster), options);
    try {
      // The inner try keeps a roster without "ExamKey" apart from one that cannot be opened, so a
      // workbook that did open is still closed, unsaved, after a failed read.
      records = ReadExamKeyRecords(workbook);
    } catch (const office::Error&) {
      records.clear();  // no "ExamKey": no records
    }
    workbook.Close(false);
  } catch (const office::Error&) {
    // A roster that cannot be opened holds no records to read.
  }
  return records;
}

std::optional<std::size_t> FindExamKeyRecord(const std::vector<std::string>& records,
                                             std::string_view exam, std::string_view version) {
  const std::string prefix = "ex" + std::string(exam);
  const std::string version_mark = "Ver" + std::string(version);
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view record = records[i];
    if (record.substr(0, 3) != prefix) continue;
    if (!version.empty() && record.find(version_mark) == std::string_view::npos) continue;
    // The loop does not stop at a match, so the last matching record, the lowest in the column, is
    // the one returned.
    found = i;
  }
  return found;
}

std::vector<std::string> ExamKeyFields(std::string_view record) {
  std::vector<std::string> fields;
  for (;;) {
    const auto at = record.find(kFieldSeparator);
    // With npos, substr takes the rest, so the last field is added before the loop ends: "a/\b"
    // gives "a" and "b", "a/\" gives "a" and "", and an empty record gives one empty field.
    fields.emplace_back(record.substr(0, at));
    if (at == std::string_view::npos) break;
    record.remove_prefix(at + kFieldSeparator.size());
  }
  return fields;
}

}  // namespace course
