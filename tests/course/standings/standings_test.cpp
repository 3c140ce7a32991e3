// The class standings on a roster grown from the roster template: the confirmation, the header,
// the rows by the roster's columns, the ranking and trimming by each sort key, the teacher's edit,
// the web page, and the failures with what they leave behind.
#include "course/standings/standings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "course_templates.h"
#include "office/common/html_text.h"
#include "office/excel/files/cell_format.h"
#include "office/excel/object_model/format_objects.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "program/excel_setup.h"
#include "standings_fixture.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using testing::StandingsTest;

// The title of the failure box when a step inside Excel fails.
constexpr const char* kFailedTitle = "Corvane: Excel failed inside Excel.";
// The expected end of that failure box's prompt.
constexpr const char* kRetry =
    "\r\n\r\nTo make standings Exit Rostellan, Quit Corvane, and retry the Make Standings "
    "procedure.";
// The first student's screen name, used to check that the page escapes HTML.
constexpr const char* kScript = "<script>x</script> & \"y\"";

// The displayed texts of columns 1 to `columns` of one row.
std::vector<std::string> RowTexts(const xl::Worksheet& sheet, int row, int columns) {
  std::vector<std::string> texts;
  for (int c = 1; c <= columns; ++c) texts.push_back(sheet.Cells(row, c).Text());
  return texts;
}

// The displayed texts of table rows 5 to 10. Class has six positions, so row 10 shows whether a
// row was left out.
std::vector<std::string> ColumnTexts(const xl::Worksheet& sheet, int column) {
  std::vector<std::string> texts;
  for (int row = 5; row <= 10; ++row) texts.push_back(sheet.Cells(row, column).Text());
  return texts;
}

TEST_F(StandingsTest, NoOpensNothingYetTheRosterTypeIsTheStandings) {
  Class();
  host.ExpectMsgBox(ui::vbNo);
  CourseContext cx = Context();
  int started = 0;
  // Counts starts of Excel, so the test can show that No starts none.
  cx.start_excel = [&] {
    ++started;
    return std::make_unique<xl::Application>();
  };
  cmdStandings(cx);

  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].title, "And the standings are...");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbYesNo);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "You have requested to generate the class standings on a web-page for: \r\nMk215 "
            "Finance in folder\r\n" +
                grades +
                "/\r\n\r\nThe procedure assumes that the lecture roster contains imported screen "
                "names and scores for online quizzes & exams.\r\n\r\nClick Yes to continue.\r\n"
                "Click No to Cancel.");
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  // The roster type is set even though the run stops at No.
  EXPECT_EQ(course.sRosterType, "eExam+eQuiz");
  EXPECT_EQ(course.sCourse, "Mk215 Finance") << "the settings are not reloaded";
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(fs::exists(grades + "/" + kPage + ".xls"));
}

