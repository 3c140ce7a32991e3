// The scan-sheet import run through a scripted teacher on a grades folder made in code: keys
// first or from the library's exam-key records, the number of keys and questions, the exam-4
// protocols, the weights, the course log, the endings, and the analyzer's scores checked
// against a count made here.
#include "course/exams/scan_import/scan_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "../exam_operation_fixture.h"
#include "course/common/course_log.h"
#include "course/common/exam_analyzer.h"
#include "course/common/roster_access.h"
#include "course_template_analyzer.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"
#include "term_fixtures.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;
using office::excel::Workbook;
using testing::kNow;
using testing::kRoster;
using ui::testing::ScriptedHost;

// Resizing pads with spaces or cuts to the width, so Pad("KEY A", 14) gives "KEY A" followed by
// nine spaces, the form the name cell of a scanned key holds.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// One scan line, the screen name the same on every sheet.
std::string ScanLine(const std::string& name, const std::string& number, const std::string& version,
                     const std::string& answers) {
  // Every sheet gets the same screen name, so only the name, number, version and answers differ
  // between lines.
  return shell::testing::ScanLine(name, "scrnamxy", number, version, answers);
}

// The answers of a sheet: digits 1 to 5, a pattern of the seed.
std::string Answers(int seed, int questions) {
  std::string answers;
  // Each digit is '1' plus a value taken modulo 5, so it stays within 1 to 5. Seed 1 over three
  // questions gives 7, 10 and 13, so the digits 2, 0 and 3 plus one make "314". The same seed
  // always gives the same string, so a copier's sheet and its key can both be built from it.
  for (int q = 0; q < questions; ++q) answers += char('1' + (seed * 7 + q * 3 + seed / 5) % 5);
  return answers;
}

// The points of answers against a key.
double Score(const std::string& answers, const std::string& key, const std::vector<double>& w) {
  double points = 0;
  // Walks the weights, not the answers: the key must be at least as long as the weights. A short
  // or empty answer string earns nothing for the questions it lacks. For example, "111" against
  // "314" with weights {1,1,1} scores 1.
  for (std::size_t q = 0; q < w.size(); ++q) {
    if (q < answers.size() && answers[q] == key[q]) points += w[q];
  }
  return points;
}

// Each case works in a grades folder and a templates folder under the temporary directory. The
// scripted host answers the import's boxes in the order they are queued.
class ScanImportTest : public testing::ExamOperationTest {
 protected:
  void SetUp() override {
    // The folders must exist before the templates, settings and roster are written into them.
    fs::create_directories(grades);
    fs::create_directories(templates);
    // Both templates are built fresh, so a case that deletes or overwrites one affects only that
    // case.
    tools::BuildAnalyzerTemplate(templates + "/master_analyzer.xls");
    tools::BuildAnalyzer6Template(templates + "/master_analyzer6.xls");
    // The default roster type has no Part2, so the import asks for no number of keys.
    Settings("pExam+eBonus+eQuiz");
    Roster({});
    // Given with a trailing slash, the same form as the DIRGRADES entry in the settings.
    course.sDirGrades = grades + "/";
  }

  void Settings(const std::string& roster_type) {
    // Writing the file again replaces the roster type. The Part2 case uses this to make the import
    // ask how many keys there are.
    platform::WriteTextLines(
        grades + "/Rostellan01.ini",
        {std::string("ROSTER:") + kRoster, "ROSTERTYPE:" + roster_type, "TERM:Fall 2026",
         "COURSE#:Mk215-Fall 2026", "COURSE:Mk215 Finance", "DIRGRADES::" + grades + "/",
         "DIRDOCS::" + grades + "/", "%1", "1:Courier"});
  }

  // A roster with two students and these exam-key records below ExamKey.
  void Roster(const std::vector<std::string>& records) {
    Application excel;
    auto book = excel.Workbooks().Add();
    // The student numbers are stored as text so their leading zeros survive.
    excel.Range("E8").Value(Value::Text("00000001"));
    excel.Range("E9").Value(Value::Text("00000002"));
    book.Names().Add("student_number", "=Sheet1!$E$8:$E$9");
    // ExamKey names a single cell. The records go one row per record from the row below it, F21
    // onward. With no records, the roster holds only the two students.
    book.Names().Add("ExamKey", "=Sheet1!$F$20");
    int row = 21;
    for (const auto& record : records) {
      excel.Range("F" + std::to_string(row++)).Value(Value::Text(record));
    }
    book.SaveAs(grades + "/" + kRoster);
  }

  void Scan(const std::string& name, const std::vector<std::string>& lines) {
    // The scan file sits in the grades folder under the name the script later types into the file
    // box.
    platform::WriteTextLines(grades + "/" + name, lines);
  }

  void Run(const std::string& exam) {
    // The context is copied so that this run alone gets the templates folder and the grade scaling
    // hook. A null hook stands for a program without the window.
    CourseContext cx = Context();
    cx.template_folder = templates;
    cx.show_grade_scaling = grade_scaling;
    cmdGetScantrons(cx, exam);
    // When the scaling window was shown, Excel is meant to stay running for it. The case quits it
    // itself, so the check is skipped only then.
    if (!scaling_shown) {
      EXPECT_EQ(xl_app, nullptr) << "no Excel is left running";
    }
  }

  // The analyzer as saved, opened in an instance of the test's own.
  Workbook Open(const std::string& name) {
    // Each call replaces the reader instance, ending the one held before.
    reader = std::make_unique<Application>();
    return reader->Workbooks().Open(grades + "/" + name);
  }
  std::string RawText(Workbook& book, int row, int column) {
    // Text() gives the cell as displayed, so codes and numbers compare as strings.
    return book.Sheets().Item("RawData").Cells(row, column).Text();
  }
  // Raw points (G) by student number (I), whatever order the sort left.
  std::map<std::string, Value> PointsByNumber(Workbook& book, int first, int students) {
    // Keyed by student number, so the map does not depend on the row order the sort produced.
    // Duplicate numbers would collapse into one entry.
    std::map<std::string, Value> points;
    auto raw = book.Sheets().Item("RawData");
    for (int r = first; r < first + students; ++r) {
      points[raw.Cells(r, 9).Text()] = raw.Cells(r, 7).Value();
    }
    return points;
  }
  std::string Log() { return TempDir::ReadFile(grades + "/Report.txt"); }

