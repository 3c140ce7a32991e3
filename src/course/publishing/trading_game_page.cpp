#include "course/publishing/trading_game_page.h"

#include <optional>
#include <string>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_files.h"
#include "course/common/roster_access.h"
#include "course/publishing/page_run.h"
#include "course/settings/course_state.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/file_names.h"
#include "ui/host.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
// The grader's sheet: headings in row 10, one student per row below, the student number in C
// and the screen name in AB.
constexpr int kHeadingRow = 10;
constexpr int kNumberColumn = 3;
constexpr int kScreenNameColumn = 28;
// Roster cells right of a student number: the screen name.
constexpr int kRosterScreenName = 4;
constexpr const char* kDateAndTime = "m/d/yyyy h:mm AM/PM";
constexpr const char* kMeanLabel = "Class mean";

// The label of a grader's workbook name: the text between its first two underscores, all after
// the first when there is no second, the whole name when there is none.
std::string GraderLabel(const std::string& name) {
  const std::size_t first = name.find('_');
  if (first == std::string::npos) return name;
  const std::size_t second = name.find('_', first + 1);
  return name.substr(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1);
}

// Values compared as the spreadsheet gives them; an error value equals nothing.
bool SameValue(const xl::Value& cell, const std::optional<office::vb::Variant>& number) {
  return number && !cell.IsError() && office::vb::Equal(xl::ToVariant(cell), *number);
}

class TradingGamePage : PageRun {
 public:
  explicit TradingGamePage(CourseContext& cx) : PageRun(cx), st_(cx.course) {}
  void Run();

 private:
  void OpenGraderFile(const std::string& grader);
  void ReadRoster();
  void MatchScreenNames();
  void RemoveConfidentialData();
  void Publish();

  CourseState& st_;
  std::string page_;
  std::string page_xls_;
  std::optional<xl::Workbook> book_;
  std::optional<xl::Worksheet> sheet_;
  long long n_ = 0;
  // The roster's student numbers (none for an error value) and screen names, in roster order.
  std::vector<std::optional<office::vb::Variant>> numbers_;
  std::vector<std::string> screen_names_;
};

void TradingGamePage::Run() {
  std::string grader;
  for (;;) {
    grader = ui::InputBox(cx_.host, "Type the name of the file from the grader.", "Filename.xls??",
                          "lab_Online_" + st_.sTerm);
    if (grader.empty()) return;
    const std::optional<std::string> fault =
        platform::FileNamePartFault("The name of the grader's file", grader);
    if (!fault) break;
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation, "Filename.xls??");
  }
  for (;;) {
    page_ = ui::InputBox(cx_.host, "Type the name of the web page to be made.", "Filename.htm??",
                         "TG-" + GraderLabel(grader));
    if (page_.empty()) return;
    std::optional<std::string> fault = platform::FileNamePartFault("The page name", page_);
    if (!fault) {
      fault = CourseFileFault(st_, page_, {page_ + ".xls", page_ + ".htm"}, {{grader + ".xls"}});
    }
    if (!fault) break;
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation, "Filename.htm??");
  }
  page_xls_ = page_ + ".xls";
  Progress("Opening courier/lab file...", 20);
  const bool made = Completed(
      [&] {
        Step("Excel could not be started.", [&] { StartPageExcel(); });
        OpenGraderFile(grader + ".xls");
        ReadRoster();
        MatchScreenNames();
        RemoveConfidentialData();
        Publish();
      },
      "No TG page was made, and no file of this run was kept.");
  if (!made) return;
  Ready(std::string("OK, the TG scores have been written and saved to this file ") + kCrLf +
        GradesText(page_ + ".htm") + kTwoLines +
        "It is ready to go public by uploading to the website!");
}

// Opens the grader's workbook read-only and finds its student rows.
void TradingGamePage::OpenGraderFile(const std::string& grader) {
  Step("The grader's workbook " + GradesText(grader) + " could not be opened.", [&] {
    book_ = OpenData(GradesPath(grader), true);
    X().Calculation(xl::kCalculationManual);
  });
  Step("The grader's workbook " + GradesText(grader) + " has no name student_number.", [&] {
    X().Goto("student_number");
    n_ = X().Selection().Rows().Count();
    sheet_ = X().ActiveSheet();
  });
}

