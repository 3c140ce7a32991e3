// The roster workbook as every course operation reaches it: its file name, opening it, its
// student rows (the cells of the name "student_number", one per student) and the exam-key
// records listed below the cell "ExamKey".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbook.h"
#include "ui/host.h"

namespace course {

// "roster-" + course number + "-" + term with its first blank removed + ".xls":
// ("Mk215", "Spring 2010") gives "roster-Mk215-Spring2010.xls".
std::string RosterName(std::string_view course_number, std::string_view term);

// Opens the roster (the grades folder joined with its name) without following links and puts the
// instance's calculation on manual. Throws what Workbooks.Open throws.
office::excel::Workbook OpenRoster(office::excel::Application& excel,
                                   const std::string& grades_folder, const std::string& roster);

// The lock file an office program keeps beside a workbook it has open: ".~lock." + the file name +
// "#" in the same folder.
std::string OtherProgramLockFile(const std::string& workbook_path);

// Whether an operation may write the roster: yes when no other program holds it open; otherwise
// the teacher is asked, naming the roster and the lock file, and No leaves the roster unwritten.
// Asked before the operation opens anything, so that No ends it with nothing written.
bool MayWriteRoster(ui::Host& host, const std::string& grades_folder, const std::string& roster);

// The roster's student-number cells, top to bottom: the range the name "student_number" refers
// to. Throws office::Error 1004 when the workbook has no such name.
office::excel::Range StudentNumbers(const office::excel::Workbook& roster);

// The cell `offset` columns right (negative: left) of the i-th (1-based) student-number cell:
// another cell of that student's row. Throws office::Error 1004 when it leaves the sheet.
office::excel::Range StudentCell(const office::excel::Range& student_numbers, int student,
                                 int offset);

// The texts of the cells below "ExamKey", from the first one down to the first empty cell.
std::vector<std::string> ReadExamKeyRecords(const office::excel::Workbook& roster);

// The exam-key records of the roster in the grades folder, read from the file opened read-only
// without following links and closed again; none when it cannot be opened or has no "ExamKey".
std::vector<std::string> ReadRosterExamKeyRecords(office::excel::Application& excel,
                                                  const std::string& grades_folder,
                                                  const std::string& roster);

// The record of the exam and version lowest in the list, which is the newest (records are only
// appended): it begins with "ex" + exam (letter case counts) and holds "Ver" + version. An empty
// version matches any record of the exam.
std::optional<std::size_t> FindExamKeyRecord(const std::vector<std::string>& records,
                                             std::string_view exam, std::string_view version);

// A record's fields, split at "/\".
std::vector<std::string> ExamKeyFields(std::string_view record);

}  // namespace course