  // The questions of a run with keys first, up to the weights.
  void ExpectKeysFirst(const std::string& scan, const std::string& questions) {
    // Answering No takes the keys from the first sheets of the scan file. Yes goes to the
    // library's exam-key records instead.
    host.ExpectMsgBox(ui::vbNo, "Exam answers are input either of 2 ways");
    host.ExpectInputBox(scan, "What is the name of the file containing the scanned data?");
    host.ExpectInputBox(questions, "How many questions are on the exam?");
  }
  void ExpectNoWeights() {
    // Empty answers to both weight prompts leave every question at one point. Three matching
    // answers then score 3.
    host.ExpectInputBox("", "For the majority of questions");
    host.ExpectInputBox("", "If all questions are worth 1 points");
  }
  void ExpectEnd() {
    // No skips inspecting the raw data. Cancel on the last box declines the grade scaling window,
    // so the run ends on the transfer window.
    host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
    host.ExpectMsgBox(ui::vbCancel, "The test has been scored and is in the file ");
  }

  // The templates live inside the temporary directory, so nothing outside it is read or changed.
  std::string templates = dir.Path() + "/Rostellan";
  std::unique_ptr<Application> reader;
  // Where the program shows the grade scaling window; unset: the import has none to show.
  std::function<void()> grade_scaling;
  // Set only by a case's hook. Run reads it to tell whether Excel is expected to still run.
  bool scaling_shown = false;
};

// The four key version codes of an ordinary run. Each code pairs two versions, so versions 1 and 5
// both use "15".
const std::vector<std::string> kKeyCodes = {"15", "26", "37", "48"};

TEST_F(ScanImportTest, FortyStudentsWithKeysFirstAreScoredWithTheirWeights) {
  // Maximum points: eight questions at 5 plus questions 4 and 7 at 3 give 46. F5 is expected to
  // hold this value, and so is every copier's score.
  const int q = 10;
  std::vector<std::string> lines;
  for (int k = 0; k < 4; ++k)
    lines.push_back(ScanLine("KEY", "", kKeyCodes[k], Answers(100 + k, q)));
  std::map<std::string, double> expected;
  std::vector<std::string> copied;
  std::vector<double> weights(q, 5);
  weights[3] = weights[6] = 3;
  for (int s = 1; s <= 40; ++s) {
    // Versions run from 1 to 8. The key index is (version - 1) % 4. For example, student 3 has
    // version 4 and uses key 3, code "48".
    const int version = 1 + s % 8;
    const std::string number = "0000" + std::to_string(1000 + s);
    // Every fifth student copies the key's answers; the others answer by pattern.
    const int key = (version - 1) % 4;
    // Students 5, 10 through 40 copy their key; those eight are kept in copied.
    const std::string answers = s % 5 == 0 ? Answers(100 + key, q) : Answers(s, q);
    lines.push_back(
        ScanLine("Student " + std::to_string(s), number, std::to_string(version), answers));
    expected[number] = Score(answers, Answers(100 + key, q), weights);
    if (s % 5 == 0) copied.push_back(number);
  }
  Scan("ex1.sdf", lines);
  ExpectKeysFirst("ex1.sdf", "10");
  // The majority weight is 5. The other weight is 3. It goes to questions 4 and 7, typed with a
  // double space between them. The empty answer ends the changes.
  host.ExpectInputBox("5", "There are 10 questions on the exam.");
  host.ExpectInputBox("3", "If all questions are worth 5 points, then simply click CANCEL.");
  host.ExpectInputBox("4  7", "Which question is worth 3 points?");
  host.ExpectInputBox("", "Those changes were made.");
  ExpectEnd();
  Run("1");

  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_EQ(course.sAnalyzerFile, "exam1_Fall 2026.xls");
  // The import records the exam number and analyzer name as one CRLF-ended line.
  EXPECT_EQ(TempDir::ReadFile(grades + "/" + kExamAnalyzersFile), "1=exam1_Fall 2026.xls\r\n");
  auto book = Open("exam1_Fall 2026.xls");
  for (int k = 0; k < 4; ++k) EXPECT_EQ(RawText(book, 8 + k, 10), kKeyCodes[k]);
  // Forty students fill I12 to I51, one row each.
  EXPECT_EQ(book.Names().Item("student_number").RefersToRange().Address(), "$I$12:$I$51");
  EXPECT_EQ(book.Sheets().Item("Analysis").Range("F5").Value(), Value::Number(46));
  const auto points = PointsByNumber(book, 12, 40);
  for (const auto& [number, want] : expected) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(points.at(number).IsNumber());
    EXPECT_EQ(points.at(number).number(), want);
  }
  for (const auto& number : copied) {
    EXPECT_EQ(points.at(number), Value::Number(46)) << "a copy of the key scores the maximum";
  }
  // Sorted by key, then raw points, ascending.
  EXPECT_LE(points.size(), 40u);
  auto raw = book.Sheets().Item("RawData");
  // Compares each row with the next, rows 12 to 51. Column B, the key, must not fall. Within equal
  // keys, column G, the raw points, must not fall.
  for (int r = 12; r < 51; ++r) {
    const double b = raw.Cells(r, 2).Value().number(), b2 = raw.Cells(r + 1, 2).Value().number();
    ASSERT_TRUE(b < b2 || (b == b2 && raw.Cells(r, 7).Value().number() <=
                                          raw.Cells(r + 1, 7).Value().number()));
  }
  EXPECT_EQ(Log(), ShortDate(kNow) +
                       " Execute transfer of raw data from scantrons into test analyzer\r\n"
                       "          No exceptions reported during transfer from scantrons\r\n");
}