// Key 1 on 5 January 2021 with the default page name, in the program's Excel set-up, whose
// Analysis ToolPak is switched off and on again.
TEST_F(StandingsTest, RanksByExamOneAndKeepsItsColumns) {
  Class();
  // ExcelSetup keeps its files in this folder; ExcelAddIns.txt is read back below.
  const std::string data = dir.Path() + "/data";
  fs::create_directories(data);
  Confirm();
  Keys({"1"});
  CourseContext cx = Context();
  cx.start_excel = [&] { return std::make_unique<xl::Application>(program::ExcelSetup(data)); };
  cmdStandings(cx);

  // Confirmation, page name, sort key and edit question, in that order.
  ASSERT_EQ(host.Boxes().size(), 4u);
  const ui::testing::BoxRecord& name = host.Boxes()[1];
  EXPECT_EQ(name.title, "Filename OK?  " + grades + "/");
  EXPECT_EQ(name.default_text, kPage);
  EXPECT_EQ(name.prompt,
            "You have requested to generate the class standings on a web-page.  The procedure "
            "assumes that the roster contains all scores and screen names.\r\n\r\nEnter the "
            "filename for the desired standings page.");
  const ui::testing::BoxRecord& key = host.Boxes()[2];
  EXPECT_EQ(key.title, "Sort key?");
  EXPECT_EQ(key.default_text, "1");
  EXPECT_EQ(key.prompt,
            "Enter integer 1,2,3 or 4 to rank students by that exam.\r\nThe preceding also "
            "deletes unused columns.\r\n\r\nEnter 3x to sort on exam3 and show the TG "
            "column.\r\nEnter 5 to sort and rank by Course Score and show ALL columns.\r\nEnter v "
            "to View the Leaderboard.");
  const ui::testing::BoxRecord& edit = host.Boxes()[3];
  EXPECT_EQ(edit.title, "Edit Standings.xls?");
  EXPECT_EQ(edit.buttons, ui::vbYesNo);
  EXPECT_EQ(edit.prompt,
            "The procedure proceeded without special errorhandling and already saved "
            "Standings.xls.\r\n\r\nClick YES to view/edit the already-saved "
            "Standings.xls.\r\n\r\n\r\nClick NO to close Standings.xls normally");
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_EQ(xl_app, nullptr);
  EXPECT_FALSE(host.IsShown("frmPercentage"));
  EXPECT_EQ(course.sRosterType, "eExam+eQuiz");
  // After a finished run, the course name comes from the settings file, unlike after No.
  EXPECT_EQ(course.sCourse, "Reloaded course");
  EXPECT_TRUE(fs::exists(grades + "/" + kPage + ".htm"));
  EXPECT_NE(corvane::testing::TempDir::ReadFile(data + "/ExcelAddIns.txt").find("analys32.xll\t1"),
            std::string::npos);

  const xl::Worksheet sheet = Saved(std::string(kPage) + ".xls");
  // The header takes the course and term held in memory at the click, not the file's "Reloaded
  // course".
  EXPECT_EQ(sheet.Range("A1").Text(), "Mk215 Finance  Fall 2026");
  EXPECT_EQ(sheet.Range("A2").Text(), "   Publication date: 1/5/2021 2:30:15 PM");
  // The three header rows are merged across A to H. Only the first is bottom-aligned and
  // unwrapped.
  for (const char* header : {"A1:H1", "A2:H2", "A3:H3"}) {
    SCOPED_TRACE(header);
    const xl::Range range = sheet.Range(header);
    const bool first = std::string(header) == "A1:H1";
    EXPECT_TRUE(range.MergeCells());
    EXPECT_EQ(range.HorizontalAlignment(), xl::xl::kCenter);
    EXPECT_EQ(range.VerticalAlignment(), first ? xl::xl::kBottom : xl::xl::kCenter);
    EXPECT_EQ(range.WrapText(), !first);
    EXPECT_EQ(range.Orientation(), xl::xl::kHorizontal);
    EXPECT_FALSE(range.ShrinkToFit());
    EXPECT_EQ(range.ReadingOrder(), xl::xl::kContext);
  }
  EXPECT_EQ(RowTexts(sheet, 4, 6),
            (std::vector<std::string>{"Screen name", "Rank", "Lab", "Exam 1", "Course score", ""}));
  // Ranked by exam 1 scores 90, 85, 85, 70 and fay's empty score. "Lecture B" is left out, so row
  // 10 is empty.
  EXPECT_EQ(ColumnTexts(sheet, 1),
            (std::vector<std::string>{kScript, "dee", "0042", "eve", "fay", ""}));
  // The two 85s share rank 2 and the next rank is 4.
  EXPECT_EQ(ColumnTexts(sheet, 2), (std::vector<std::string>{"1", "2", "2", "4", "5", ""}))
      << "the position without a student gets no rank";
  // dee's lab "=1/0" shows as the text "Error 2007", and fay's empty lab stays empty.
  EXPECT_EQ(ColumnTexts(sheet, 3),
            (std::vector<std::string>{"42", "Error 2007", "B07", "B09", "", ""}));
  EXPECT_TRUE(sheet.Range("C5").Value().IsText());
  EXPECT_EQ(ColumnTexts(sheet, 4), (std::vector<std::string>{"90", "85", "85", "70", "", ""}));
  // E6 is dee and E7 is 0042, both at 85.
  EXPECT_GT(sheet.Range("E6").Value().number(), sheet.Range("E7").Value().number())
      << "ties go by the course score, highest first";
  EXPECT_TRUE(sheet.Range("E9").Value().IsNumber()) << "an empty exam score still has its row";
  EXPECT_TRUE(sheet.Range("A5").Font().Bold());
  EXPECT_TRUE(sheet.Range("A10").Font().Bold());
  EXPECT_DOUBLE_EQ(sheet.Columns("C").ColumnWidth(), 22);
  EXPECT_DOUBLE_EQ(sheet.Columns("A").ColumnWidth(), 26);
  EXPECT_EQ(sheet.Range("O3").NumberFormat(), "0.0");
  EXPECT_TRUE(sheet.Range("O3").Font().Bold());
}

