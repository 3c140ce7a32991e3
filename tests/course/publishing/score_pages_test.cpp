// The score pages of a library exam, made from the analyzer the scan import scored: the student
// scores page cell by cell against the analyzer, nothing confidential in either page, the
// question statistics, the analyzer left as it was, and the runs that stop with no file left.
#include "course/publishing/score_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "course/common/course_log.h"
#include "course/exams/scan_import/scan_import.h"
#include "label_files_fixture.h"
#include "office/common/html_text.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "page_files.h"
#include "platform/text_file.h"
#include "term_fixtures.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;

// A pinned clock, so the date in the page heading, built with ShortDate(kNow), is known to the
// test.
constexpr std::time_t kNow = 1'800'000'000;
constexpr const char* kDocument = "ex1_Fall_Ver1.doc";
constexpr const char* kAnalyzer = "ex1_Fall_Analysis.xls";
// HTML-special characters used as one student's screen name, to check that the page escapes them
// instead of writing them raw.
constexpr const char* kMarkup = "<i>&\"'/>";
constexpr int kQuestions = 25;
// The version-pair texts written into the exam-key records for versions 1 to 4; Run passes "16",
// the one for version 1.
const char* const kPairs[] = {"16", "27", "38", "45"};
// The four files a successful publish leaves in the grades folder.
const char* const kOutputs[] = {"ex1_Fall_StudentScores.xls", "ex1_Fall_StudentScores.htm",
                                "ex1_Fall_QuestionStats.xls", "ex1_Fall_QuestionStats.htm"};

// The page's columns and the RawData columns they come from: K, C to G, J, then AL.
const std::pair<int, int> kPageColumns[] = {{1, 11}, {2, 3}, {3, 4},  {4, 5},
                                            {5, 6},  {6, 7}, {7, 10}, {8, 38}};

struct Student {
  std::string name;
  std::string screen_name;  // eight characters, all the scan line holds
  std::string number;
  int version;
  int right;  // questions answered as the key
};

// Versions 5, 6 and 7 reuse the keys of 1, 2 and 3 through (version - 1) % 4 in Answers, and the
// right counts all differ, so the scores differ too.
const Student kStudents[] = {
    {"Abel Ann", "alpha001", "70011001", 1, 4}, {"Baker Bo", kMarkup, "70011002", 2, 8},
    {"Cole Cy", "gamma003", "70011003", 6, 12}, {"Dunn Di", "delta004", "70011004", 7, 16},
    {"Eads Ed", "epsil005", "70011005", 3, 20}, {"Fox Flo", "zetaa006", "70011006", 5, 24}};

std::string ScanLine(const Student& s, const std::string& answers) {
  return shell::testing::ScanLine(s.name, s.screen_name, s.number, std::to_string(s.version),
                                  answers);
}

// The key of a version pair, as letters, and a sheet that answers its first questions right.
std::string KeyLetters(int pair) {
  std::string letters;
  // Letter i is A plus (i*(pair+1)+1) mod 5. Pair 0 gives B, C, D, E, A and pair 1 gives B, D, A,
  // C, E, so the pairs differ.
  for (int i = 0; i < kQuestions; ++i) letters += char('A' + (i * (pair + 1) + 1) % 5);
  return letters;
}
std::string Answers(const Student& s) {
  const std::string key = KeyLetters((s.version - 1) % 4);
  std::string answers;
  for (int i = 0; i < kQuestions; ++i) {
    const int digit = key[i] - 'A';
    // Digits 1 to 5 stand for A to E. The first `right` answers match the key, and the rest are
    // shifted one letter mod 5, so they are always wrong: key B (digit 1) gives '2' when right and
    // '3' when wrong.
    answers += char('1' + (i < s.right ? digit : (digit + 1) % 5));
  }
  return answers;
}

// One row of the analyzer: RawData's cells by column.
using RawRow = std::vector<xl::Value>;

class ScorePagesTest : public testing::LabelRunTest {
 protected:
  void SetUp() override {
    folder.Settings("pExam+eBonus+eQuiz", {"Courier"});
    folder.Roster({{"Abel, Ann", "70011001", "Courier"}});
    course.sDirGrades = folder.Grades() + "/";
    // The order matters. The records go into the roster before the scan import reads them, the
    // import builds the analyzer, and only then is it dressed.
    ExamKeyRecords();
    ScoreScanFile();
    DressAnalyzer();
    // The baseline Run compares against: publishing must leave the analyzer byte for byte as it is
    // here.
    analyzer_bytes = TempDir::ReadFile(folder.File(kAnalyzer));
  }