TEST_F(ScanImportTest, SheetsWithoutAVersionTakeThePreviousOneAndAreLogged) {
  std::vector<std::string> lines;
  for (int k = 0; k < 4; ++k) lines.push_back(ScanLine("KEY", "", kKeyCodes[k], Answers(k, 3)));
  // A blank version takes the previous sheet's, here the last key "48". Version "0" below takes
  // "2" from the student before it.
  lines.push_back(ScanLine("Blank, Bo", "00000011", " ", Answers(3, 3)));  // takes 48
  lines.push_back(ScanLine("Two, Tia", "00000012", "2", Answers(1, 3)));
  lines.push_back(ScanLine("Zero, Zed", "00000013", "0", Answers(1, 3)));  // takes 2
  // Cut to its first 30 characters, the line keeps the name and number but loses the version and
  // answers. This sheet is not logged, its version stays empty and its score becomes an error.
  lines.push_back(ScanLine("Empty, Em", "00000014", "", "").substr(0, 30));
  // Version 5 is paired with key "15", built from Answers(0, 3), so "111" scores against that key.
  lines.push_back(ScanLine("Five, Fay", "00000015", "5", "111"));
  lines.push_back(ScanLine("Nine, Nia", "00000016", "9", Answers(2, 3)));
  Scan("ex1.sdf", lines);
  ExpectKeysFirst("ex1.sdf", "3");
  host.ExpectMsgBox(ui::vbOK, "One or more students did not specify a version code.");
  ExpectNoWeights();
  ExpectEnd();
  Run("1");

  const auto& boxes = host.Boxes();
  // The notice is found by its prompt, so the boxes before it don't shift the check.
  const auto notice = std::find_if(boxes.begin(), boxes.end(), [](const auto& b) {
    return b.prompt.starts_with("One or more students");
  });
  ASSERT_NE(notice, boxes.end());
  EXPECT_EQ(notice->prompt,
            "One or more students did not specify a version code.\r\n\r\nThe version code for "
            "the previous student was arbitrarily assigned to each of them.\r\n\r\nSee "
            "Report.txt for specifics.");
  EXPECT_EQ(notice->title, "Corvane");
  // The log pads each name with spaces to a fixed width, which leaves trailing blanks before the
  // CRLF.
  EXPECT_EQ(Log(), ShortDate(kNow) +
                       " Execute transfer of raw data from scantrons into test analyzer\r\n"
                       "          NO VERSION SPECIFIED: Blank, Bo     \r\n"
                       "          NO VERSION SPECIFIED: Zero, Zed     \r\n");

  auto book = Open("exam1_Fall 2026.xls");
  std::map<std::string, std::string> versions;
  for (int r = 12; r < 18; ++r) versions[RawText(book, r, 9)] = RawText(book, r, 10);
  EXPECT_EQ(versions, (std::map<std::string, std::string>{{"00000011", "48"},
                                                          {"00000012", "2"},
                                                          {"00000013", "2"},
                                                          {"00000014", ""},
                                                          {"00000015", "5"},
                                                          {"00000016", "9"}}));
  const auto points = PointsByNumber(book, 12, 6);
  // Blank, Bo answered exactly the answers of key 48, and Zero, Zed answered those of key 26, so
  // both score all 3 points.
  EXPECT_EQ(points.at("00000011"), Value::Number(3));  // key 48's own answers
  EXPECT_EQ(points.at("00000013"), Value::Number(3));
  EXPECT_EQ(points.at("00000015").number(), Score("111", Answers(0, 3), {1, 1, 1}));
  EXPECT_TRUE(points.at("00000014").IsError()) << "no version, no score";
  EXPECT_TRUE(points.at("00000016").IsError()) << "no key for version 9";
}

TEST_F(ScanImportTest, ThePart2RosterTypeAsksForTheNumberOfKeys) {
  // Part2 in the roster type makes exam 4 ask for the number of unique keys.
  Settings("pExam+Part2+eBonus+eQuiz");
  std::vector<std::string> lines;
  for (int k = 1; k <= 3; ++k) lines.push_back(ScanLine("KEY", "", "1" + std::to_string(k), "123"));
  for (int s = 1; s <= 3; ++s)
    lines.push_back(ScanLine("S", "0000000" + std::to_string(s), "2", "123"));
  Scan("ex4.sdf", lines);
  // An empty answer, " 3" with a leading space, 5 above the maximum, and 0 each end on the course
  // menu. None of them makes an analyzer or a log.
  for (const char* answer : {"", " 3", "5", "0"}) {
    SCOPED_TRACE(answer);
    shown.clear();
    host.ExpectInputBox(answer, "Enter the number of unique keys (max = 4).");
    Run("4");
    EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  }
  EXPECT_FALSE(fs::exists(grades + "/exam4_Fall 2026.xls"));
  EXPECT_FALSE(fs::exists(grades + "/Report.txt"));
  EXPECT_EQ(host.Boxes()[0].title, "How many keys?");
  EXPECT_EQ(host.Boxes()[0].default_text, "4");

  // Three keys: the first three records, in the last three key rows; no library question and,
  // for exam 4, no protocol question.
  course.sExamProtocol = "SixKeys";
  host.ExpectInputBox("3", "Enter the number of unique keys (max = 4).");
  host.ExpectInputBox("ex4.sdf");
  // Three keys and three students make the six data records named in the prompt.
  host.ExpectInputBox("3", "There are 6 data records");
  ExpectNoWeights();
  ExpectEnd();
  Run("4");
  EXPECT_EQ(course.sExamProtocol, "");
  auto book = Open("exam4_Fall 2026.xls");
  // With three keys, row 8 stays empty and the keys fill rows 9 to 11 with codes "11" to "13".
  // Students on version "2" use key "12" and score 3.
  EXPECT_EQ(RawText(book, 8, 10), "");
  EXPECT_EQ(RawText(book, 9, 10), "11");
  EXPECT_EQ(RawText(book, 11, 10), "13");
  EXPECT_EQ(book.Names().Item("student_number").RefersToRange().Count(), 3);
  EXPECT_EQ(PointsByNumber(book, 12, 3).at("00000002"), Value::Number(3));
}