// Key 7 leaves the table as written: every position in its row, each column from its roster
// cell.
TEST_F(StandingsTest, RowsFollowTheRosterColumns) {
  Class();
  Confirm();
  Keys({"7"});
  Run();

  // The roster offset read for each of the 12 columns, in key 7's order. Column 3 (the lab) is
  // skipped here because its error value is written as text, and it is checked below.
  const int offsets[] = {4, 76, 3, 55, 57, 15, 26, 37, 48, 69, -3, -2};
  const xl::Worksheet sheet = Saved(std::string(kPage) + ".xls");
  for (int position = 1; position <= 6; ++position) {
    for (int c = 0; c < 12; ++c) {
      SCOPED_TRACE("position " + std::to_string(position) + ", column " + std::to_string(c + 1));
      const xl::Value written = sheet.Cells(4 + position, c + 1).Value();
      // Position 3 is "Lecture B": its row is left empty.
      if (position == 3) {
        EXPECT_TRUE(written.IsEmpty());
      } else if (c != 2) {
        // An empty text written into a cell leaves it empty, as in Excel.
        const xl::Value read = RosterCell(position, offsets[c]);
        EXPECT_EQ(written, read.IsText() && read.text().empty() ? xl::Value() : read);
      }
    }
  }
  // Key 7 keeps roster order, so the empty row stays at position 3.
  EXPECT_EQ(ColumnTexts(sheet, 3),
            (std::vector<std::string>{"42", "B07", "", "Error 2007", "B09", ""}));
  EXPECT_TRUE(sheet.Range("C5").Value().IsText());
  EXPECT_TRUE(sheet.Range("A6").Value().IsText()) << "0042 keeps its zeros";
}

TEST_F(StandingsTest, EachKeySortsByItsExamAndKeepsItsColumns) {
  Class();
  const std::vector<std::string> one = {"Screen name", "Rank", "Lab", "Exam 1", "Course score"};
  const std::vector<std::string> all_exams = {"Screen name", "Rank",        "Lab",
                                              "Exam 1",      "Exam 2",      "Exam 3",
                                              "Exam 4",      "Final grade", "Course score"};
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> headings;
    std::vector<std::string> names;  // column A, top down
  };
  // Key k keeps the exams up to k, and keys 4, 5 and 3x keep all four plus the final grade. 3x
  // orders as key 3, 5 orders by course score, and 7 keeps roster order with every column. "01"
  // acts as 1, and "v" looks at the table before key 2 is given.
  const Case cases[] = {
      {{"01"}, one, {kScript, "dee", "0042", "eve", "fay", ""}},
      {{"2"},
       {"Screen name", "Rank", "Lab", "Exam 1", "Exam 2", "Course score"},
       {"eve", "dee", "0042", kScript, "fay", ""}},
      {{"3"},
       {"Screen name", "Rank", "Lab", "Exam 1", "Exam 2", "Exam 3", "Course score"},
       {"dee", "fay", "0042", kScript, "eve", ""}},
      {{"4"}, all_exams, {"dee", "eve", "fay", "0042", kScript, ""}},
      {{"5"}, all_exams, {"dee", "0042", "eve", kScript, "fay", ""}},
      {{"3x"}, all_exams, {"dee", "fay", "0042", kScript, "eve", ""}},
      {{"7"},
       {"Screen name", "Rank", "Lab", "Lab quizzes", "Lab total", "Exam 1", "Exam 2", "Exam 3",
        "Exam 4", "Trading game", "Final grade", "Course score"},
       {kScript, "0042", "", "dee", "eve", "fay"}},
      {{"v", "2"},
       {"Screen name", "Rank", "Lab", "Exam 1", "Exam 2", "Course score"},
       {"eve", "dee", "0042", kScript, "fay", ""}},
  };
  for (const Case& c : cases) {
    // The page name is built from the last key and the key count, e.g. {"v", "2"} gives "key22"
    // and {"01"} gives "key011".
    const std::string page = "key" + c.keys.back() + std::to_string(c.keys.size());
    SCOPED_TRACE(page);
    // Cleared so that only this case's launches are counted.
    launched.clear();
    Confirm(page);
    Keys(c.keys);
    Run();
    ASSERT_TRUE(fs::exists(grades + "/" + page + ".htm"));
    const xl::Worksheet sheet = Saved(page + ".xls");
    std::vector<std::string> headings = RowTexts(sheet, 4, 13);
    // The first column past the expected headings must be empty, which shows that the unused
    // columns were deleted.
    EXPECT_EQ(headings[c.headings.size()], "");
    headings.resize(c.headings.size());
    EXPECT_EQ(headings, c.headings);
    EXPECT_EQ(ColumnTexts(sheet, 1), c.names);
    if (c.keys.size() > 1) {
      ASSERT_EQ(launched.size(), 1u) << "a look at the table before the key";
      EXPECT_EQ(fs::path(launched[0]).filename(), page + ".xls");
      EXPECT_NE(fs::path(launched[0]).parent_path(), fs::path(grades)) << "a copy, not the file";
    }
  }
}

