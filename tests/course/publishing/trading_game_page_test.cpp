// The trading-game page of a lab workbook the lab maker wrote for the label "Online": the screen
// names matched in from the roster, the confidential columns and the grader's rows removed, the
// page published with its texts escaped, the files read left as they were, and the questions
// and failures that stop it.
#include "course/publishing/trading_game_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "course/exams/label_files/lab_files.h"
#include "label_files_fixture.h"
#include "office/common/html_text.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"
#include "page_files.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;
using testing::RosterStudent;

constexpr const char* kGrader = "lab_Online_Fall 2010.xls";
constexpr const char* kMarkup = "<b>&\"x'";
constexpr int kRows = 7;  // the lab workbook's student rows, 11 to 17

// Sorted by name, as the lab workbook lists them: the row of each, its screen name on the page.
const RosterStudent kRoster[] = {{"Abel, Bo", "90817261", "Online9am", "abel", "ann1"},
                                 {"Baker, Al", "90817262", "Online9am", "baker", "0042"},
                                 {"Cole, Di", "90817263", "Online9am", "cole", kMarkup},
                                 {"Dunn, Ed", "90817264", "Online9am", "dunn", "first4"},
                                 {"Dunn, Eve", "90817264", "Online9am", "dunn2", "second4"},
                                 {"Eads, Fa", "90817265", "Online9am", "eads", "=2+3"},
                                 {"Fox, Gu", "90817266", "Online9am", "fox", "fox6"}};
const char* const kScreenNames[] = {"ann1", "0042", kMarkup, "first4", "first4", "=2+3", "kept7"};

class TradingGamePageTest : public testing::LabelRunTest {
 protected:
  void SetUp() override {
    folder.Settings("pExam+eBonus+eQuiz+Project+Lab", {"Online"}, "Fall 2010");
    folder.Roster({std::begin(kRoster), std::end(kRoster)});
    course.sDirGrades = folder.Grades() + "/";
    course.sRoster = "roster.xls";
    host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
    host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
    host.ExpectInputBox("school.edu", "What is the domain of the students' e-mail addresses");
    host.ExpectInputBox("Prof. Ash", "The instructor name for this lab code is Online.");
    host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
    CourseContext cx = Context();
    cmdLabs(cx);
    ASSERT_TRUE(fs::exists(folder.File(kGrader)));
    GradeRounds();
    grader_bytes = TempDir::ReadFile(folder.File(kGrader));
    roster_bytes = TempDir::ReadFile(folder.File("roster.xls"));
    boxes_before = host.Boxes().size();
  }

  // The grader's rounds, a student the roster does not know, and marks on the summary row, the
  // grader's eight rows and the row after them (column AE, the first round).
  void GradeRounds() {
    xl::Application excel;
    auto book = excel.Workbooks().Open(folder.File(kGrader));
    auto sheet = book.Sheets().Item("Quizzes");
    for (int r = 11; r < 11 + kRows; ++r) {
      for (int c = 31; c <= 37; ++c) sheet.Cells(r, c).Value(xl::Value::Number(r + c));
    }
    sheet.Range("C17").Value(xl::Value::Text("90817299"));
    sheet.Range("AB17").Value(xl::Value::Text("kept7"));
    sheet.Cells(kRows + 11, 31).Value(xl::Value::Text("summary row"));
    for (int k = 12; k <= 19; ++k) sheet.Cells(kRows + k, 31).Value(xl::Value::Text("grader"));
    sheet.Cells(kRows + 20, 31).Value(xl::Value::Text("after"));
    excel.Calculate();
    points_for_100 = sheet.Range("D5").Value().number();
    book.Save();
  }

  void Run() {
    CourseContext cx = Context();
    PublishTradingGamePage(cx);
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(TempDir::ReadFile(folder.File(kGrader)), grader_bytes);
    EXPECT_EQ(TempDir::ReadFile(folder.File("roster.xls")), roster_bytes);
  }

  double points_for_100 = 0;
  std::string grader_bytes;
  std::string roster_bytes;
  std::size_t boxes_before = 0;
};