TEST_F(ScanImportTest, TheQuestionCountMustBeANumberOfAtLeastThree) {
  Scan("ex2.sdf", {ScanLine("KEY", "", "15", "12345"), ScanLine("KEY", "", "26", "12345"),
                   ScanLine("KEY", "", "37", "12345"), ScanLine("KEY", "", "48", "12345"),
                   ScanLine("A", "00000001", "1", "12345")});
  host.ExpectMsgBox(ui::vbNo);
  host.ExpectInputBox("missing.sdf");
  // A missing file is reported and the file box comes back. The second attempt gives the real
  // name.
  host.ExpectMsgBox(ui::vbOK, "The file missing.sdf was not found.  Try again.");
  host.ExpectInputBox("ex2.sdf");
  // Two questions, a word, and an empty answer are each rejected. After the empty one, No to
  // cancelling returns to the question count.
  host.ExpectInputBox("2",
                      "There are 5 data records to import from the test center file (ex2.sdf)");
  host.ExpectMsgBox(ui::vbOK, "The minimum allowable number of questions is 3.");
  host.ExpectInputBox("a word");
  host.ExpectMsgBox(ui::vbOK, "The minimum allowable number of questions is 3.");
  host.ExpectInputBox("");
  host.ExpectMsgBox(ui::vbNo, "Do you want to cancel the analysis?");
  host.ExpectInputBox("3");
  ExpectNoWeights();
  ExpectEnd();
  Run("2");
  EXPECT_EQ(host.Boxes()[2].title, "Wrong filename...");
  // The first file box offers "ex2.sdf" by default.
  EXPECT_EQ(host.Boxes()[1].default_text, "ex2.sdf");
  auto book = Open("exam2_Fall 2026.xls");
  // Question headers start at M7, so three questions end at O7 and P7 stays empty.
  EXPECT_EQ(RawText(book, 7, 15), "Q3");
  EXPECT_EQ(RawText(book, 7, 16), "");
  // One student: the template's second row, without a key, sorts before it.
  EXPECT_EQ(RawText(book, 13, 12), "123");
  EXPECT_EQ(PointsByNumber(book, 12, 2).at("00000001"), Value::Number(3));
}

