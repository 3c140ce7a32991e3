/*
 * Makes the class standings page. Run asks for confirmation, then Make reloads the course
 * settings, starts Excel, and saves the standings template under the page name the teacher gives.
 * It writes the course and date header, collects the roster rows with numeric student numbers, and
 * writes them into the page. Make then tidies and may rank the table, offers a hand edit, and
 * saves an .htm copy. Files go through files_ and are committed only at the very end of Make. A
 * Declined throw ends quietly; an office::Error goes to Fail, which keeps Excel open for the
 * teacher.
 */
#include "course/standings/standings.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/course_files.h"
#include "course/common/course_log.h"
#include "course/common/course_run.h"
#include "course/common/host_alert_prompts.h"
#include "course/common/roster_access.h"
#include "course/common/teacher_workbooks.h"
#include "course/common/template_access.h"
#include "course/settings/load_course_settings.h"
#include "course/standings/standings_key.h"
#include "course/standings/standings_rows.h"
#include "course/standings/standings_table.h"
#include "office/excel/files/cell_format.h"
#include "office/excel/object_model/add_ins.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "platform/staged_files.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
constexpr const char* kTemplate = "master_AfterEverything.xls";
constexpr const char* kToolPakFile = "analys32.xll";
constexpr const char* kToolPak = "Analysis ToolPak";
constexpr int kWebPage = 44;

constexpr const char* kSortKeyPrompt =
    "Enter integer 1,2,3 or 4 to rank students by that exam.\r\nThe preceding also deletes unused "
    "columns.\r\n\r\nEnter 3x to sort on exam3 and show the TG column.\r\nEnter 5 to sort and rank "
    "by Course Score and show ALL columns.\r\nEnter v to View the Leaderboard.";
constexpr const char* kEditQuestion =
    "The procedure proceeded without special errorhandling and already saved "
    "Standings.xls.\r\n\r\nClick YES to view/edit the already-saved "
    "Standings.xls.\r\n\r\n\r\nClick "
    "NO to close Standings.xls normally";
constexpr const char* kEditWait = "DON'T CLICK OK until editing is complete.\r\nDo NOT Quit Excel.";
constexpr const char* kKnownKeys =
    "Enter 1, 2, 3 or 4 (an exam), 3x, 5 (the course score), 7 (the table as it stands) or v (a "
    "look at the table).";
constexpr const char* kMissingFile =
    "Cannot find requested file for opening. Please make sure all files are in place.";

// A range of the header: centred across its columns, merged.
struct HeaderRange {
  const char* address;
  int vertical;
  bool wrap;
};

// Each of rows 1 to 3 is merged across A to H; row 1 sits at the bottom of its cells, while rows 2
// and 3 are centred and wrap.
constexpr HeaderRange kHeader[] = {{"A1:H1", xl::xl::kBottom, false},
                                   {"A2:H2", xl::xl::kCenter, true},
                                   {"A3:H3", xl::xl::kCenter, true}};

// One standings make built on CourseRun, which supplies the Excel instance X() and the progress
// and menu helpers. st_ refers to the context's course state, not a copy, so settings reloaded in
// Make are seen through it.
class Standings : CourseRun {
 public:
  explicit Standings(CourseContext& cx) : CourseRun(cx), st_(cx.course) {}
  void Run();

 private:
  // The teacher ended the run: Cancel at a question, or No to replacing a file of the page's
  // name. It ends without a word and nothing of it is written.
  struct Declined {};