// The class summary beside the table follows the table through the trimming, in the workbook
// and on the page, although Excel calculates by hand throughout the run.
TEST_F(StandingsTest, ThePageShowsTheTableAsTextWithItsSummary) {
  Class();
  Confirm();
  Keys({"1"});
  Run();

  const xl::Worksheet sheet = Saved(std::string(kPage) + ".xls");
  // The mean of the numeric course scores in E5:E10, the five students, must equal O1.
  double sum = 0;
  int count = 0;
  for (int row = 5; row <= 10; ++row) {
    const xl::Value score = sheet.Cells(row, 5).Value();
    if (score.IsNumber()) sum += score.number(), ++count;
  }
  ASSERT_EQ(count, 5);
  EXPECT_NEAR(sheet.Range("O1").Value().number(), sum / count, 1e-9);

  const std::string page = Page(std::string(kPage) + ".htm");
  for (const std::string& name : {std::string(kScript), std::string("0042")})
    EXPECT_NE(page.find(">" + office::HtmlEscaped(name) + "</td>"), std::string::npos) << name;
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("77700"), std::string::npos) << "no student number is published";
  const std::size_t label = page.find("Class mean course score</td>");
  ASSERT_NE(label, std::string::npos);
  // Skips to the first <td after the label and past its '>'. The text up to "</td>" is the summary
  // value, which must equal O1's displayed text.
  const std::size_t cell = page.find('>', page.find("<td", label)) + 1;
  EXPECT_EQ(page.substr(cell, page.find("</td>", cell) - cell), sheet.Range("O1").Text());
}

// The page of the whole table (key 7) stays as wide as a screen: the header spans its merged
// cells instead of widening the first column, and the headings and the summary's labels wrap.
TEST_F(StandingsTest, TheWholeTablesPageSpansTheHeaderAndWrapsItsLabels) {
  Class();
  Confirm();
  Keys({"7"});
  Run();

  const std::string page = Page(std::string(kPage) + ".htm");
  // Returns the opening <td ...> tag of the cell whose whole text is `text`, from "<td" up to the
  // '>' before the text, or "" if no such cell exists.
  auto cell_of = [&](const std::string& text) {
    const std::size_t end = page.find(">" + office::HtmlEscaped(text) + "</td>");
    if (end == std::string::npos) return std::string();
    return page.substr(page.rfind("<td", end), end - page.rfind("<td", end));
  };
  const xl::Worksheet sheet = Saved(std::string(kPage) + ".xls");
  for (const char* header : {"A1", "A2"}) {
    const std::string cell = cell_of(sheet.Range(header).Text());
    // The header cell spans the eight merged columns A to H.
    EXPECT_NE(cell.find("colspan=\"8\""), std::string::npos) << header << ": " << cell;
    EXPECT_NE(cell.find("text-align:center"), std::string::npos) << header;
  }
  EXPECT_NE(cell_of(sheet.Range("A2").Text()).find("white-space:pre-wrap"), std::string::npos);
  for (const char* label : {"Class mean course score", "Course scores of 90 or more (%)",
                            "Course scores above 100 (%)", "Lab quizzes", "Trading game"}) {
    EXPECT_NE(cell_of(label).find("white-space:pre-wrap"), std::string::npos) << label;
  }
  EXPECT_EQ(cell_of("57.33333333").find("pre-wrap"), std::string::npos) << "scores never wrap";
}