TEST_F(ScanImportTest, CancelsEndOnTheCourseMenuWithNothingWritten) {
  Scan("ex1.sdf", {ScanLine("KEY", "", "15", "123")});
  // Each case stops the import at a different box, and all end on the course menu.
  struct Case {
    const char* what;
    std::function<void(ScriptedHost&)> script;
  };
  const Case cases[] = {
      {"where are the answers", [](ScriptedHost& h) { h.ExpectMsgBox(ui::vbCancel); }},
      {"no scan file named",
       [](ScriptedHost& h) {
         h.ExpectMsgBox(ui::vbNo);
         h.ExpectInputBox("");
       }},
      {"wrong file name cancelled",
       [](ScriptedHost& h) {
         h.ExpectMsgBox(ui::vbNo);
         h.ExpectInputBox("nope.sdf");
         h.ExpectMsgBox(ui::vbCancel, "was not found");
       }},
      {"question count cancelled",
       [](ScriptedHost& h) {
         h.ExpectMsgBox(ui::vbNo);
         h.ExpectInputBox("ex1.sdf");
         h.ExpectInputBox("");
         h.ExpectMsgBox(ui::vbYes, "Do you want to cancel the analysis?");
       }},
      {"exam 4 protocol cancelled",
       [](ScriptedHost& h) {
         h.ExpectMsgBox(ui::vbNo);
         h.ExpectInputBox("ex1.sdf");
         h.ExpectInputBox("3");
         h.ExpectInputBox("", "Exam 4 is a special treatment exam.");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    c.script(host);
    // Only the protocol case runs exam 4, since only exam 4 asks that question.
    Run(std::string(c.what).starts_with("exam 4") ? "4" : "1");
    EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  }
  // Checked once after every case: no cancel left a log or an analyzer behind.
  EXPECT_FALSE(fs::exists(grades + "/Report.txt"));
  EXPECT_FALSE(fs::exists(grades + "/exam1_Fall 2026.xls"));
  EXPECT_FALSE(fs::exists(grades + "/exam4_Fall 2026.xls"));
}

TEST_F(ScanImportTest, TwentyFiveQuestionsWidenBothSheets) {
  // Only the first key has answers. Student A, on version 5, matches key "15" fully.
  Scan("ex1.sdf", {ScanLine("KEY", "", "15", Answers(1, 25)), ScanLine("K", "", "26", ""),
                   ScanLine("K", "", "37", ""), ScanLine("K", "", "48", ""),
                   ScanLine("A", "00000001", "5", Answers(1, 25)),
                   ScanLine("B", "00000002", "1", Answers(2, 25))});
  ExpectKeysFirst("ex1.sdf", "25");
  // Weight 2 for all questions and no exceptions make the maximum 25 × 2 = 50.
  host.ExpectInputBox("2");
  host.ExpectInputBox("");
  ExpectEnd();
  Run("1");
  auto book = Open("exam1_Fall 2026.xls");
  auto raw = book.Sheets().Item("RawData");
  auto analysis = book.Sheets().Item("Analysis");
  // RawData headers run from M7 (Q1) to AK7 (Q25), and Analysis headers from K1 to AI1. The row-1
  // weight of Q25 sits in AK1.
  EXPECT_EQ(raw.Range("M7").Text(), "Q1");
  EXPECT_EQ(raw.Range("AK7").Text(), "Q25");
  EXPECT_EQ(raw.Range("AL7").Text(), "");
  EXPECT_EQ(raw.Range("AK1").Value(), Value::Number(2));
  EXPECT_EQ(analysis.Range("K1").Text(), "Q1");
  EXPECT_EQ(analysis.Range("AI1").Text(), "Q25");
  EXPECT_EQ(analysis.Range("AJ1").Text(), "");
  EXPECT_EQ(analysis.Range("F5").Value(), Value::Number(50));
  EXPECT_EQ(PointsByNumber(book, 12, 2).at("00000001"), Value::Number(50));
}

TEST_F(ScanImportTest, SixKeysForExamFourReadColumn38AndWriteTheMakeUpCells) {
  const int q = 20;
  std::vector<std::string> lines;
  for (int k = 1; k <= 6; ++k) {
    // Column 38 is the version under six keys; column 37 is noise.
    lines.push_back(ScanLine("KEY", "", "9" + std::to_string(k), Answers(200 + k, q)));
  }
  for (int s = 1; s <= 40; ++s) {
    // Versions run 1 to 6. Odd students copy their key, so student 1, on version 2, scores 20.
    const int version = 1 + s % 6;
    lines.push_back(ScanLine("S" + std::to_string(s), "000010" + std::to_string(10 + s),
                             "8" + std::to_string(version),
                             s % 2 ? Answers(200 + version, q) : Answers(s, q)));
  }
  Scan("ex4.sdf", lines);
  ExpectKeysFirst("ex4.sdf", "20");
  // Answer 2 chooses the six-key protocol, which the course then keeps as "SixKeys".
  host.ExpectInputBox("2", "Exam 4 is a special treatment exam. ");
  ExpectNoWeights();
  // Question 14 is the first that bears on the make-up.
  host.ExpectInputBox("14", "What is the first question on the final exam that is pertinent");
  host.ExpectMsgBox(ui::vbNo, "view the raw data");
  host.ExpectMsgBox(ui::vbCancel, "FINAL EXAM SPECIAL NOTE:  Typically use this option");
  Run("4");
  EXPECT_EQ(course.sExamProtocol, "SixKeys");
  auto book = Open("exam4_Fall 2026.xls");
  // The six keys fill rows 10 to 15, so the 40 students start at row 16.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(RawText(book, 9 + k, 10), std::to_string(k));
  EXPECT_EQ(book.Names().Item("student_number").RefersToRange().Count(), 40);
  auto raw = book.Sheets().Item("RawData");
  // The make-up block starts two rows below the last student, at 16 + 40 + 2 = 58. H60 sums the
  // row-1 weights of questions 14 to 20 (Z to AF): 7 questions at one point give 7. H61 divides
  // those columns' student totals by the count in A9, 40.
  EXPECT_EQ(raw.Range("H58").Value(), Value::Number(20));
  EXPECT_EQ(raw.Range("H59").Value(), Value::Number(14));
  EXPECT_EQ(raw.Range("H60").FormulaR1C1(), "=SUM(R1C26:R1C32)");
  EXPECT_EQ(raw.Range("H61").FormulaR1C1(), "=SUM(R16C26:R55C32)/R9C1");
  EXPECT_EQ(raw.Range("H60").Value(), Value::Number(7));
  EXPECT_EQ(raw.Range("A9").Value(), Value::Number(40));
  const auto points = PointsByNumber(book, 16, 40);
  EXPECT_EQ(points.at("00001011"), Value::Number(20)) << "student 1 copied key 2";

  // An import of exam 2 leaves the protocol; exam 4 under the ordinary protocol clears it.
  Scan("ex2.sdf", {lines[0], lines[1], lines[2], lines[3], lines[6]});
  ExpectKeysFirst("ex2.sdf", "3");
  ExpectNoWeights();
  ExpectEnd();
  Run("2");
  EXPECT_EQ(course.sExamProtocol, "SixKeys");
  ExpectKeysFirst("ex2.sdf", "3");
  // "two" is rejected and the protocol question comes back. Answer 1 chooses the ordinary
  // protocol. The existing exam-4 analyzer is replaced only after Yes.
  host.ExpectInputBox("two", "Exam 4 is a special treatment exam. ");
  host.ExpectInputBox("1", "Exam 4 is a special treatment exam. ");
  host.ExpectMsgBox(ui::vbYes, "A file named 'exam4_Fall 2026.xls' already exists");
  ExpectNoWeights();
  ExpectEnd();
  Run("4");
  EXPECT_EQ(course.sExamProtocol, "");
  auto ordinary = Open("exam4_Fall 2026.xls");
  EXPECT_EQ(RawText(ordinary, 8, 10), "91") << "keys read columns 37-38 again";
  // Under the ordinary protocol the keys keep both code digits, while the student's version cell
  // holds "8".
  EXPECT_EQ(RawText(ordinary, 12, 10), "8");
}

// Records as the exam-stack maker writes them, for two runs of exam 2: the newer run wins.
std::vector<std::string> LibraryRecords() {
  std::vector<std::string> records;
  // Fields are split by "/\". They are: the file name, when it was made, the key's code pair,
  // settings, and answer letters. Two runs of exam 2 give four versions each.
  const char* pairs[2][4] = {{"81", "72", "63", "54"}, {"16", "27", "38", "45"}};
  for (int run = 0; run < 2; ++run) {
    for (int v = 1; v <= 4; ++v) {
      std::string answers;
      // Letter 'A' + (i·v + run) % 5, so each version and run gets its own key.
      for (int i = 0; i < 25; ++i) answers += char('A' + (i * v + run) % 5);
      records.push_back("ex2_Final_Ver" + std::to_string(v) + ".doc/\\" +
                        (run ? "9:30:00 AM 12/2/2026" : "8:00:00 AM 12/1/2026") + "/\\" +
                        pairs[run][v - 1] + "/\\25 90 70 5 3 4 7 17 22 0 99/\\" + answers);
    }
  }
  // A record of another exam, which an exam-2 import must pass over.
  records.push_back("ex1_Other_Ver1.doc/\\t/\\12/\\5 1 1 1 1/\\ABCDE");
  return records;
}

// The library's answer text of an exam: three lines of heading, then per version 25 code lines
// ("FIN" + version + "." + question) and two more.
void AnswerText(const std::string& grades, const std::string& prefix) {
  // Three heading lines come first. Each version then has 25 code lines and two blank lines.
  std::vector<std::string> report = {"Exam library", prefix, ""};
  for (int v = 1; v <= 4; ++v) {
    for (int i = 1; i <= 25; ++i) {
      // Odd questions carry a trailing "M". The analyzer is expected to show " FIN1.1" for the
      // first, without it.
      report.push_back(std::to_string(i) + ". Q" + std::to_string(i) + ": FIN" + std::to_string(v) +
                       "." + std::to_string(i) + (i % 2 ? "M" : ""));
    }
    report.insert(report.end(), {"", ""});
  }
  platform::WriteTextLines(grades + "/" + prefix + "_Report4.txt", report);
}

std::string Digits(const std::string& letters) {
  std::string digits = letters;
  // Maps letters A to E onto digits 1 to 5, so "ACE" becomes "135".
  for (char& c : digits) c = char('1' + (c - 'A'));
  return digits;
}

TEST_F(ScanImportTest, ALibraryExamTakesItsKeysWeightsAndCutOffsFromTheRoster) {
  const auto records = LibraryRecords();
  Roster(records);
  AnswerText(grades, "ex2_Final");
  std::vector<std::string> lines;
  std::map<std::string, double> expected;
  std::vector<double> weights(25, 5);
  // 21 questions at 5 and four at 3 give 105 + 12 = 117, the maximum checked in F5.
  for (int q : {4, 7, 17, 22}) weights[q - 1] = 3;
  const char* versions = "16273845";
  for (int s = 1; s <= 28; ++s) {
    // Versions come from "16273845" by s % 8. v is the pair holding that version. For example, s =
    // 3 takes '2', and 3 / 2 + 1 = 2 picks pair "27".
    const char version = versions[s % 8];
    const int v = s % 8 / 2 + 1;  // the pair of the new run that holds the version
    // records[4] onward are the newer run, the one the import uses.
    const std::string key = Digits(ExamKeyFields(records[4 + v - 1])[4]);
    // Every fourth student copies the key. Numbers run from "00002011" up.
    const std::string answers = s % 4 ? Answers(s, 25) : key;
    const std::string number = "000020" + std::to_string(10 + s);
    lines.push_back(ScanLine("S" + std::to_string(s), number, std::string(1, version), answers));
    expected[number] = Score(answers, key, weights);
  }
  Scan("ex2.sdf", lines);
  // Yes takes the keys from the library instead of from the scan file. No file names,
  // question-count or weight boxes follow.
  host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways");
  host.ExpectMsgBox(ui::vbOK,
                    "Do you want to process the exam from file ex2_Final_Ver1.doc "
                    "created at 9:30:00 AM 12/2/2026?");
  host.ExpectInputBox("ex2.sdf");
  host.ExpectMsgBox(ui::vbNo, "view the raw data");
  host.ExpectMsgBox(ui::vbOK,
                    "Scoring and analysis of 28 student submissions in ex2.sdf are "
                    "saved in ex2_Final_Analysis.xls");
  Run("2");
  EXPECT_TRUE(course.bExamFromLibrary);
  EXPECT_EQ(host.Boxes()[1].title, "ex2_Final_Ver1.doc");
  EXPECT_EQ(host.Boxes().back().title, "Done grading!");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  // The analyzer takes its name from the library's exam prefix rather than from the exam number
  // and term.
  EXPECT_EQ(TempDir::ReadFile(grades + "/" + kExamAnalyzersFile), "2=ex2_Final_Analysis.xls\r\n");

  auto book = Open("ex2_Final_Analysis.xls");
  const char* pairs[] = {"16", "27", "38", "45"};
  for (int k = 1; k <= 4; ++k) {
    // Key rows 8 to 11 hold "KEY" plus the pair in H, the pair in J, and the key as digits in L.
    EXPECT_EQ(RawText(book, 7 + k, 8), std::string("KEY") + pairs[k - 1]);
    EXPECT_EQ(RawText(book, 7 + k, 10), pairs[k - 1]);
    EXPECT_EQ(RawText(book, 7 + k, 12), Digits(ExamKeyFields(records[3 + k])[4]));
  }
  auto raw = book.Sheets().Item("RawData");
  // Row-1 weights of Q1, Q4, Q17, Q22 and Q25, in M, P, AC, AH and AK, show 3 only on the
  // lower-weighted questions.
  EXPECT_EQ(raw.Range("M1").Value(), Value::Number(5));
  EXPECT_EQ(raw.Range("P1").Value(), Value::Number(3));
  EXPECT_EQ(raw.Range("AC1").Value(), Value::Number(3));
  EXPECT_EQ(raw.Range("AH1").Value(), Value::Number(3));
  EXPECT_EQ(raw.Range("AK1").Value(), Value::Number(5));
  auto analysis = book.Sheets().Item("Analysis");
  EXPECT_EQ(analysis.Range("F5").Value(), Value::Number(117));
  EXPECT_EQ(analysis.Range("F6").Value(), Value::Number(90));
  EXPECT_EQ(analysis.Range("F7").Value(), Value::Number(70));
  // Code blocks are 14 rows apart: version 1 starts at row 8, version 2 at 22, and version 4 at
  // 50. Question q sits q - 1 columns right of K.
  EXPECT_EQ(analysis.Range("K8").Text(), " FIN1.1");
  EXPECT_EQ(analysis.Range("L8").Text(), " FIN1.2");
  EXPECT_EQ(analysis.Range("AI22").Text(), " FIN2.25");
  EXPECT_EQ(analysis.Range("K50").Text(), " FIN4.1");
  EXPECT_EQ(book.Names().Item("student_number").RefersToRange().Count(), 28);
  const auto points = PointsByNumber(book, 12, 28);
  for (const auto& [number, want] : expected) {
    SCOPED_TRACE(number);
    EXPECT_EQ(points.at(number), Value::Number(want));
  }
}

TEST_F(ScanImportTest, ALibraryExamWithoutItsVersionOneRecordEndsOnTheCourseMenu) {
  Roster(LibraryRecords());
  host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways");
  // No record begins with "ex3", so the library choice ends after its first box.
  Run("3");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "course menu"}));
  EXPECT_EQ(host.Boxes().size(), 1u);
}