  void Make();
  // The page name as typed; a name that cannot be a file of the grades folder, or is a course
  // file, is refused with a message and asked again. Cancel ends the run (Declined).
  std::string AskPageName(const std::string& default_page);
  // Saves the workbook as the run's file of the grades folder, made aside until the run ends well;
  // asks first, as a save does, whether to replace what stands at that name (Declined on No).
  void SaveAsRunFile(xl::Workbook& book, const std::string& file, std::optional<int> format);
  // Throws office::Error 53 when the file is not there. Excel reports a missing file as any
  // failed open (1004), so the run looks first to tell the teacher which it is.
  static void RequireFile(const std::string& path);
  // Path of a file in the grades folder; an unset folder gives an empty folder part.
  std::string Grades(const std::string& file) const {
    return platform::JoinPath(st_.sDirGrades.value_or(""), file);
  }
  void WriteHeader();
  void RenewToolPak();
  // The teacher's sort key, after any looks at the table. Cancel ends the run (Declined).
  std::string AskSortKey();
  // Names the scores copied as empty in the course log.
  void LogUnrankable(const std::vector<UnrankableScore>& scores) const;
  void OfferEdit();
  void Fail(const office::Error& error);

  CourseState& st_;
  // Header text for A1 (course and term) and A2 (publication date and time).
  std::string course_line_;
  std::string date_line_;
  // Page name without extension, set by AskPageName; the .xls and .htm files take their names from
  // it.
  std::string page_;
  // Made once the course settings are read again, in the grades folder they give.
  std::optional<platform::StagedFiles> files_;
};

void Standings::Run() {
  // Set before the question, so the roster type changes even when the teacher answers No.
  st_.sRosterType = kOnlineRosterType;
  const std::time_t now = cx_.clock();
  // The header lines use the settings as they stand before Make reads them again.
  course_line_ = st_.sCourse + "  " + st_.sTerm;
  date_line_ = "   Publication date: " + ShortDate(now) + " " + LongTime(now);
  const std::string question =
      "You have requested to generate the class standings on a web-page for: " +
      std::string(kCrLf) + st_.sCourse + " in folder" + kCrLf + st_.sDirGrades.value_or("") +
      kTwoLines +
      "The procedure assumes that the lecture roster contains imported screen names and scores "
      "for online quizzes & exams." +
      kTwoLines + "Click Yes to continue." + kCrLf + "Click No to Cancel.";
  // Any answer but Yes returns to the course menu without starting Excel.
  if (ui::MsgBox(cx_.host, question, ui::vbYesNo, "And the standings are...") != ui::vbYes) {
    ShowCourseMenu();
    return;
  }
  try {
    Make();
  } catch (const Declined&) {
    // Cancel or No: Excel is quit and the menu shown without a message; files_ is never committed
    // on this path.
    QuitExcel();
    HideProgress();
    ShowCourseMenu();
  } catch (const office::Error& error) {
    Fail(error);
  }
}

