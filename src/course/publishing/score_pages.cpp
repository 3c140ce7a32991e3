/*
 * Builds two public pages from an exam's analyzer workbook through PageRun's steps.
 * ScorePages::Run derives a file stem from the document name and, inside one Completed block,
 * starts Excel, opens the analyzer, strips and saves the student scores, then reopens the analyzer
 * for the question statistics. OpenAnalyzer runs twice because StudentScores closes the workbook
 * it edited; book_ holds whichever workbook is current. Each action goes through Step together
 * with the message that names it if it fails. Files are first written only once the confidential
 * parts are gone.
 */
#include "course/publishing/score_pages.h"

#include <optional>

#include "course/common/cell_text.h"
#include "course/common/course_log.h"
#include "course/common/exam_analyzer.h"
#include "course/publishing/page_run.h"
#include "course/settings/course_state.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/xl_constants.h"
#include "ui/host.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
// A document shorter than this cannot yield a stem; for "Exam3Ver1.doc" (13 characters) the stem
// is "Exam3".
constexpr std::size_t kDocumentEnding = 8;  // "Ver1.doc"

class ScorePages : PageRun {
 public:
  ScorePages(CourseContext& cx, std::string exam_number)
      : PageRun(cx), exam_number_(std::move(exam_number)) {}
  void Run(const std::string& document);

 private:
  void OpenAnalyzer();
  void StudentScores();
  void QuestionStats();
  // The student scores sheet's title: the term, the exam and today's date.
  std::string Title() const;

  // With stem "Exam3", File("QuestionStats.htm") gives "Exam3QuestionStats.htm".
  std::string File(const std::string& name) const { return stem_ + name; }

  std::string exam_number_;
  std::string stem_;
  std::string analyzer_;
  // Empty until OpenAnalyzer succeeds; reassigned by the second OpenAnalyzer.
  std::optional<xl::Workbook> book_;
};

void ScorePages::Run(const std::string& document) {
  if (document.size() < kDocumentEnding) {
    ui::MsgBox(cx_.host, "The exam document name \"" + document +
                             "\" is too short to name an Exam Analyzer, so no score page was "
                             "made.");
    return;
  }
  stem_ = document.substr(0, document.size() - kDocumentEnding);
  // Written into the shared course state before any step, so it is set even when the run fails.
  cx_.course.sAnalyzerFile = LibraryAnalyzerName(document);
  analyzer_ = GradesText(cx_.course.sAnalyzerFile);
  Progress("Opening exam analyzer file...", 20);
  const bool made = Completed(
      [&] {
        Step("Excel could not be started.", [&] { StartPageExcel(); });
        OpenAnalyzer();
        StudentScores();
        QuestionStats();
      },
      "No score page was made, and no file of this run was kept.");
  // A failed run returns here, after Completed has shown the message given above.
  if (!made) return;
  Ready(std::string("OK, the student scores and responses have been saved to this webpage ") +
        kCrLf + GradesText(File("StudentScores.htm")) + kTwoLines +
        "and the question item analysis and statistics have been saved to " + kCrLf +
        GradesText(File("QuestionStats.htm")) + kTwoLines +
        "These are ready to go public by uploading to the website!");
}

// Opens the analyzer, read-only and in manual calculation, and goes to its student block.
void ScorePages::OpenAnalyzer() {
  // Calculation is set to manual after the open, so recalculation happens only at the explicit
  // Calculate calls after sorting.
  Step("The Exam Analyzer " + analyzer_ + " could not be opened.", [&] {
    book_ = OpenData(GradesPath(cx_.course.sAnalyzerFile), true);
    X().Calculation(xl::kCalculationManual);
  });
  Step("The Exam Analyzer " + analyzer_ + " has no sheet RawData.",
       [&] { X().Sheets().Item("RawData").Select(); });
  Step("The Exam Analyzer " + analyzer_ + " has no name only_sort_this_data.",
       [&] { X().Goto("only_sort_this_data"); });
}