// The final from the library under six keys: its four keys from the library in the last four key
// rows, the first two sheets of the scan file as the other two keys, every later sheet a student
// read at column 38, the library's codes in the blocks of the keys they belong to, and the exam-3
// make-up offered.
TEST_F(ScanImportTest, ALibraryFinalWithSixKeysTakesTwoKeySheetsFromTheScanFile) {
  auto records = LibraryRecords();
  for (auto& record : records) {
    // Renaming the exam-2 records to exam 4 makes them the final's.
    if (record.starts_with("ex2")) record.replace(0, 3, "ex4");
  }
  Roster(records);
  AnswerText(grades, "ex4_Final");
  const std::string library_key = Digits(ExamKeyFields(records[4])[4]);  // pair 16
  const std::string scanned_key = Answers(7, 25);
  std::vector<double> weights(25, 5);
  for (int q : {4, 7, 17, 22}) weights[q - 1] = 3;
  // Versions at column 38; column 37 holds noise.
  Scan("ex4.sdf",
       {ScanLine("KEY A", "", "97", scanned_key), ScanLine("KEY B", "", "98", Answers(8, 25)),
        ScanLine("On library", "00000001", "91", library_key),
        ScanLine("On scanned", "00000002", "97", scanned_key),
        ScanLine("Guessing", "00000003", "96", std::string(25, '1'))});
  host.ExpectMsgBox(ui::vbYes);
  host.ExpectMsgBox(ui::vbOK, "Do you want to process the exam from file ex4_Final_Ver1.doc");
  host.ExpectInputBox("ex4.sdf");
  host.ExpectInputBox("2", "Exam 4 is a special treatment exam.");
  host.ExpectInputBox("20", "What is the first question on the final exam that is pertinent");
  host.ExpectMsgBox(ui::vbNo, "view the raw data");
  host.ExpectMsgBox(ui::vbOK,
                    "Scoring and analysis of 3 student submissions in ex4.sdf are saved in "
                    "ex4_Final_Analysis.xls");
  Run("4");
  EXPECT_EQ(course.sExamProtocol, "SixKeys");
  auto book = Open("ex4_Final_Analysis.xls");
  // The scanned keys fill rows 10 and 11. Their names keep the padding to 14 characters.
  EXPECT_EQ(RawText(book, 10, 8), Pad("KEY A", 14));
  EXPECT_EQ(RawText(book, 10, 10), "7");
  EXPECT_EQ(RawText(book, 11, 10), "8");
  const char* pairs[] = {"16", "27", "38", "45"};
  // The library keys follow in rows 12 to 15, so students start at row 16.
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(RawText(book, 11 + k, 8), std::string("KEY") + pairs[k - 1]);
  EXPECT_EQ(book.Names().Item("student_number").RefersToRange().Count(), 3);
  const auto points = PointsByNumber(book, 16, 3);
  EXPECT_EQ(points.at("00000001"), Value::Number(117));
  EXPECT_EQ(points.at("00000002"), Value::Number(117));
  EXPECT_EQ(points.at("00000003"), Value::Number(Score(std::string(25, '1'), library_key, weights)))
      << "version 6 is on the library's key 16";
  auto analysis = book.Sheets().Item("Analysis");
  // Block rows are 14 apart from row 8. The third block (row 36) holds library version 1. The
  // sixth (row 78) holds version 4.
  EXPECT_EQ(analysis.Range("K8").Text(), "") << "the first scanned key's block has no codes";
  EXPECT_EQ(analysis.Range("K36").Text(), " FIN1.1");
  EXPECT_EQ(analysis.Range("L78").Text(), " FIN4.2");
  auto raw = book.Sheets().Item("RawData");
  // With three students, the make-up cells sit at 16 + 3 + 2 = 21.
  EXPECT_EQ(raw.Range("H21").Value(), Value::Number(25)) << "make-up: the question count";
  EXPECT_EQ(raw.Range("H22").Value(), Value::Number(20));
}

