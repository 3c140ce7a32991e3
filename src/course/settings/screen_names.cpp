/*
 * Imports students' screen names from a downloaded comma-separated file into the roster.
 * cmdScreenNames keeps asking for a file name until one exists in the grades folder. It then
 * checks that the roster may be written, logs the run, starts Excel into the context's slot and
 * hands over to ScreenNameImport::Run. Run finds the student-number and screen-name columns by
 * heading, reopens the download with those columns as text, and writes each matched name beside
 * the roster's student number. Whatever Run returns or throws, cmdScreenNames quits Excel, hides
 * the progress window, reports the result and shows the course menu.
 */
#include "course/settings/screen_names.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "course/common/student_numbers.h"
#include "course/common/text_download.h"
#include "course/settings/lab_codes.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "ui/message_box.h"

namespace course {
namespace {

namespace xl = office::excel;
// Longer screen names are cut to this many characters before they are written.
constexpr std::size_t kScreenNameLength = 24;
// Column offset from a roster student-number cell to its screen-name cell, as StudentCell takes
// it.
constexpr int kScreenNameOffset = 4;

constexpr const char* kTitle = " \"screens20100715\" for screens20100715.csv";

std::string Prompt(const std::string& grades) {
  return "The current procedure imports screen names into the master roster in Grades "
         "folder\r\n    " +
         grades +
         "\r\n\r\nThis procedure presuppposes that...\r\n  1) A downloaded file in the Grades "
         "folder, e.g. screens20100715.csv, contains columns with headings that include strings "
         " \"screen\" and \"CWID\".\r\n\r\nIf this is true then click YES.  If not, click NO to "
         "exit and improvise.\r\n\r\nWhat is the name of the file downloaded from "
         "GoogleSpreadsheets etal?";
}

// "screens" and the day as yyyymmdd, in local time.
std::string DefaultName(std::time_t now) {
  std::tm local{};
  // localtime_r fills this local struct, not the shared static one that localtime returns.
  localtime_r(&now, &local);
  char date[16];
  // Eight digits and the terminator fit easily in the 16-byte buffer.
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return std::string("screens") + date;
}

// One import run over an Excel instance already placed in cx.xlApp; closing and quitting that
// instance is left to cmdScreenNames.
class ScreenNameImport {
 public:
  ScreenNameImport(const CourseContext& cx, std::string grades, std::string download)
      : cx_(cx), grades_(std::move(grades)), download_path_(std::move(download)) {}

  // Writes the screen names; returns a message that stops the import, or none.
  std::optional<std::string> Run() {
    xl::Application& excel = **cx_.xlApp;
    xl::OpenOptions options;
    // UpdateLinks 0 opens the download without updating external links.
    options.UpdateLinks = 0;
    xl::Workbook download = excel.Workbooks().Open(download_path_, options);
    // Manual calculation stops each written cell from recalculating the roster; a single Calculate
    // runs before the roster is saved.
    excel.Calculation(xl::kCalculationManual);
    xl::Worksheet answers = excel.ActiveSheet();

    // When A2 holds "Timestamp" the headings are on row 2; otherwise they are on row 1.
    const int heading_row =
        CellText(answers.Range("A2")).find("Timestamp") != std::string::npos ? 2 : 1;
    int number_column = 0;
    int name_column = 0;
    // Scans headings left to right until the first empty one. Matching is case-insensitive and by
    // substring, and a later matching column replaces an earlier one.
    for (int c = 1;; ++c) {
      const std::string heading = platform::AsciiLower(CellText(answers.Cells(heading_row, c)));
      if (heading.empty()) break;
      if (heading.find("cwid") != std::string::npos) number_column = c;
      if (heading.find("desired screen") != std::string::npos) name_column = c;
    }
    // Either heading missing stops the import before the roster is opened, so nothing is written.
    for (const auto& [column, text] :
         {std::pair{number_column, "CWID"}, std::pair{name_column, "desired screen"}}) {
      if (column == 0) {
        return "The file " + download_path_ + " has no heading that contains \"" + text +
               "\", so no screen name was written.";
      }
    }

    // Screen names and student numbers are texts as the students typed them ("0042" stays).
    ReopenWithTextColumns(excel, download, download_path_, {number_column, name_column});
    // The sheet handle is fetched again after the reopen rather than reusing the earlier one.
    answers = excel.ActiveSheet();

    std::optional<xl::Workbook> roster;
    std::optional<xl::Range> numbers;
    const std::string roster_name = cx_.course.sRoster;
    // A roster that fails to open is reported with Excel's description; no cell has been written
    // yet.
    try {
      roster = OpenRoster(excel, grades_, roster_name);
      numbers = StudentNumbers(*roster);
    } catch (const office::Error& e) {
      return "The roster " + grades_ + roster_name + " could not be opened.\r\n\r\n" +
             e.Description();
    }
    // Student numbers are read into memory once, so the inner search compares strings rather than
    // reading cells.
    const int rows = static_cast<int>(numbers->Count());
    std::vector<std::string> roster_numbers;
    for (int i = 1; i <= rows; ++i) roster_numbers.push_back(CellText(numbers->Item(i, 1)));

    // Uses the context's shared progress counter when it has one, otherwise a counter owned by
    // this run.
    int& tick = cx_.nProgressTick ? *cx_.nProgressTick : local_tick_;
    tick = 0;
    // Answer rows run until column A is empty. A row with an empty student number is skipped but
    // does not end the scan.
    for (int r = heading_row + 1; !CellText(answers.Cells(r, 1)).empty(); ++r) {
      const std::string number = CellText(answers.Cells(r, number_column));
      if (number.empty()) continue;
      const std::string name =
          FirstCharacters(CellText(answers.Cells(r, name_column)), kScreenNameLength);
      // Linear search: only the first roster row with the same number gets the name, then the
      // break ends the search.
      for (int i = 1; i <= rows; ++i) {
        if (!SameStudentNumber(roster_numbers[static_cast<std::size_t>(i - 1)], number)) continue;
        // Students type their screen names: always text, never a formula.
        if (!name.empty() && name != " ") {
          WriteAsText(StudentCell(*numbers, i, kScreenNameOffset), name);
        }
        // Progress updates on every tenth matched answer. For example, with 200 roster rows and
        // the tenth match at roster row 50, the bar shows 25.
        if (++tick == 10) {
          tick = 0;
          if (cx_.frmPercentage) {
            ui::frmPercentage& progress = cx_.frmPercentage->Get();
            progress.SetCaption("Merging screen names for " + name);
            progress.Show();
            progress.PBarMakeDoc.SetValue(100.0 * i / rows);
            progress.Refresh();
          }
        }
        break;
      }
    }

    // The download closes unsaved; the roster is activated and recalculated, then saved as it
    // closes.
    download.Close(false);
    roster->Activate();
    excel.Calculate();
    roster->Close(true);
    return std::nullopt;
  }