TEST_F(StandingsTest, AnEditDuringTheWaitReachesTheWorkbookAndThePage) {
  Class();
  Confirm();
  Keys({"1"}, true);
  // Plays the teacher: opens the launched workbook, writes A3, saves and closes, all before the OK
  // of the waiting box.
  launch = [&](const std::string& path) {
    xl::Application teacher;
    xl::Workbook book = teacher.Workbooks().Open(path);
    book.Sheets().Item(1).Range("A3").Value(xl::Value::Text("Edited by hand"));
    book.Save();
    book.Close(false);
  };
  Run();

  ASSERT_EQ(host.Boxes().size(), 5u);
  EXPECT_EQ(host.Boxes()[4].prompt,
            "DON'T CLICK OK until editing is complete.\r\nDo NOT Quit Excel.");
  EXPECT_EQ(host.Boxes()[4].title, "Corvane");
  ASSERT_EQ(launched.size(), 1u);
  // The launched file has the page's workbook name.
  EXPECT_EQ(fs::path(launched[0]).filename(), std::string(kPage) + ".xls");
  // The edit survives in the saved workbook and is published on the page.
  EXPECT_EQ(Saved(std::string(kPage) + ".xls").Range("A3").Text(), "Edited by hand");
  EXPECT_NE(Page(std::string(kPage) + ".htm").find("Edited by hand"), std::string::npos);
}

// A missing file is looked for before Excel is asked to open it, and told as missing.
TEST_F(StandingsTest, AMissingFileIsToldAsMissing) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"no template",
       [&] {
         // Without the template, the warning follows the first Yes directly.
         fs::remove(templates + "/master_AfterEverything.xls");
         host.ExpectMsgBox(ui::vbYes);
       }},
      {"no roster",
       [&] {
         // Without the roster, the run names the missing file and asks for the page name again
         // before the warning.
         fs::remove(grades + "/" + testing::kRoster);
         host.ExpectMsgBox(ui::vbYes);
         host.ExpectMsgBox(ui::vbOK, "There is no file with name");
         host.ExpectInputBox(kPage, "Enter the filename");
       }},
  };
  Class();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The templates are laid again, so the first case's removal does not carry into the second.
    tools::LayCourseTemplates(templates);
    shown.clear();
    launched.clear();
    // Resetting xl_app first means the non-null check below can only be met by this run.
    xl_app.reset();
    c.arrange();
    // The OK that closes the warning box.
    host.ExpectMsgBox(ui::vbOK);
    Run();

    const ui::testing::BoxRecord& box = host.Boxes().back();
    EXPECT_EQ(box.title, "Corvane: warning from cmdStandings");
    EXPECT_EQ(box.prompt,
              "Cannot find requested file for opening. Please make sure all files are in place.");
    EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
    // The run's Excel is left standing after the warning.
    EXPECT_NE(xl_app, nullptr);
    EXPECT_FALSE(fs::exists(grades + "/" + kPage + ".htm"));
    for (const std::string& copy : launched)
      EXPECT_NE(fs::path(copy).parent_path(), fs::path(grades)) << "copies, never the files";
  }
}