TEST_F(TradingGamePageTest, ThePageListsTheStudentsUnderTheirScreenNamesOnly) {
  host.ExpectInputBox("lab_Online_Fall 2010", "Type the name of the file from the grader.");
  host.ExpectInputBox("TG-Online", "Type the name of the web page to be made.");
  host.ExpectMsgBox(ui::vbOK, "OK, the TG scores have been written");
  Run();

  ASSERT_EQ(host.Boxes().size(), boxes_before + 3);
  const auto& grader = host.Boxes()[boxes_before];
  EXPECT_EQ(grader.title, "Filename.xls??");
  EXPECT_EQ(grader.default_text, "lab_Online_Fall 2010");
  EXPECT_EQ(host.Boxes()[boxes_before + 1].title, "Filename.htm??");
  EXPECT_EQ(host.Boxes()[boxes_before + 1].default_text, "TG-Online");
  EXPECT_EQ(host.Boxes().back().title, "Responses are ready to post!");
  EXPECT_EQ(host.Boxes().back().prompt,
            "OK, the TG scores have been written and saved to this file \r\n" + folder.Grades() +
                "/TG-Online.htm\r\n\r\nIt is ready to go public by uploading to the website!");

  auto book = folder.Open("TG-Online.xls");
  auto page = book.Sheets().Item("Quizzes");
  for (int r = 0; r < kRows; ++r) {
    SCOPED_TRACE(r);
    const auto cell = page.Cells(11 + r, 1);
    EXPECT_EQ(cell.Text(), kScreenNames[r]);
    EXPECT_TRUE(cell.Value().IsText()) << "a screen name is text, never a number or formula";
  }
  EXPECT_EQ(page.Range("A1").Formula(), "=NOW()");
  EXPECT_NE(page.Range("A1").Text().find(':'), std::string::npos) << "a date and time";
  EXPECT_EQ(page.Range("B10").Text(), "TG total points");
  // The totals, worked out of the rounds over the grader's points for 100, survive the grader's
  // columns; so does their mean, labelled, under the same heading.
  double sum = 0;
  for (int r = 0; r < kRows; ++r) {
    const double total = 100.0 * (7 * (11 + r) + 238) / points_for_100;
    sum += total;
    EXPECT_NEAR(page.Cells(11 + r, 2).Value().number(), total, 1e-9) << r;
  }
  EXPECT_EQ(page.Range("A18").Text(), "Class mean");
  EXPECT_NEAR(page.Range("B18").Value().number(), sum / kRows, 1e-9);
  EXPECT_EQ(page.Range("C18").Text(), "summary row");
  EXPECT_EQ(page.Range("D19").Text(), "after") << "the grader's eight rows are gone";
  const double widths[] = {36, 12, 12, 36, 12, 36, 12, 36, 12};
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(page.Columns(c).ColumnWidth(), widths[c - 1]) << c;

  const std::string htm = TempDir::ReadFile(folder.File("TG-Online.htm"));
  EXPECT_NE(htm.find("TG1-Online_2713"), std::string::npos);
  EXPECT_NE(htm.find(office::HtmlEscaped(kMarkup)), std::string::npos);
  EXPECT_NE(htm.find(">0042<"), std::string::npos);
  std::vector<std::string> secrets = {"@school.edu", "90817"};
  for (const RosterStudent& s : kRoster) secrets.push_back(s.name.substr(0, s.name.find(',')));
  std::vector<std::string> page_secrets = secrets;
  page_secrets.push_back(kMarkup);  // shown escaped only
  EXPECT_EQ(testing::Leaked({htm}, page_secrets), std::vector<std::string>{});
  // The workbook beside the page holds no name in any sheet: the lab's sign-up sheets are gone,
  // and nothing the page shows came from them.
  const std::vector<std::string> shown = testing::ShownTexts(book);
  EXPECT_EQ(testing::Leaked(shown, secrets), std::vector<std::string>{});
  EXPECT_EQ(testing::Leaked(shown, {"#REF!"}), std::vector<std::string>{});
}