void Standings::Make() {
  LoadCourseSettings(cx_);
  // Set again after the read, since reading the settings may change the roster type.
  st_.sRosterType = kOnlineRosterType;
  files_.emplace(st_.sDirGrades.value_or(""));
  // Thrown as an office::Error so that Fail reports it with its number.
  if (!StartExcel()) throw office::Error(office::err::kCannotCreateObject, "Excel could not start");
  const std::string default_page = "standings" + DateStamp(cx_.clock());
  RequireFile(platform::JoinPath(cx_.template_folder, kTemplate));
  xl::Workbook standings = OpenTemplate(X(), cx_.template_folder, kTemplate);
  page_ = AskPageName(default_page);
  // The template is saved under the page name before any writes, so WriteHeader and later saves go
  // to the run's own file.
  SaveAsRunFile(standings, page_ + ".xls", std::nullopt);
  WriteHeader();

  RequireFile(Grades(st_.sRoster));
  const xl::Workbook roster = OpenRoster(X(), st_.sDirGrades.value_or(""), st_.sRoster);
  RenewToolPak();
  X().Calculate();
  const xl::Range numbers = StudentNumbers(roster);
  const int positions = static_cast<int>(numbers.Count());
  StandingsSlots slots = CollectStandingsRows(*this, numbers);
  // Closes the active workbook unsaved, then brings the page back by name for the write.
  X().ActiveWorkbook().Close(false);
  X().Workbooks().Item(page_ + ".xls").Activate();
  WriteStandingsRows(*this, slots, positions);

  // Students start on row 5 under the header, so N positions end on row N + 4; for example, 120
  // positions end on row 124.
  const int last_row = positions + 4;
  // The untrimmed table is saved before the teacher is asked for a key.
  X().ActiveWorkbook().Save();
  TidyStandingsTable(X(), last_row);
  FormatHundredPointOneCells(X());
  // Unrankable scores are logged only once a key is given, so Cancel at the key question logs
  // nothing.
  const std::string key = AskSortKey();
  LogUnrankable(slots.unrankable);
  // Key 7 skips ranking and publishes the table as it stands.
  if (ReadStandingsAnswer(key) == StandingsAnswer::kRank) {
    RankStandings(X(), page_ + ".xls", ChooseStandingsColumns(key, last_row), last_row);
  }
  X().ActiveWorkbook().Save();
  OfferEdit();
  xl::Workbook finished = X().ActiveWorkbook();
  // kWebPage is passed as the SaveAs file format for the .htm copy, which asks about replacing
  // just as the .xls save does.
  SaveAsRunFile(finished, page_ + ".htm", kWebPage);
  QuitExcel();
  // Commit runs only after every question and after Excel has quit, so a Declined or an error at
  // any earlier step leaves it undone.
  files_->Commit();
  HideProgress();
  ShowCourseMenu();
}

// Checks the name as a file-name part, then against the course's files for both the .xls and the
// .htm it will make. A fault is shown and the question is asked again with the same default.
std::string Standings::AskPageName(const std::string& default_page) {
  for (;;) {
    const std::string page = ui::InputBox(
        cx_.host,
        "You have requested to generate the class standings on a web-page.  The procedure "
        "assumes that the roster contains all scores and screen names." +
            std::string(kTwoLines) + "Enter the filename for the desired standings page.",
        "Filename OK?  " + st_.sDirGrades.value_or(""), default_page);
    if (page.empty()) throw Declined{};
    std::optional<std::string> fault = platform::FileNamePartFault("The page name", page);
    if (!fault) {
      fault = CourseFileFault(st_, page, {page + ".xls", page + ".htm"}, {{}, false});
    }
    if (!fault) return page;
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation, "Filename OK?");
  }
}

void Standings::SaveAsRunFile(xl::Workbook& book, const std::string& file,
                              std::optional<int> format) {
  // The replace question names the real grades-folder path, while the save goes to the staged path
  // that files_ gives.
  if (!MayReplace(cx_.host, Grades(file))) throw Declined{};
  if (format)
    book.SaveAs(files_->PathOf(file), format, false, false);
  else
    book.SaveAs(files_->PathOf(file));
}

void Standings::RequireFile(const std::string& path) {
  std::error_code ec;
  // The error_code form makes an unreadable path count as missing instead of throwing a filesystem
  // error.
  if (!std::filesystem::is_regular_file(path, ec))
    throw office::Error(office::err::kFileNotFound, "File not found");
}

void Standings::WriteHeader() {
  // Each range is selected, formatted, unmerged and merged again, so the text in A1 and A2 spans A
  // to H.
  for (const HeaderRange& header : kHeader) {
    xl::Range range = X().Range(header.address);
    range.Select();
    range.HorizontalAlignment(xl::xl::kCenter);
    range.VerticalAlignment(header.vertical);
    range.WrapText(header.wrap);
    range.Orientation(0);
    range.AddIndent(false);
    range.IndentLevel(0);
    range.ShrinkToFit(false);
    range.ReadingOrder(xl::xl::kContext);
    range.MergeCells(false);
    range.Merge();
  }
  WriteAsText(X().Range("A1"), course_line_);
  WriteAsText(X().Range("A2"), date_line_);
  X().Rows(4).AutoFit();
}