void ScorePages::StudentScores() {
  Step("Sorting the students by their points failed.", [&] {
    // Sorts the selection left by OpenAnalyzer (the only_sort_this_data range) on column G,
    // largest first.
    X().Selection().Sort(X().Range("G12"), xl::kDescending, std::nullopt, xl::kAscending, 0);
    X().Calculate();
  });
  // A sheet or a shape that is not there is passed over: there is nothing to delete.
  office::ResumeNext missing;
  std::optional<xl::Worksheet> analysis;
  // Under ResumeNext a missing sheet leaves `analysis` empty instead of failing the run.
  missing([&] { analysis = X().Sheets().Item("Analysis"); });
  if (analysis) Step("Deleting the sheet Analysis failed.", [&] { analysis->Delete(); });
  std::optional<xl::Shape> box;
  // RawData is selected again because deleting Analysis can change the active sheet, and the text
  // box is looked up on the active sheet.
  Step("Selecting the sheet RawData failed.", [&] { X().Sheets().Item("RawData").Select(); });
  missing([&] { box = X().ActiveSheet().Shapes().Item("Text Box 2"); });
  if (box) Step("Deleting the text box \"Text Box 2\" failed.", [&] { box->Delete(); });
  Progress("Removing confidential data...", 40);

  // The formulas become values first because the rows and columns deleted next hold what they
  // refer to.
  Step("Replacing the formulas of columns A to K by their values failed.", [&] {
    X().Columns("A:K").Copy();
    X().Columns("A:K").PasteSpecial(xl::kPasteValues);
    X().CutCopyMode(false);
  });
  Step("Deleting the rows above the headings and the rows of the keys failed.", [&] {
    // Once rows 1 to 6 are gone, the headings from row 7 stand in row 1, and the key rows,
    // formerly 8 to 11, are now 2 to 5.
    X().Rows("1:6").Delete(xl::kShiftUp);
    X().Rows("2:5").Delete(xl::kShiftUp);
  });
  Step("Deleting the columns of names, student numbers and answers failed.", [&] {
    X().Columns("A:B").Delete(xl::kShiftToLeft);
    X().Columns("F:G").Delete(xl::kShiftToLeft);
    X().Columns("H:AG").Delete(xl::kShiftToLeft);
  });
  Step("Setting the column widths failed.", [&] {
    X().Columns("A").ColumnWidth(33);
    X().Columns("B").ColumnWidth(32);
  });
  Progress("Formatting cells...", 60);
  Step("Moving the screen names to column A failed.", [&] {
    // Cutting G and inserting it before A moves the screen names to column A and shifts the
    // remaining columns one to the right.
    X().Columns("G").Cut();
    X().Columns("A").Insert(xl::kShiftRight);
    X().Columns("A").ColumnWidth(28);
  });
  Step("Writing the headings and the title failed.", [&] {
    X().Columns("A:K").Interior().ColorIndex(xl::kColorIndexNone);
    WriteAsText(X().Range("D1"), "Score (70=C-minus)");
    WriteAsText(X().Range("G1"), "Version");
    // The inserted row pushes the headings to row 2 and frees row 1 for the title in B1.
    X().Rows(1).Insert(xl::kShiftDown);
    WriteAsText(X().Range("B1"), Title());
  });
  Progress("Saving files...", 80);
  // The copy is written for the first time now, when nothing confidential is left in it: a run
  // stopped before this point has written nothing of the students anywhere.
  SaveAs("Saving " + GradesText(File("StudentScores.xls")) + " failed.", *book_,
         File("StudentScores.xls"));
  SaveAs("Saving " + GradesText(File("StudentScores.htm")) + " failed.", *book_,
         File("StudentScores.htm"), xl::file_format::kHtml);
  Step("Closing the student scores failed.", [&] { book_->Close(); });
}

void ScorePages::QuestionStats() {
  // Reopens the analyzer from disk, since the edited workbook was saved under other names and
  // closed.
  OpenAnalyzer();
  // The whole analyzer, re-sorted: a copy kept in the grades folder, never posted.
  SaveAs("The copy " + GradesText(File("QuestionStats.xls")) + " could not be saved.", *book_,
         File("QuestionStats.xls"));
  Step("Sorting the students by key and points failed.", [&] {
    // Row 16 is used here where StudentScores sorted from row 12; the sort is on column B, then G,
    // both ascending.
    X().Selection().Sort(X().Range("B16"), xl::kAscending, X().Range("G16"), xl::kAscending, 0);
    X().Calculate();
  });
  Step("Copying the question statistics of the sheet Analysis failed.", [&] {
    X().Sheets().Item("Analysis").Select();
    X().Range("J1:AL62").Select();
    X().Selection().Copy();
  });
  std::optional<xl::Workbook> page;
  Step("Pasting the question statistics into a new workbook failed.", [&] {
    page = X().Workbooks().Add();
    // The first paste brings the formats; the second overwrites the cells with values.
    X().Range("A1").PasteSpecial(xl::kPasteAllUsingSourceTheme);
    // The values come from the analyzer's cells: a pasted formula that reads its own position
    // (a heading made of COLUMN()) would show another value in the new place.
    X().Range("A1").PasteSpecial(xl::kPasteValues);
    X().CutCopyMode(false);
    X().Columns("A").ColumnWidth(36);
    X().Columns("AB").ColumnWidth(26);
  });
  SaveAs("Saving " + GradesText(File("QuestionStats.htm")) + " failed.", *page,
         File("QuestionStats.htm"), xl::file_format::kHtml);
  Step("Closing the question statistics failed.", [&] {
    // The page is saved on closing, then the sorted copy is activated and saved as it closes.
    page->Close(true);
    book_->Activate();
    book_->Close(true);
  });
}

std::string ScorePages::Title() const {
  // The two spaces before the date are part of the title.
  return cx_.course.sTerm + ", Exam " + exam_number_ + ",  " + ShortDate(cx_.clock());
}

}  // namespace

void PublishScorePages(CourseContext& cx, const std::vector<std::string>& key_fields,
                       const std::string& exam_number) {
  // With no key fields the document is empty, so Run stops at its too-short box.
  ScorePages(cx, exam_number).Run(key_fields.empty() ? std::string() : key_fields.front());
}

}  // namespace course