// Every way out before the page: no file of the run is left and nothing says it is ready.
TEST_F(TradingGamePageTest, CancelsAndFailuresStopWithNoPage) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    std::string default_page;  // the second question's default, when it is asked
    std::string roster;
    std::string message;
  };
  const std::string g = folder.Grades() + "/";
  const Case cases[] = {
      {"cancel", {""}, "", "roster.xls", ""},
      {"four parts", {"a_b_c_d", ""}, "TG-b", "roster.xls", ""},
      {"no underscore", {"ab", ""}, "TG-ab", "roster.xls", ""},
      {"one underscore", {"lab_Online", ""}, "TG-Online", "roster.xls", ""},
      {"no grader's workbook",
       {"lab_Gone", "TG-Gone"},
       "TG-Gone",
       "roster.xls",
       "The grader's workbook " + g + "lab_Gone.xls could not be opened."},
      {"no student numbers",
       {"plain", "TG-x"},
       "TG-plain",
       "roster.xls",
       "The grader's workbook " + g + "plain.xls has no name student_number."},
      {"no roster",
       {"lab_Online_Fall 2010", "TG-x"},
       "TG-Online",
       "gone.xls",
       "The roster " + g + "gone.xls could not be opened."},
  };
  const int started = excel_started;
  {
    xl::Application excel;
    auto book = excel.Workbooks().Add();
    book.SaveAs(folder.File("plain.xls"));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    course.sRoster = c.roster;
    const std::size_t before = host.Boxes().size();
    for (const std::string& answer : c.answers) host.ExpectInputBox(answer);
    if (!c.message.empty()) host.ExpectMsgBox(ui::vbOK, c.message);
    Run();
    ASSERT_EQ(host.Boxes().size(), before + c.answers.size() + (c.message.empty() ? 0 : 1));
    if (c.answers.size() > 1) {
      EXPECT_EQ(host.Boxes()[before + 1].default_text, c.default_page);
    }
    for (const char* file : {"TG-x.xls", "TG-x.htm", "TG-Gone.xls", "TG-b.xls", "TG-ab.xls"})
      EXPECT_FALSE(fs::exists(folder.File(file))) << file;
  }
  EXPECT_EQ(excel_started - started, 3) << "Excel starts only once both names are given";
}

// A name that would lead out of the grades folder, or a page name that would write over a file of
// the course, is refused with a message naming it and asked again; nothing is opened for it.
TEST_F(TradingGamePageTest, NamesThatLeaveTheFolderOrTakeACourseFileAreAskedAgain) {
  host.ExpectInputBox("../lab_Online_Fall 2010", "Type the name of the file from the grader.");
  host.ExpectMsgBox(ui::vbOK,
                    "The name of the grader's file \"../lab_Online_Fall 2010\" cannot be used");
  host.ExpectInputBox("lab_Online_Fall 2010", "Type the name of the file from the grader.");
  const std::pair<const char*, const char*> refused[] = {
      {"roster", "The page name \"roster\" would write over roster.xls"},
      {"LAB_Online_Fall 2010", "would write over LAB_Online_Fall 2010.xls"},
      {"exam1_Fall 2010", "would write over exam1_Fall 2010.xls"},
      {"../escaped", "The page name \"../escaped\" cannot be used"},
      {"x/../../escaped", "The page name \"x/../../escaped\" cannot be used"},
  };
  for (const auto& [page, message] : refused) {
    host.ExpectInputBox(page, "Type the name of the web page to be made.");
    host.ExpectMsgBox(ui::vbOK, message);
  }
  host.ExpectInputBox("TG-Online", "Type the name of the web page to be made.");
  host.ExpectMsgBox(ui::vbOK, "OK, the TG scores have been written");
  Run();

  EXPECT_TRUE(fs::exists(folder.File("TG-Online.htm")));
  for (const char* escaped : {"/escaped.xls", "/escaped.htm"}) {
    EXPECT_FALSE(fs::exists(dir.Path() + escaped)) << escaped;
    EXPECT_FALSE(fs::exists(fs::path(dir.Path()).parent_path().string() + escaped)) << escaped;
  }
}

// The page's workbook is written only once the names, numbers and e-mail addresses are gone: at
// no step the run shows does a file of it hold any, so that a run stopped there leaves none.
TEST_F(TradingGamePageTest, NothingConfidentialIsWrittenBeforeItIsRemoved) {
  host.ExpectInputBox("lab_Online_Fall 2010");
  host.ExpectInputBox("TG-Online");
  host.ExpectMsgBox(ui::vbOK, "OK, the TG scores have been written");
  std::vector<std::string> secrets = {"@school.edu", "90817"};
  for (const RosterStudent& s : kRoster) secrets.push_back(s.name.substr(0, s.name.find(',')));
  const std::vector<std::string> steps = testing::StepsWithoutStagedSecrets(
      Context(), folder.Grades(), secrets, [](CourseContext& cx) { PublishTradingGamePage(cx); });
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Removing confidential data..."), steps.end());
  EXPECT_TRUE(fs::exists(folder.File("TG-Online.htm")));
  EXPECT_EQ(testing::Leaked(testing::ShownTexts(folder.Open("TG-Online.xls")), secrets),
            std::vector<std::string>{});
}