 private:
  const CourseContext& cx_;
  std::string grades_;
  std::string download_path_;
  int local_tick_ = 0;
};

}  // namespace

void cmdScreenNames(const CourseContext& cx) {
  ui::Host& host = cx.host;
  const std::string grades = cx.course.sDirGrades.value_or("");
  const std::string default_name = DefaultName(cx.clock());
  std::string file_name;
  std::string path;
  for (;;) {
    const std::string answer = ui::InputBox(host, Prompt(grades), kTitle, default_name);
    // An empty answer (Cancel) returns to the course menu at once; a name whose .csv is missing is
    // reported and asked again.
    if (answer.empty()) {
      if (cx.show_course_menu) cx.show_course_menu();
      return;
    }
    file_name = answer + ".csv";
    // The grades folder is prefixed as it stands, with no separator added between it and the file
    // name.
    path = grades + file_name;
    if (platform::FileSystemObject().FileExists(path)) break;
    ui::MsgBox(host, "There is no file with name \r\n" + path + "\r\n\r\nTry again.", ui::vbOKOnly,
               "typo?");
  }
  // A refusal here ends the command before Excel is started.
  if (!MayWriteRoster(host, grades, cx.course.sRoster)) {
    if (cx.show_course_menu) cx.show_course_menu();
    return;
  }
  CourseLog(grades, cx.clock())
      .Title(" Execute importation of ScreenNames into roster from " + file_name);

  // A reference to the context's slot, so Run reaches the started instance through cx_.xlApp and
  // it is reset here afterwards.
  std::unique_ptr<office::excel::Application>& xlApp = *cx.xlApp;
  std::optional<std::string> stop;
  // Failures in starting Excel or inside Run both become the stop message; Excel is quit below in
  // either case.
  try {
    xlApp = cx.start_excel();
    stop = ScreenNameImport(cx, grades, path).Run();
  } catch (const office::Error& e) {
    stop = "The screen names could not be imported from " + path + ".\r\n\r\n" + e.Description();
  }
  if (xlApp) {
    xlApp->Quit();
    xlApp.reset();
  }
  // The progress window is hidden only when it is loaded.
  if (cx.frmPercentage && cx.frmPercentage->Loaded()) (*cx.frmPercentage)->Hide();
  if (stop) {
    ui::MsgBox(host, *stop);
  } else {
    ui::MsgBox(host, "Done! The screen names have been written over the right roster range.",
               ui::vbOKOnly, grades);
  }
  if (cx.show_course_menu) cx.show_course_menu();
}

}  // namespace course