TEST_F(ScanImportTest, ATemplateIsNeverWrittenAndAnAnalyzerIsReplacedOnlyWhenConfirmed) {
  Scan("ex1.sdf", {ScanLine("KEY", "", "15", "123"), ScanLine("KEY", "", "26", "123"),
                   ScanLine("KEY", "", "37", "123"), ScanLine("KEY", "", "48", "123"),
                   ScanLine("A", "00000001", "1", "123")});
  const std::string analyzer = grades + "/exam1_Fall 2026.xls";
  const std::string template_bytes = TempDir::ReadFile(templates + "/master_analyzer.xls");

  // Declined replacement: the old analyzer stays, a message, the transfer window.
  platform::WriteTextLines(analyzer, {"an older analyzer"});
  ExpectKeysFirst("ex1.sdf", "3");
  host.ExpectMsgBox(ui::vbNo, "already exists");
  host.ExpectMsgBox(ui::vbOK, "could not be saved as");
  Run("1");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_EQ(TempDir::ReadFile(analyzer), "an older analyzer\r\n");
  EXPECT_FALSE(fs::exists(grades + "/Report.txt"));

  // Confirmed: the analyzer is made over it, the template untouched.
  ExpectKeysFirst("ex1.sdf", "3");
  host.ExpectMsgBox(ui::vbYes, "already exists");
  ExpectNoWeights();
  // Yes launches the analyzer so the raw data can be inspected. The next OK resumes.
  host.ExpectMsgBox(ui::vbYes, "view the raw data");
  host.ExpectMsgBox(ui::vbOK, "DON'T click OK until finished inspecting/editing the raw data.");
  host.ExpectMsgBox(ui::vbOK, "The test has been scored");
  Run("1");
  EXPECT_EQ(launched, std::vector<std::string>{analyzer});
  // The template's bytes are compared before and after, so writing the analyzer must not touch it.
  EXPECT_EQ(TempDir::ReadFile(templates + "/master_analyzer.xls"), template_bytes);
  auto book = Open("exam1_Fall 2026.xls");
  EXPECT_EQ(PointsByNumber(book, 12, 2).at("00000001"), Value::Number(3));

  // No template: a message, no analyzer, the transfer window.
  fs::remove(templates + "/master_analyzer.xls");
  fs::remove(analyzer);
  shown.clear();
  host.ExpectMsgBox(ui::vbNo);
  host.ExpectInputBox("ex1.sdf");
  host.ExpectInputBox("3");
  host.ExpectMsgBox(ui::vbOK, "could not be opened, so no analyzer was made.");
  Run("1");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_FALSE(fs::exists(analyzer));
}