// A run whose files cannot all take their places (a folder stands at the web page's name) leaves
// every page of the run before as it was, the workbook moved first included.
TEST_F(TradingGamePageTest, FilesThatCannotAllTakeTheirPlacesLeaveTheEarlierPages) {
  const auto run = [&](const std::string& last_box) {
    host.ExpectInputBox("lab_Online_Fall 2010");
    host.ExpectInputBox("TG-Online");
    host.ExpectMsgBox(ui::vbOK, last_box);
    Run();
  };
  run("OK, the TG scores have been written");
  const std::string book = TempDir::ReadFile(folder.File("TG-Online.xls"));
  {  // a new round, so that this run's page differs from the last
    xl::Application excel;
    auto grader = excel.Workbooks().Open(folder.File(kGrader));
    grader.Sheets().Item("Quizzes").Range("AE11").Value(xl::Value::Number(99));
    grader.Save();
  }
  grader_bytes = TempDir::ReadFile(folder.File(kGrader));
  fs::remove(folder.File("TG-Online.htm"));
  fs::create_directory(folder.File("TG-Online.htm"));
  run("Moving the files of this run into the grades folder failed.");
  EXPECT_EQ(TempDir::ReadFile(folder.File("TG-Online.xls")), book);
  EXPECT_TRUE(fs::is_directory(folder.File("TG-Online.htm")));
  for (const auto& entry : fs::directory_iterator(folder.Grades()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".corvane-run-")) << entry.path();
}

// A run that fails after its first save leaves the pages of the run before as they were, and a
// link at a page's name is replaced only when the teacher says so, and then the link itself.
TEST_F(TradingGamePageTest, OnlyARunThatSucceedsReplacesThePages) {
  const auto names = [&] {
    host.ExpectInputBox("lab_Online_Fall 2010");
    host.ExpectInputBox("TG-Online");
  };
  names();
  host.ExpectMsgBox(ui::vbOK, "OK, the TG scores have been written");
  Run();
  const std::string page = TempDir::ReadFile(folder.File("TG-Online.htm"));
  const std::string book = TempDir::ReadFile(folder.File("TG-Online.xls"));

  course.sRoster = "gone.xls";
  names();
  host.ExpectMsgBox(ui::vbOK, "The roster " + folder.Grades() + "/gone.xls could not be opened.");
  Run();
  EXPECT_EQ(TempDir::ReadFile(folder.File("TG-Online.htm")), page);
  EXPECT_EQ(TempDir::ReadFile(folder.File("TG-Online.xls")), book);

  course.sRoster = "roster.xls";
  const std::string outside = dir.Path() + "/outside.htm";
  fs::remove(folder.File("TG-Online.htm"));
  fs::create_symlink(outside, folder.File("TG-Online.htm"));
  names();
  host.ExpectMsgBox(ui::vbNo,
                    "A file named 'TG-Online.htm' already exists in this location. Do you want to "
                    "replace it?\r\n\r\n'TG-Online.htm' is a link to " +
                        outside + ".");
  const std::size_t before = host.Boxes().size();
  Run();
  ASSERT_EQ(host.Boxes().size(), before + 3) << "a declined replacement ends without a word";
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbYesNo | ui::vbExclamation);
  EXPECT_TRUE(fs::is_symlink(folder.File("TG-Online.htm")));
  EXPECT_EQ(TempDir::ReadFile(folder.File("TG-Online.xls")), book) << "nothing of the run moved";

  names();
  host.ExpectMsgBox(ui::vbYes, "A file named 'TG-Online.htm' already exists in this location.");
  host.ExpectMsgBox(ui::vbOK, "OK, the TG scores have been written");
  Run();
  EXPECT_FALSE(fs::is_symlink(folder.File("TG-Online.htm")));
  EXPECT_FALSE(fs::exists(outside)) << "the link is replaced, not written through";
  EXPECT_NE(TempDir::ReadFile(folder.File("TG-Online.htm")).find("TG1-Online_2713"),
            std::string::npos);
}

}  // namespace
}  // namespace course