// Finds the add-in by file name, case-insensitively, then turns it off and on by its display name;
// if the file is not listed, nothing changes.
void Standings::RenewToolPak() {
  xl::AddIns add_ins = X().AddIns();
  for (int i = 1; i <= add_ins.Count(); ++i) {
    if (!platform::EqualsNoCase(add_ins.Item(i).Name(), kToolPakFile)) continue;
    add_ins.Item(kToolPak).Installed(false);
    add_ins.Item(kToolPak).Installed(true);
    return;
  }
}

std::string Standings::AskSortKey() {
  for (;;) {
    const std::string key = ui::InputBox(cx_.host, kSortKeyPrompt, "Sort key?", "1");
    if (key.empty()) throw Declined{};
    // "v" shows the workbooks and an unknown key is explained; both ask again, so only rank keys
    // and 7 return.
    switch (ReadStandingsAnswer(key)) {
      case StandingsAnswer::kShowTeacher:
        X().Visible(true);
        ShowWorkbooksToTeacher(X(), cx_.host, cx_.launcher);
        break;
      case StandingsAnswer::kUnknown:
        ui::MsgBox(cx_.host, "\"" + key + "\" is not a sort key." + kTwoLines + kKnownKeys,
                   ui::vbOKOnly | ui::vbExclamation, "Sort key?");
        break;
      default:
        return key;
    }
  }
}

// The log is opened only when there are scores to name, with one line per blanked score giving its
// roster row and screen name.
void Standings::LogUnrankable(const std::vector<UnrankableScore>& scores) const {
  if (scores.empty()) return;
  const CourseLog log(st_.sDirGrades.value_or(""), cx_.clock());
  log.Title(" Class standings " + page_);
  for (const UnrankableScore& score : scores) {
    log.Exception("Roster row " + std::to_string(score.roster_row) + " (" + score.screen_name +
                  "): " + score.column + " \"" + score.shown +
                  "\" is not a number; it counts as an empty score.");
  }
}

// Excel is visible only while the teacher edits, and the edits are saved after it is hidden again.
void Standings::OfferEdit() {
  if (ui::MsgBox(cx_.host, kEditQuestion, ui::vbYesNo, "Edit Standings.xls?") != ui::vbYes) return;
  X().Visible(true);
  LetTeacherEditWorkbook(X().ActiveWorkbook(), cx_.host, cx_.launcher, kEditWait);
  X().Visible(false);
  X().ActiveWorkbook().Save();
}

void Standings::Fail(const office::Error& error) {
  // ResumeNext runs each display step so that a failure while showing Excel does not stop the
  // report.
  office::ResumeNext next;
  if (HasExcel()) next([&] { X().Visible(true); });
  // Error 53 from RequireFile gets the missing-file message; any other number is shown with
  // Excel's description.
  if (error.Number() == office::err::kFileNotFound) {
    ui::MsgBox(cx_.host, kMissingFile, ui::vbOKOnly | ui::vbCritical,
               ui::WarningTitle("cmdStandings"));
  } else {
    ui::MsgBox(cx_.host,
               "Excel reports these errors: " + std::to_string(error.Number()) + "\r " +
                   error.Description() + kTwoLines +
                   "To make standings Exit Rostellan, Quit Corvane, and retry the Make Standings "
                   "procedure.",
               ui::vbOKOnly | ui::vbCritical,
               std::string(ui::kProgramTitle) + ": Excel failed inside Excel.");
  }
  if (HasExcel()) {
    next([&] { X().Visible(true); });
    next([&] { ShowWorkbooksToTeacher(X(), cx_.host, cx_.launcher); });
    // KeepExcel leaves the instance in the context's slot instead of quitting it.
    KeepExcel();
  }
  ShowCourseMenu();
}

}  // namespace

void cmdStandings(CourseContext& cx) {
  Standings(cx).Run();
}

}  // namespace course