  CourseContext Ctx() {
    // A new context on each call, with its clock pinned to kNow and its templates taken from the
    // test folder.
    return CourseContextTest::Context({.show_transfer_window = Shows("transfer window"),
                                       .template_folder = folder.Templates(),
                                       .clock = [] { return kNow; },
                                       .hide_transfer_window = Shows("hide transfer")});
  }

  // The exam-stack maker's records of the exam and its answer text.
  void ExamKeyRecords() {
    xl::Application excel;
    auto roster = excel.Workbooks().Open(folder.File("roster.xls"));
    const auto key = roster.Names().Item("ExamKey").RefersToRange();
    for (int v = 1; v <= 4; ++v) {
      key.Offset(v, 0).Value(
          xl::Value::Text("ex1_Fall_Ver" + std::to_string(v) + ".doc/\\9:30:00 AM 12/2/2026/\\" +
                          kPairs[v - 1] + "/\\25 90 70 5 3 4 7 17 22 0 99/\\" + KeyLetters(v - 1)));
    }
    roster.Save();
    // The report lists the 25 question names of each of the four versions, each block followed by
    // two blank lines.
    std::vector<std::string> report = {"Exam library", "ex1_Fall", ""};
    for (int v = 1; v <= 4; ++v) {
      for (int i = 1; i <= kQuestions; ++i)
        report.push_back(std::to_string(i) + ". FIN" + std::to_string(v) + "." + std::to_string(i));
      report.insert(report.end(), {"", ""});
    }
    platform::WriteTextLines(folder.File("ex1_Fall_Report4.txt"), report);
  }

  void ScoreScanFile() {
    std::vector<std::string> lines;
    for (const Student& s : kStudents) lines.push_back(ScanLine(s, Answers(s)));
    platform::WriteTextLines(folder.File("ex1.sdf"), lines);
    // The boxes are queued in the order the import shows them, each with the answer the host
    // gives.
    host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways");
    host.ExpectMsgBox(ui::vbOK, "Do you want to process the exam from file ex1_Fall_Ver1.doc");
    host.ExpectInputBox("ex1.sdf");
    host.ExpectMsgBox(ui::vbNo, "view the raw data");
    // Six submissions, one for each scan line written from kStudents.
    host.ExpectMsgBox(ui::vbOK, "Scoring and analysis of 6 student submissions");
    CourseContext cx = Ctx();
    cmdGetScantrons(cx, "1");
    ASSERT_TRUE(fs::exists(folder.File(kAnalyzer)));
    // The boxes from setup are counted, so ExpectNoOutput looks only at the boxes a later run
    // shows.
    boxes_before = host.Boxes().size();
  }

  // A column past the questions that stays on the page, a fill over the confidential columns,
  // and the students in an order that neither page keeps.
  void DressAnalyzer() {
    Change([](xl::Workbook& book) {
      auto raw = book.Sheets().Item("RawData");
      book.Names()
          .Item("only_sort_this_data")
          .RefersToRange()
          .Sort(raw.Range("G12"), xl::kDescending);
      raw.Range("AL7").Value(xl::Value::Text("Twice the points"));
      // AL (column 38) doubles column C for student rows 12 to 17; on the page it is the only
      // column that keeps a formula.
      for (int r = 12; r < 18; ++r) raw.Cells(r, 38).Formula("=$C" + std::to_string(r) + "*2");
      // The fill lets the test check that the page clears colour from A1:K8.
      raw.Range("C7:L17").Interior().ColorIndex(6);
    });
  }

  template <class F>
  void Change(F change) {
    xl::Application excel;
    auto book = excel.Workbooks().Open(folder.File(kAnalyzer));
    change(book);
    // Recalculates before saving, so the stored results of the new formulas are current when the
    // tests read the file.
    excel.Calculate();
    book.Save();
  }

  void Run(const std::string& document = kDocument) {
    CourseContext cx = Ctx();
    PublishScorePages(cx, {document, "9:30:00 AM 12/2/2026", "16"}, "1");
    // Every run, passing or failing, must leave no Excel running, no progress window shown and the
    // analyzer unchanged.
    EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(TempDir::ReadFile(folder.File(kAnalyzer)), analyzer_bytes);
  }