TEST_F(ScanImportTest, AFailedFinalSaveIsReportedInsteadOfTheEndBoxes) {
  Scan("ex3.sdf", {ScanLine("KEY", "", "15", "123"), ScanLine("KEY", "", "26", "123"),
                   ScanLine("KEY", "", "37", "123"), ScanLine("KEY", "", "48", "123"),
                   ScanLine("A", "00000001", "1", "123")});
  const std::string analyzer = grades + "/exam3_Fall 2026.xls";
  ExpectKeysFirst("ex3.sdf", "3");
  ExpectNoWeights();
  host.ExpectMsgBox(ui::vbYes, "view the raw data");
  host.ExpectMsgBox(ui::vbOK, "DON'T click OK");
  host.ExpectMsgBox(ui::vbOK, "The scored Exam Analyzer could not be saved as " + analyzer);
  // While the teacher looks at it, the analyzer's place is taken by a folder.
  launch = [&](const std::string&) {
    fs::remove(analyzer);
    fs::create_directories(analyzer + "/in the way");
  };
  Run("3");
  EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer", "transfer window"}));
  EXPECT_TRUE(fs::is_directory(analyzer));
  // No analyzers list entry is written for an analyzer that was never saved.
  EXPECT_FALSE(fs::exists(grades + "/" + kExamAnalyzersFile)) << "an unsaved analyzer is no import";
}

// The OK of the last question hands Excel, with the saved analyzer open and active in it, to the
// grade scaling window; Cancel, or a program without the window, closes both and ends on the
// transfer window.
TEST_F(ScanImportTest, OkOpensTheGradeScalingWindowOnTheOpenAnalyzer) {
  struct Case {
    const char* what;
    ui::MsgBoxResult answer;
    // Without the window the hook stays null, and even OK ends on the transfer window.
    bool window;  // whether the program has the grade scaling window
    bool shown;
  };
  const Case cases[] = {{"OK", ui::vbOK, true, true},
                        {"Cancel", ui::vbCancel, true, false},
                        {"OK without the window", ui::vbOK, false, false}};
  Scan("ex2.sdf", {ScanLine("KEY", "", "15", "123"), ScanLine("KEY", "", "26", "123"),
                   ScanLine("KEY", "", "37", "123"), ScanLine("KEY", "", "48", "123"),
                   ScanLine("A", "00000001", "1", "123"), ScanLine("B", "00000002", "1", "113")});
  const std::string analyzer = grades + "/exam2_Fall 2026.xls";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    scaling_shown = false;
    // Reset in each case so a hook from the previous case can't fire.
    grade_scaling = nullptr;
    if (c.window) {
      grade_scaling = [&] {
        scaling_shown = true;
        shown.push_back("grade scaling");
        // The hook runs before Run returns, so Excel, the active book and the saved file are
        // checked while the window would open.
        ASSERT_NE(xl_app, nullptr) << "Excel runs on for the window";
        EXPECT_EQ(xl_app->ActiveWorkbook().Name(), "exam2_Fall 2026.xls");
        EXPECT_EQ(xl_app->ActiveWorkbook().FullName(), analyzer);
        EXPECT_FALSE(progress.Loaded() && progress->Visible()) << "the progress window is hidden";
        EXPECT_TRUE(fs::exists(analyzer)) << "saved before the window opens";
      };
    }
    // Removing the analyzer in each case keeps the replace question from coming up unscripted.
    fs::remove(analyzer);
    ExpectKeysFirst("ex2.sdf", "3");
    ExpectNoWeights();
    host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
    host.ExpectMsgBox(c.answer, "Choose OK to inspect and/or set distributional data");
    Run("2");
    EXPECT_EQ(host.Boxes().back().title, "Wanna see the results?");
    EXPECT_EQ(scaling_shown, c.shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"hide transfer",
                                               c.shown ? "grade scaling" : "transfer window"}));
    if (c.shown) {
      // Run skipped the Excel check after the window, so the case quits Excel itself.
      xl_app->Quit();
      xl_app.reset();
    }
    EXPECT_TRUE(fs::exists(analyzer));
  }
}

}  // namespace
}  // namespace course