// A failure shows its box and the course menu and leaves the run's Excel as it stands, with
// copies of its workbooks shown; the files of the run before stay as they were. Here the template
// holds no cell for the search of "100.1" to find.
TEST_F(StandingsTest, AFailedStepLeavesExcelAndTheFilesAsTheyStood) {
  Class();
  Confirm();
  Keys({"1"});
  Run();
  // The files of a first, successful run, kept to show that the failed run leaves them as they
  // were.
  const std::string book = corvane::testing::TempDir::ReadFile(grades + "/" + kPage + ".xls");
  const std::string page = Page(std::string(kPage) + ".htm");
  shown.clear();
  launched.clear();
  {
    xl::Application excel;
    xl::Workbook master = excel.Workbooks().Open(templates + "/master_AfterEverything.xls");
    xl::Range found = master.Sheets().Item(1).Cells().Find("100.1");
    for (; !found.IsNothing(); found = master.Sheets().Item(1).Cells().Find("100.1"))
      found.ClearContents();
    master.Save();
  }
  Confirm();
  // The first run's workbook exists, so the replace question comes and is answered Yes.
  host.ExpectMsgBox(ui::vbYes, "A file named 'standings20210105.xls' already exists");
  host.ExpectMsgBox(ui::vbOK, "Excel reports these errors: 91\r ");
  Run();

  const ui::testing::BoxRecord& box = host.Boxes().back();
  EXPECT_EQ(box.title, kFailedTitle);
  EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_TRUE(box.prompt.ends_with(kRetry));
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  ASSERT_NE(xl_app, nullptr);
  // The failed run's workbook is still open in the run's own Excel.
  xl::Worksheet open = xl_app->Workbooks().Item(std::string(kPage) + ".xls").Sheets().Item(1);
  EXPECT_TRUE(open.Range("A5").Font().Bold()) << "the open workbook as the failure left it";
  EXPECT_EQ(launched.size(), 1u);
  // Both earlier files are byte for byte as the first run left them.
  EXPECT_EQ(corvane::testing::TempDir::ReadFile(grades + "/" + kPage + ".xls"), book);
  EXPECT_EQ(Page(std::string(kPage) + ".htm"), page);
}

// A page name that would lead out of the grades folder or write over a course file is refused
// and asked again; a link at the page's name gets the replace question, and No ends the run
// quietly on the course menu with nothing of it placed.
TEST_F(StandingsTest, PageNamesAreCheckedAndADeclinedReplacementEndsQuietly) {
  Class();
  const std::string roster = corvane::testing::TempDir::ReadFile(grades + "/" + testing::kRoster);
  // kRoster without its 4-character ".xls" as the page name would write over the roster.
  Confirm(std::string(testing::kRoster).substr(0, std::string(testing::kRoster).size() - 4));
  host.ExpectMsgBox(ui::vbOK, "would write over roster-Mk215-Fall2026.xls");
  host.ExpectInputBox("../escaped", "Enter the filename");
  host.ExpectMsgBox(ui::vbOK, "The page name \"../escaped\" cannot be used");
  host.ExpectInputBox(kPage, "Enter the filename");
  const std::string outside = dir.Path() + "/outside.htm";
  // The page's .htm is a link to a path that does not exist yet.
  fs::create_symlink(outside, grades + "/" + kPage + ".htm");
  Keys({"1"});
  host.ExpectMsgBox(ui::vbNo, "A file named 'standings20210105.htm' already exists");
  const std::size_t before = host.Boxes().size();
  Run();

  // The run shows nine boxes, as many as were scripted above.
  EXPECT_EQ(host.Boxes().size(), before + 9);
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_EQ(xl_app, nullptr);
  // The link is kept and its target is never created.
  EXPECT_TRUE(fs::is_symlink(grades + "/" + kPage + ".htm"));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(grades + "/" + kPage + ".xls")) << "nothing of the run is placed";
  EXPECT_FALSE(fs::exists(dir.Path() + "/escaped.xls"));
  EXPECT_EQ(corvane::testing::TempDir::ReadFile(grades + "/" + testing::kRoster), roster);
}