  // The analyzer's student rows as it holds them.
  std::vector<RawRow> AnalyzerRows() {
    auto raw = folder.Open(kAnalyzer).Sheets().Item("RawData");
    std::vector<RawRow> rows;
    for (int r = 12; r < 18; ++r) {
      // Sized 39 so that row[c] maps RawData column c directly for 1 to 38; row[0] stays unused.
      RawRow row(39);
      for (int c = 1; c <= 38; ++c) row[c] = raw.Cells(r, c).Value();
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> Secrets() const {
    std::vector<std::string> secrets;
    // Each student's name, student number and full answer string must reach neither page nor any
    // staging file.
    for (const Student& s : kStudents)
      secrets.insert(secrets.end(), {s.name, s.number, Answers(s)});
    return secrets;
  }

  void ExpectNoOutput() {
    for (const char* file : kOutputs) EXPECT_FALSE(fs::exists(folder.File(file))) << file;
    // Only the boxes shown since setup are checked; none of them may be the success box.
    for (std::size_t b = boxes_before; b < host.Boxes().size(); ++b)
      EXPECT_NE(host.Boxes()[b].title, "Responses are ready to post!");
  }

  std::string analyzer_bytes;
  std::size_t boxes_before = 0;
};

TEST_F(ScorePagesTest, StudentScoresAndQuestionStatsHoldNothingConfidential) {
  host.ExpectMsgBox(ui::vbOK, "OK, the student scores and responses");
  const std::vector<RawRow> analyzer = AnalyzerRows();
  std::vector<std::string> headings;
  for (const auto& [to, from] : kPageColumns) {
    // Headings 4 and 7 are the page's own; each of the others is the text in row 7 of its source
    // column in RawData.
    headings.push_back(to == 4 ? "Score (70=C-minus)"
                       : to == 7
                           ? "Version"
                           : folder.Open(kAnalyzer).Sheets().Item("RawData").Cells(7, from).Text());
  }
  Run();

  const std::string g = folder.Grades() + "/";
  const auto& box = host.Boxes().back();
  EXPECT_EQ(box.title, "Responses are ready to post!");
  EXPECT_EQ(box.prompt,
            "OK, the student scores and responses have been saved to this webpage \r\n" + g +
                "ex1_Fall_StudentScores.htm\r\n\r\nand the question item analysis and statistics "
                "have been saved to \r\n" +
                g +
                "ex1_Fall_QuestionStats.htm\r\n\r\nThese are ready to go public by uploading "
                "to the website!");
  EXPECT_EQ(course.sAnalyzerFile, kAnalyzer);

  auto scores = folder.Open("ex1_Fall_StudentScores.xls");
  // A single sheet is left, since the page copy drops Analysis.
  ASSERT_EQ(scores.Sheets().Count(), 1) << "the sheet Analysis is gone";
  auto page = scores.Sheets().Item(1);
  EXPECT_EQ(page.Shapes().Count(), 0);
  // B1 holds the term, the exam number and the run date from the pinned clock, with A1 left empty.
  EXPECT_EQ(page.Range("B1").Text(), "Fall 2026, Exam 1,  " + ShortDate(kNow));
  EXPECT_EQ(page.Range("A1").Text(), "");
  for (std::size_t i = 0; i < headings.size(); ++i) {
    EXPECT_EQ(page.Cells(2, kPageColumns[i].first).Text(), headings[i]) << "heading " << i;
  }
  std::vector<RawRow> sorted = analyzer;
  // The expected order is the analyzer rows by column G, descending; the sort is stable, so rows
  // with equal values keep the analyzer's order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RawRow& a, const RawRow& b) { return a[7].number() > b[7].number(); });
  for (int i = 0; i < 6; ++i) {
    for (const auto& [to, from] : kPageColumns) {
      SCOPED_TRACE("row " + std::to_string(3 + i) + ", column " + std::to_string(to));
      const auto cell = page.Cells(3 + i, to);
      // Student rows start at row 3, and each cell equals the analyzer value of its mapped column;
      // page column 1, for example, comes from K (11).
      EXPECT_EQ(cell.Value(), sorted[i][from]);
      // Only page column 8, from AL, keeps a formula; the columns through AK are pasted as values.
      EXPECT_EQ(cell.Formula().starts_with("="), to == 8) << "values only but past AK";
    }
  }
  // F, taken from G, is larger in the first student row than in the last, which confirms the
  // descending order.
  EXPECT_GT(page.Range("F3").Value().number(), page.Range("F8").Value().number());
  // Row 9 stays empty: the six students fill rows 3 to 8 only.
  EXPECT_EQ(page.Range("A9").Text(), "");
  EXPECT_EQ(page.Columns("A").ColumnWidth(), 28);
  EXPECT_EQ(page.Columns("B").ColumnWidth(), 33);
  EXPECT_EQ(page.Columns("C").ColumnWidth(), 32);
  for (int r = 1; r <= 8; ++r) {
    for (int c = 1; c <= 11; ++c) {
      // The fill that DressAnalyzer set must be gone from the whole heading and student block.
      EXPECT_EQ(page.Cells(r, c).Interior().ColorIndex(), xl::kColorIndexNone) << r << "," << c;
    }
  }

  const std::string scores_htm = TempDir::ReadFile(folder.File("ex1_Fall_StudentScores.htm"));
  const std::string stats_htm = TempDir::ReadFile(folder.File("ex1_Fall_QuestionStats.htm"));
  // The secrets are searched in the scores workbook's texts and formulas, and in both HTML files
  // as raw text.
  EXPECT_EQ(testing::Leaked(testing::ShownTexts(scores), Secrets()), std::vector<std::string>{});
  EXPECT_EQ(testing::Leaked({scores_htm, stats_htm}, Secrets()), std::vector<std::string>{});
  // kMarkup must not appear raw in the scores page, only in its escaped form, which the next line
  // requires.
  EXPECT_EQ(testing::Leaked({scores_htm}, {kMarkup}), std::vector<std::string>{});
  EXPECT_NE(scores_htm.find(office::HtmlEscaped(kMarkup)), std::string::npos);

  auto stats = folder.Open("ex1_Fall_QuestionStats.xls").Sheets().Item("RawData");
  // Rows 12 to 17 of the statistics rise by column B, with ties broken by column G, rising.
  for (int r = 12; r < 17; ++r) {
    SCOPED_TRACE(r);
    const auto key = [&](int row) { return stats.Cells(row, 2).Value().number(); };
    const auto points = [&](int row) { return stats.Cells(row, 7).Value().number(); };
    EXPECT_TRUE(key(r) < key(r + 1) || (key(r) == key(r + 1) && points(r) <= points(r + 1)));
  }
  auto analysis = folder.Open(kAnalyzer).Sheets().Item("Analysis");
  int texts = 0;
  // Every nonempty text of Analysis J1:AL62 must appear, HTML-escaped, in the statistics page;
  // more than 100 of them shows the range is not nearly empty.
  for (int r = 1; r <= 62; ++r) {
    for (int c = 10; c <= 38; ++c) {
      const std::string text = analysis.Cells(r, c).Text();
      if (text.empty()) continue;
      ++texts;
      EXPECT_NE(stats_htm.find(office::HtmlEscaped(text)), std::string::npos) << text;
    }
  }
  EXPECT_GT(texts, 100);
}

// The student scores copy is written only once the names, numbers and answers are gone: at no step
// the run shows does a file of it hold any, so that a run stopped there leaves none.
TEST_F(ScorePagesTest, NothingConfidentialIsWrittenBeforeItIsRemoved) {
  host.ExpectMsgBox(ui::vbOK, "OK, the student scores and responses");
  // The run gets its own progress window, so every step it shows sets off a scan of the staging
  // folders.
  const std::vector<std::string> steps =
      testing::StepsWithoutStagedSecrets(Ctx(), folder.Grades(), Secrets(), [](CourseContext& cx) {
        PublishScorePages(cx, {kDocument, "9:30:00 AM 12/2/2026", "16"}, "1");
      });
  // Both steps must have been shown, so scans ran around the removal and around the save.
  for (const char* step : {"Removing confidential data...", "Saving files..."})
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  // The outputs still appear, so the watching did not stop the publish.
  for (const char* file : kOutputs) EXPECT_TRUE(fs::exists(folder.File(file))) << file;
}

TEST_F(ScorePagesTest, WithoutTheTextBoxBothPagesAreMade) {
  Change([](xl::Workbook& book) {
    book.Sheets().Item("RawData").Shapes().Item("Text Box 2").Delete();
  });
  // A new baseline, because Change rewrote the analyzer.
  analyzer_bytes = TempDir::ReadFile(folder.File(kAnalyzer));
  host.ExpectMsgBox(ui::vbOK, "OK, the student scores and responses");
  Run();
  for (const char* file : kOutputs) EXPECT_TRUE(fs::exists(folder.File(file))) << file;
}

// Every stop leaves none of the four files and no box saying they are ready.
TEST_F(ScorePagesTest, AStepThatFailsStopsWithNoFileLeft) {
  const std::string kept = folder.File("kept.xls");
  // An untouched copy, restored before each case so that one case's change does not carry into the
  // next.
  fs::copy_file(folder.File(kAnalyzer), kept);
  struct Case {
    const char* what;
    std::string document;
    std::function<void(xl::Workbook&)> change;
    std::string message;
  };
  const std::string analyzer = folder.Grades() + "/" + kAnalyzer;
  const Case cases[] = {
      {"a document name too short", "x.doc", nullptr,
       "The exam document name \"x.doc\" is too short"},
      {"no analyzer", "ex3_Fall_Ver1.doc", nullptr,
       "The Exam Analyzer " + folder.Grades() + "/ex3_Fall_Analysis.xls could not be opened."},
      {"no sheet RawData", kDocument,
       [](xl::Workbook& book) { book.Sheets().Item("RawData").Name("Raw"); },
       "The Exam Analyzer " + analyzer + " has no sheet RawData."},
      {"no block to sort", kDocument,
       [](xl::Workbook& book) { book.Names().Item("only_sort_this_data").Delete(); },
       "The Exam Analyzer " + analyzer + " has no name only_sort_this_data."},
      // An array formula across AK and AL cannot lose AK alone.
      {"a column deletion", kDocument,
       [](xl::Workbook& book) {
         book.Sheets().Item("RawData").Range("AK30:AL30").FormulaArray("={1,2}");
       },
       "Deleting the columns of names, student numbers and answers failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from the untouched analyzer, makes its one change, then takes a new
    // baseline for Run to compare against.
    fs::copy_file(kept, folder.File(kAnalyzer), fs::copy_options::overwrite_existing);
    if (c.change) Change(c.change);
    analyzer_bytes = TempDir::ReadFile(folder.File(kAnalyzer));
    const std::size_t before = host.Boxes().size();
    host.ExpectMsgBox(ui::vbOK, c.message);
    Run(c.document);
    // Exactly one box is shown, the error, under the general title.
    ASSERT_EQ(host.Boxes().size(), before + 1);
    EXPECT_EQ(host.Boxes().back().title, "Corvane");
    ExpectNoOutput();
  }
}

// A run that fails after the first pages were saved leaves the four files of the run before as
// they were.
TEST_F(ScorePagesTest, AFailedRunKeepsTheLastGoodPages) {
  host.ExpectMsgBox(ui::vbOK, "OK, the student scores and responses");
  Run();
  std::vector<std::string> earlier;
  for (const char* file : kOutputs) earlier.push_back(TempDir::ReadFile(folder.File(file)));

  // Renaming Analysis makes the statistics copy fail, after the first run's pages already exist.
  Change([](xl::Workbook& book) { book.Sheets().Item("Analysis").Name("Stats"); });
  analyzer_bytes = TempDir::ReadFile(folder.File(kAnalyzer));
  host.ExpectMsgBox(ui::vbOK, "Copying the question statistics of the sheet Analysis failed.");
  Run();
  // All four files of the earlier run stay byte for byte as they were.
  for (std::size_t k = 0; k < earlier.size(); ++k)
    EXPECT_EQ(TempDir::ReadFile(folder.File(kOutputs[k])), earlier[k]) << kOutputs[k];
  EXPECT_EQ(host.Boxes().back().title, "Corvane");
}

// The scan import builds the analyzer's name from the exam number and, for a library exam, from
// the document of the exam-key record: a text that would lead out of the grades folder is refused
// with a message naming it, and nothing is written.
TEST_F(ScorePagesTest, TheScanImportRefusesNamesThatLeaveTheFolder) {
  // A document name whose parent steps climb out of the grades folder.
  const std::string document = "ex1/../../escaped_Ver1.doc";
  {
    xl::Application excel;
    auto roster = excel.Workbooks().Open(folder.File("roster.xls"));
    // Adds a record after the four written in setup, with the climbing document name.
    roster.Names().Item("ExamKey").RefersToRange().Offset(5, 0).Value(
        xl::Value::Text(document + "/\\9:30:00 AM 12/3/2026/\\15/\\25 90 70/\\ABCDE"));
    roster.Save();
  }
  struct Case {
    const char* exam;
    std::function<void()> arrange;
    std::string message;
  };
  // The first case is refused before any question is asked; the second passes the exam number and
  // is refused on the record's document name.
  const Case cases[] = {
      {"1/../../escaped", [] {}, "The exam number \"1/../../escaped\" cannot be used"},
      {"1", [&] { host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways"); },
       "The document name of the exam key record \"" + document + "\" cannot be used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exam);
    c.arrange();
    host.ExpectMsgBox(ui::vbOK, c.message);
    CourseContext cx = Ctx();
    cmdGetScantrons(cx, c.exam);
    EXPECT_EQ(xl_app, nullptr);
  }
  // The whole folder above grades is searched, since that is where a climbing path would land, so
  // any escaped file is caught.
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(folder.Grades()).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace course