void TradingGamePage::ReadRoster() {
  const std::string roster = GradesText(st_.sRoster);
  std::optional<xl::Workbook> book;
  Step("The roster " + roster + " could not be opened.",
       [&] { book = OpenRoster(X(), st_.sDirGrades.value_or(""), st_.sRoster); });
  xl::Range numbers = xl::Range::Nothing();
  Step("The roster " + roster + " has no name student_number.",
       [&] { numbers = StudentNumbers(*book); });
  Step("Reading the screen names of the roster " + roster + " failed.", [&] {
    const long long m = numbers.Count();
    TickCount() = 0;
    for (long long k = 1; k <= m; ++k) {
      const xl::Value number = StudentCell(numbers, static_cast<int>(k), 0).Value();
      numbers_.push_back(number.IsError() ? std::nullopt : std::optional(xl::ToVariant(number)));
      screen_names_.push_back(
          CellText(StudentCell(numbers, static_cast<int>(k), kRosterScreenName)));
      Tick(10, "Getting screen names from lecture roster " + std::to_string(k) + " students ",
           90.0 * static_cast<double>(k) / static_cast<double>(m));
    }
    book->Close(false);
  });
}

void TradingGamePage::MatchScreenNames() {
  Step("Matching the screen names into " + GradesText(page_xls_) + " failed.", [&] {
    TickCount() = 0;
    for (long long r = 1; r <= n_; ++r) {
      const int row = kHeadingRow + static_cast<int>(r);
      const xl::Value number = sheet_->Cells(row, kNumberColumn).Value();
      for (std::size_t k = 0; k < numbers_.size(); ++k) {
        if (!SameValue(number, numbers_[k])) continue;
        WriteAsText(sheet_->Cells(row, kScreenNameColumn), screen_names_[k]);
        break;
      }
      Tick(10, "Matching screen names into TG file " + std::to_string(r) + " students ",
           90.0 * static_cast<double>(r) / static_cast<double>(n_));
    }
  });
}

// The page's columns are the grader's columns from AB on. Their formulas refer to the grader's
// parameters in the columns that go, so they become values before those columns are deleted.
void TradingGamePage::RemoveConfidentialData() {
  Step("Replacing the formulas of the page's columns by their values failed.", [&] {
    X().Calculate();
    sheet_->Columns("A:AJ").Hidden(false);
    sheet_->Columns("AC:AJ").Copy();
    sheet_->Columns("AC:AJ").PasteSpecial(xl::kPasteValues);
    X().CutCopyMode(false);
  });
  Step("Deleting the columns of names, student numbers and e-mail addresses failed.",
       [&] { sheet_->Columns("A:AA").Delete(xl::kShiftToLeft); });
  // The grader's other sheets (the sign-up sheets list every student by name) are not part of
  // the page, and the page's workbook is saved whole.
  Step("Deleting the grader's other sheets failed.", [&] {
    sheet_->Visible(true);
    for (int s = book_->Sheets().Count(); s >= 1; --s) {
      xl::Worksheet other = book_->Sheets().Item(s);
      if (other != *sheet_) other.Delete();
    }
  });
  Progress("Removing confidential data...", 60);
  // The raw points leave the headings, the students and their mean, so that the total stands
  // under "TG total points" in each of them.
  const std::string mean_row = std::to_string(n_ + kHeadingRow + 1);
  Step("Deleting the first score column of the student rows failed.", [&] {
    sheet_->Range("B" + std::to_string(kHeadingRow) + ":B" + mean_row).Delete(xl::kShiftToLeft);
  });
  Step("Deleting the grader's rows failed.", [&] {
    sheet_->Rows(std::to_string(n_ + 12) + ":" + std::to_string(n_ + 19)).Delete(xl::kShiftUp);
  });
  Step("Formatting the page failed.", [&] {
    sheet_->Columns("A").ColumnWidth(36);
    sheet_->Columns("B:I").ColumnWidth(12);
    for (const char* column : {"D", "F", "H"}) sheet_->Columns(column).ColumnWidth(36);
    sheet_->Range("A1").Formula("=Now()");
    sheet_->Range("A1").NumberFormat(kDateAndTime);
    WriteAsText(sheet_->Range("B10"), "TG total points");
    WriteAsText(sheet_->Range("A" + mean_row), kMeanLabel);
  });
}

void TradingGamePage::Publish() {
  const std::string htm = page_ + ".htm";
  // The page's workbook is written for the first time now, when the names, numbers and e-mail
  // addresses are gone: a run stopped before this point has written nothing of them anywhere.
  SaveAs("Saving " + GradesText(page_xls_) + " failed.", *book_, page_xls_);
  std::optional<xl::PublishObject> item;
  Step("Publishing " + GradesText(htm) + " failed.", [&] {
    item = book_->PublishObjects().Add(xl::publish::kSourceSheet, RunPath(htm), "Quizzes", "",
                                       xl::publish::kHtmlStatic, "TG1-Online_2713", "");
    item->Publish(true);
  });
  Step("Closing " + GradesText(page_xls_) + " failed.", [&] {
    item->AutoRepublish(false);
    book_->Close(true);
  });
}

}  // namespace

void PublishTradingGamePage(CourseContext& cx) {
  TradingGamePage(cx).Run();
}

}  // namespace course