// An answer that is no sort key is named and asked again; "v" shows the table, or says at once
// that nothing could.
TEST_F(StandingsTest, AnUnknownKeyIsAskedAgain) {
  Class();
  Confirm();
  for (const char* unknown : {"9", "x", "3y"}) {
    host.ExpectInputBox(unknown, "Enter integer 1,2,3 or 4");
    host.ExpectMsgBox(ui::vbOK, "\"" + std::string(unknown) + "\" is not a sort key.");
  }
  host.ExpectInputBox("v", "Enter integer 1,2,3 or 4");
  // The launcher below reports failure, so "v" gets this box instead of a view.
  host.ExpectMsgBox(ui::vbOK, "No program on this desktop could open this file.");
  Keys({"2"});
  CourseContext cx = Context();
  cx.launcher = [](const std::string&) { return false; };
  cmdStandings(cx);

  // Box 3 is the first "not a sort key" box: 0 is the confirmation, 1 the page name and 2 the key
  // "9".
  EXPECT_EQ(host.Boxes()[3].title, "Sort key?");
  EXPECT_EQ(host.Boxes()[3].buttons, ui::vbOKOnly | ui::vbExclamation);
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_EQ(xl_app, nullptr);
  // The run finishes with key 2 after the unknown answers.
  EXPECT_EQ(ColumnTexts(Saved(std::string(kPage) + ".xls"), 1),
            (std::vector<std::string>{"eve", "dee", "0042", kScript, "fay", ""}));
}

// Cancel at the page name or at the sort key ends the run: Excel closed, the course menu shown,
// and the grades folder as it was, the earlier run's page and the course log included.
TEST_F(StandingsTest, CancelAtThePageNameOrTheSortKeyEndsTheRunWritingNothing) {
  struct Case {
    const char* what;
    std::function<void()> answer;
  };
  // After the earlier run, the page's workbook exists, so a run that gets past the page name first
  // asks to replace it.
  const auto replace = [&] {
    host.ExpectMsgBox(ui::vbYes, "A file named 'standings20210105.xls' already exists");
  };
  const Case cases[] = {
      {"the page name", [&] { Confirm(""); }},
      {"the sort key",
       [&] {
         Confirm();
         replace();
         host.ExpectInputBox("", "Enter integer 1,2,3 or 4");
       }},
      {"the sort key after a look",
       [&] {
         Confirm();
         replace();
         host.ExpectInputBox("v", "Enter integer 1,2,3 or 4");
         host.ExpectInputBox("", "Enter integer 1,2,3 or 4");
       }},
  };
  Class();
  Confirm();
  Keys({"1"});
  Run();
  // Maps each file name in the grades folder to its contents, for a before-and-after comparison.
  const auto folder = [&] {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(grades))
      contents[entry.path().filename().string()] =
          corvane::testing::TempDir::ReadFile(entry.path().string());
    return contents;
  };
  const auto earlier = folder();
  ASSERT_TRUE(earlier.count(std::string(kPage) + ".htm"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    c.answer();
    Run();
    EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
    EXPECT_EQ(xl_app, nullptr);
    // Nothing in the grades folder was added, removed or changed.
    EXPECT_EQ(folder(), earlier);
  }
}

