/*
 * Works on downloaded class lists in a running Excel. Legacy files are converted ahead of time,
 * CombineClassLists opens the first list and appends the others below it, CleanClassList drops
 * blank and repeated heading rows, and FindClassListHeadings locates the heading columns. The last
 * three work on the instance's active sheet, so they run in that order with the working workbook
 * active. OnFile turns spreadsheet failures during a file's step into ClassListError carrying that
 * file's path.
 */
#include "course/settings/class_lists.h"

#include <functional>

#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {
namespace {

using office::excel::Application;
using office::excel::Value;
using office::excel::Workbook;
// Passed to SpecialCells to get the sheet's last cell, whose row and column bound the used block.
constexpr int kLastCell = 11;
// The heading scan looks at columns A to BG.
constexpr int kHeadingColumns = 59;

// Runs a step on a class list; a failure of the spreadsheet or the file names the file.
void OnFile(const std::string& path, const std::function<void()>& step) {
  // Only office::Error is rewrapped; any other exception leaves unchanged.
  try {
    step();
  } catch (const office::Error& e) {
    throw ClassListError(path, e.Description());
  }
}

Workbook OpenClassList(Application& excel, const std::string& path) {
  // Held in an optional so it can be assigned inside the lambda; OnFile throws on failure, so it
  // is set when dereferenced.
  std::optional<Workbook> opened;
  OnFile(path, [&] {
    opened = excel.Workbooks().Open(path, {.UpdateLinks = 0});
    excel.Calculation(office::excel::kCalculationManual);
  });
  return *opened;
}

// Column A as the cleaning reads it: "" for a never-filled cell as for an empty text.
bool IsBlank(const Value& value) {
  return value.IsEmpty() || (value.IsText() && value.text().empty());
}

// "TERM" in column A marks a heading row repeated by a later list.
bool IsBlankOrHeading(const Value& value) {
  return IsBlank(value) || (value.IsText() && value.text() == "TERM");
}

}  // namespace

std::string CombinedClassListName(const std::string& term) {
  return "roster-raw" + term + ".xls";
}

void ConvertClassListsAhead(Application& excel, const std::string& grades_folder,
                            const std::vector<std::string>& files,
                            const std::function<void(const std::vector<std::string>&)>& before) {
  std::vector<std::string> names;
  std::vector<std::string> paths;
  for (const std::string& file : files) {
    const std::string path = platform::JoinPath(grades_folder, file);
    if (!office::excel::IsLegacyWorkbookFile(path)) continue;
    names.push_back(file);
    paths.push_back(path);
  }
  // `before` is called only when at least one file needs conversion.
  if (paths.empty()) return;
  before(names);
  office::ConvertAhead(paths, "xlsx", excel.Conversion());
}

Workbook CombineClassLists(Application& excel, const std::string& grades_folder,
                           const std::vector<std::string>& files, const std::string& term) {
  // files.at(0) throws std::out_of_range when no file is given.
  std::string working_path = platform::JoinPath(grades_folder, files.at(0));
  Workbook working = OpenClassList(excel, working_path);
  if (files.size() >= 2) {
    working_path = platform::JoinPath(grades_folder, CombinedClassListName(term));
    // Saving under the combined name first leaves the first download unchanged on disk.
    OnFile(working_path, [&] { working.SaveAs(working_path); });
    for (std::size_t i = 1; i < files.size(); ++i) {
      const std::string path = platform::JoinPath(grades_folder, files[i]);
      Workbook list = OpenClassList(excel, path);
      OnFile(path, [&] {
        const auto sheet = excel.ActiveSheet();
        auto block = sheet.Range("A1:" + sheet.Cells().SpecialCells(kLastCell).Address());
        block.Select();
        const int width = static_cast<int>(block.Columns().Count());
        block.Copy();
        working.Activate();
        auto target = excel.ActiveSheet();
        const auto last = target.Cells().SpecialCells(kLastCell);
        // Right-aligns the block: with the working sheet's last column 10 (J) and a list 8 columns
        // wide, the paste starts at column 3 (C) and ends on J.
        const int column = last.Column() + 1 - width;
        if (column < 1) {
          throw ClassListError(path, "It has more columns (" + std::to_string(width) +
                                         ") than the class lists before it (" +
                                         std::to_string(last.Column()) + ").");
        }
        target.Paste(target.Cells(last.Row() + 1, column));
        // The list is closed only after the paste, while its copied block is still on the
        // clipboard.
        list.Close(false);
      });
    }
  }
  OnFile(working_path, [&] { working.Save(); });
  return working;
}

void CleanClassList(Application& excel, Workbook& working) {
  const auto sheet = excel.ActiveSheet();
  const auto column_a = [&](int row) { return sheet.Cells(row, 1).Value(); };
  sheet.Range("A1").Select();
  // Removes up to two leading blank rows, so that a heading in row 3 moves into row 1 or 2.
  if (IsBlank(column_a(1))) {
    sheet.Rows(1).Delete();
    if (IsBlank(column_a(1))) sheet.Rows(1).Delete();
  }
  // Rows 1 and 2 stay as they are now; from row 3 on, blank and heading rows go one or two at a
  // time, up to three rows before the end of the list.
  int row = 3;
  do {
    if (IsBlankOrHeading(column_a(row))) {
      sheet.Rows(row).Delete();
      // After a deletion the next row moves up into `row` and is tested there. With rows 5, 6 and
      // 7 all blank and row at 5, rows 5 and 6 go, old row 7 then stands at 5, and row moves on to
      // 6.
      if (IsBlankOrHeading(column_a(row))) sheet.Rows(row).Delete();
    }
    ++row;
  } while (!IsBlank(column_a(row + 3)) || !IsBlank(column_a(row + 4)));

  OnFile(working.FullName(), [&] { working.Save(); });
  excel.CutCopyMode(false);
  // Clears what CombineClassLists copied; alerts go back on since combining needed them off.
  excel.Clipboard().Clear();
  excel.DisplayAlerts(true);
  sheet.Range("A1").Select();
}

ClassListHeadings FindClassListHeadings(Application& excel) {
  ClassListHeadings found;
  for (int k = 1; k <= kHeadingColumns; ++k) {
    // k counts columns from 1 at the anchor, so a heading in column C gets 3.
    const Value value = excel.Range(found.anchor).Offset(0, k - 1).Value();
    if (value.IsEmpty() && found.anchor == "A1") {
      found.anchor = "A2";
      // Setting k to 0 makes the loop restart at column 1 of row 2; this happens at most once,
      // since the anchor is then no longer A1.
      k = 0;
      continue;
    }
    if (value.IsText()) {
      const std::string& text = value.text();
      // A heading found twice keeps its last column.
      if (text == "TERM") found.term = k;
      if (text == "LNAME") found.lname = k;
      if (text == "ID") found.id = k;
      if (text == "SEC") found.sec = k;
      if (text == "EMAIL") found.email = k;
    }
    if (found.Complete()) break;
  }
  return found;
}

}  // namespace course
