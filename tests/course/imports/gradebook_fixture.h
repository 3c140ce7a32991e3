// A roster and gradebook downloads for the gradebook import's tests. The roster has six students
// in sections of every date group, exam date blocks with past, future and empty dates, a formula
// column and results the import must leave alone; the download comes as a workbook or as tab-
// delimited text in UTF-8 or UTF-16, with a marked exam heading, "Username" twice and once with a
// blank before it, a demo user, a score typed as text, empty cells and a new username.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../exams/exam_operation_fixture.h"
#include "course/common/course_log.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/range.h"

namespace course::testing {

enum class DownloadForm { kWorkbook, kUtf8Text, kUtf16Text };

// Sheet columns of the roster (1 is A).
constexpr int kColA = 1, kColC = 3, kColD = 4, kColE = 5, kColF = 6, kColI = 9, kColJ = 10;
constexpr int kColP = 16, kColQ = 17, kColR = 18, kColAB = 28, kColAC = 29, kColBG = 59;
constexpr int kColCS = 97, kColCT = 98;
// The roster's last used column and the rows the tests compare.
constexpr int kLastColumn = 110;
constexpr int kLastRow = 16;

inline constexpr double kPast = 40000;    // 7/5/2009
inline constexpr double kFuture = 50000;  // 11/22/2036

class GradebookTest : public ExamOperationTest {
 protected:
  void SetUp() override;

  // The roster file; with all_blocks = false it lacks "max_points2".
  void Roster(bool all_blocks = true);
  void SetRosterCell(int row, int column, const office::excel::Value& value);
  // The download under the offered name, as the given form; its first records as given.
  void Download(DownloadForm form, const std::vector<std::vector<std::string>>& records);
  void Download(DownloadForm form) { Download(form, Records()); }
  static std::vector<std::vector<std::string>> Records();

  std::string Stamp() const { return DateStamp(kNow); }
  std::string File() const { return "exportedcourse" + Stamp() + ".xls"; }
  std::string RosterPath() const { return grades + "/" + kRoster; }

  // Every value of the roster's sheet, rows 1 to kLastRow, columns A to kLastColumn.
  using Cells = std::vector<std::vector<office::excel::Value>>;
  Cells ReadRoster(std::vector<std::string>* formulas = nullptr) const;
  std::string RosterName(const std::string& name) const;
  std::vector<std::string> Log() const;

  // Runs the import with a context whose Excel starts are counted.
  void Run();
  int excel_starts = 0;
};

}  // namespace course::testing