// A text or an error value where a score belongs ranks as an empty score and is named in the
// course log; only students are ranked, however few.
TEST_F(StandingsTest, ScoresThatAreNoNumbersRankAsEmptyAndOnlyStudentsAreRanked) {
  Class();
  {
    xl::Application excel;
    xl::Workbook book = excel.Workbooks().Open(grades + "/" + testing::kRoster);
    xl::Worksheet sheet = book.Sheets().Item(1);
    // Row 11 is position 4 (dee), and +15 is the exam 1 score cell; row 12 is eve, and +7 her exam
    // 1 raw points.
    sheet.Cells(11, 5 + 15).Value(xl::Value::Text("absent"));  // dee's exam 1 score
    sheet.Cells(12, 5 + 7).Value(xl::Value::Text("x"));        // eve's exam 1 raw points
    excel.Calculate();
    book.Save();
  }
  Confirm();
  Keys({"1"});
  Run();
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  ASSERT_TRUE(fs::exists(grades + "/" + kPage + ".htm"));
  const xl::Worksheet sheet = Saved(std::string(kPage) + ".xls");
  const std::vector<std::string> names = ColumnTexts(sheet, 1);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2),
            (std::vector<std::string>{kScript, "0042"}));
  // 90 ranks 1 and 85 ranks 2. dee's text, eve's #VALUE! and fay's empty score all rank 3, as
  // empty scores.
  EXPECT_EQ(ColumnTexts(sheet, 2), (std::vector<std::string>{"1", "2", "3", "3", "3", ""}));
  const std::string log = corvane::testing::TempDir::ReadFile(grades + "/Report.txt");
  EXPECT_NE(log.find("Class standings " + std::string(kPage)), std::string::npos) << log;
  EXPECT_NE(log.find("Roster row 11 (dee): Exam 1 \"absent\" is not a number"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Roster row 12 (eve): Exam 1 \"#VALUE!\" is not a number"), std::string::npos)
      << log;

  struct Case {
    std::vector<testing::StandingsStudent> students;
    std::vector<std::string> ranks;  // rows 5 and 6
  };
  // An empty roster gives no ranks; one student gets rank 1 and row 6 stays empty.
  const Case cases[] = {{{}, {"", ""}}, {{{"7770011", "solo", "42", {90, 80, 70, 60}}}, {"1", ""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.students.size());
    // With zero or one students, Roster inserts no rows.
    Roster(c.students);
    const std::string page = "few" + std::to_string(c.students.size());
    Confirm(page);
    Keys({"1"});
    Run();
    const xl::Worksheet few = Saved(page + ".xls");
    EXPECT_EQ(few.Range("B5").Text(), c.ranks[0]);
    EXPECT_EQ(few.Range("B6").Text(), c.ranks[1]);
  }
}

// 1001 positions, the last no student: rows 5 to 1004 are written, then the run fails at the
// slot beyond the last.
TEST_F(StandingsTest, AThousandAndFirstPositionFailsAfterTheThousandRows) {
  {
    // A bare workbook: numbers on rows 8 to 1007 and i in column 60 (+55). The text "end" on row
    // 1008 is the 1001st position, and the name covers all 1001.
    xl::Application excel;
    xl::Workbook book = excel.Workbooks().Add();
    xl::Worksheet sheet = book.Sheets().Item(1);
    for (int i = 1; i <= 1000; ++i) {
      sheet.Cells(7 + i, 5).Value(xl::Value::Number(7770000 + i));
      sheet.Cells(7 + i, 60).Value(xl::Value::Number(i));
    }
    sheet.Cells(1008, 5).Value(xl::Value::Text("end"));
    book.Names().Add("student_number", "=" + sheet.Name() + "!$E$8:$E$1008");
    book.SaveAs(grades + "/" + testing::kRoster);
    book.Close(false);
  }
  Confirm();
  // The run fails before the sort key is asked, so no Keys are scripted.
  host.ExpectMsgBox(ui::vbOK, "Excel reports these errors: ");
  Run();

  // The first 31 characters pin the error number to exactly 9, followed by "\r ".
  EXPECT_EQ(host.Boxes().back().prompt.substr(0, 31), "Excel reports these errors: 9\r ");
  EXPECT_EQ(host.Boxes().back().title, kFailedTitle);
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_TRUE(host.IsShown("frmPercentage")) << "the progress stays as the rows left it";
  ASSERT_NE(xl_app, nullptr);
  xl::Worksheet open = xl_app->Workbooks().Item(std::string(kPage) + ".xls").Sheets().Item(1);
  // Column D takes the +55 cell, which holds i, so row 1004 shows 1000 for the thousandth position
  // and row 1005 stays empty.
  EXPECT_EQ(open.Range("D1004").Text(), "1000");
  EXPECT_TRUE(open.Range("D1005").Value().IsEmpty());
  EXPECT_FALSE(fs::exists(grades + "/" + kPage + ".xls")) << "a failed run places no file";
}

TEST_F(StandingsTest, WithoutExcelTheBoxAndTheCourseMenuStillCome) {
  Class();
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, "Excel reports these errors: 429\r ");
  CourseContext cx = Context();
  // No Excel can be started; the failure box reports 429.
  cx.start_excel = [] { return nullptr; };
  cmdStandings(cx);

  EXPECT_EQ(host.Boxes().back().title, kFailedTitle);
  EXPECT_EQ(shown, std::vector<std::string>{"course menu"});
  EXPECT_EQ(xl_app, nullptr);
}

}  // namespace
}  // namespace course
