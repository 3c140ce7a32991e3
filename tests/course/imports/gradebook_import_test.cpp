// The gradebook import run through a scripted teacher: the merge of each download form into the
// roster, the standard defaults, the ways back and the refusals of the choices, and a failure in
// the middle of the merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "course/common/course_log.h"
#include "course/settings/course_state.h"
#include "gradebook_fixture.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using testing::DownloadForm;
using testing::kNow;
using testing::kRoster;
using ui::testing::BoxRecord;

constexpr const char* kCrLf = "\r\n";
const std::string kIndent = std::string("\r\n") + std::string(10, ' ');

xl::Value N(double n) {
  return xl::Value::Number(n);
}
xl::Value T(std::string text) {
  return xl::Value::Text(std::move(text));
}

class GradebookImportTest : public testing::GradebookTest {
 protected:
  // The boxes from the n-th on.
  std::vector<BoxRecord> BoxesFrom(std::size_t n) const {
    return {host.Boxes().begin() + static_cast<std::ptrdiff_t>(n), host.Boxes().end()};
  }
  void ExpectOpening() {
    host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
    host.ExpectInputBox("exportedcourse" + Stamp(), "The current procedure imports raw points");
  }
  // The answers of a run on the text download `file`: the exam in column G, the quiz in H, exam
  // 1, no record ignored, and Yes to adding the student of `new_username` when one is given.
  void ExpectTextRun(const std::string& file, const std::string& new_username = {}) {
    host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
    host.ExpectInputBox(file, "The current procedure imports raw points");
    host.ExpectInputBox("7 8-8");
    host.ExpectInputBox("1");
    host.ExpectMsgBox(ui::vbYes, "Data merges:");
    host.ExpectMsgBox(ui::vbNo, "Click YES to ignore records");
    if (!new_username.empty())
      host.ExpectMsgBox(ui::vbYes, "New username with data, " + new_username + ", found");
    host.ExpectMsgBox(ui::vbOK, "Input File: " + file);
    host.ExpectMsgBox(ui::vbYes, "The procedure proceeded without special errorhandling.");
  }
  std::string Title() const {
    return ShortDate(kNow) + " Execute importation of eScores into roster from " + File();
  }
};

TEST_F(GradebookImportTest, MergesEachDownloadFormIntoTheShiftedColumns) {
  for (const DownloadForm form :
       {DownloadForm::kWorkbook, DownloadForm::kUtf8Text, DownloadForm::kUtf16Text}) {
    SCOPED_TRACE(static_cast<int>(form));
    fs::remove(CourseLog::LogPath(grades + "/"));
    shown.clear();
    Roster();
    Download(form);
    const Cells before = ReadRoster();
    const std::size_t first_box = host.Boxes().size();

    host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
    host.ExpectInputBox("exportedcourse" + Stamp() + ".xlsx");
    host.ExpectMsgBox(ui::vbOK);
    host.ExpectInputBox("exportedcourse" + Stamp());
    host.ExpectInputBox("8 9 12-38");
    host.ExpectInputBox("1 2");
    host.ExpectMsgBox(ui::vbYes, "Data merges:");
    host.ExpectMsgBox(ui::vbNo, "Click YES to ignore records from Blackboard");
    host.ExpectMsgBox(ui::vbYes, "New username with data, newkid, found");
    host.ExpectMsgBox(ui::vbOK, "Input File: ");
    // The last form has the teacher look at the saved roster before it is closed.
    const bool look = form == DownloadForm::kUtf16Text;
    host.ExpectMsgBox(look ? ui::vbNo : ui::vbYes,
                      "The procedure proceeded without special errorhandling.");
    if (look) host.ExpectMsgBox(ui::vbOK, "Click OK only after ready to Quit & Close.");
    launched.clear();
    Run();
    ASSERT_EQ(launched.size(), look ? 1u : 0u);
    if (look) {
      EXPECT_TRUE(launched[0].ends_with(kRoster)) << launched[0];
    }

    const std::vector<BoxRecord> boxes = BoxesFrom(first_box);
    ASSERT_EQ(boxes.size(), look ? 12u : 11u);
    EXPECT_EQ(boxes[0].title, grades + "/");
    EXPECT_EQ(boxes[1].title, " inputfile=\"exportedcourse2010mmdd\".xls ");
    EXPECT_EQ(boxes[1].default_text, "exportedcourse" + Stamp());
    EXPECT_TRUE(boxes[1].prompt.ends_with(
        "1) Downloaded file exportedcourse" + Stamp() +
        ".xls contains one column with heading \"Username\".\r\n\r\nIf this is true then click "
        "YES.  If not, click NO to exit and improvise.\r\n\r\nIf the roster includes more than "
        "one online section then run this procedure for each section's downloaded file.\r\n\r\n"
        "What is the name of the file downloaded from eLearning?"));
    EXPECT_EQ(boxes[2].title, "typo?");
    EXPECT_EQ(boxes[2].prompt,
              "There is no file with name \r\n" + grades + "/" + File() + "x\r\n\r\nTry again.");
    EXPECT_EQ(boxes[3].prompt, boxes[1].prompt);
    EXPECT_EQ(boxes[4].title, "Which headings do you want to import?");
    EXPECT_EQ(boxes[4].default_text, "8 9 10 11 12-38");
    EXPECT_TRUE(boxes[4].prompt.starts_with(
        "These are the headings for columns in " + File() +
        "\r\n1 Last Name\r\n2 First Name\r\n3 Username\r\n4 Student ID\r\n5  Username\r\n"
        "6 Section\r\n7 Username\r\n8 Exam 1\r\n9 Exam 2\r\n10 Midterm\r\n11 Other\r\n"
        "12 Quiz 1\r\n13 Quiz 2\r\n\r\n\r\nEnter the number preceding the exam headings"))
        << boxes[4].prompt;
    EXPECT_EQ(boxes[5].title, "Which exam corresponds to each heading?");
    EXPECT_TRUE(boxes[5].prompt.starts_with(
        "Headings for data you selected to import include these:\r\nExam 1 "
        "instructor.download   \r\nExam 2   \r\nQuiz spots 12 to 38\r\n\r\nThere are 4 exams in "
        "the roster for which you may import data.  Match the heading(s)"));
    const std::string fields = kIndent + "Exam 1 merges into Exam #1" + kIndent +
                               "Exam 2 merges into Exam #2" + kIndent +
                               "Headings 12 to 38 merge into the Quiz array";
    EXPECT_EQ(boxes[6].title, "OK for " + grades + "/");
    EXPECT_EQ(boxes[6].prompt,
              "Data merges:" + fields +
                  "\r\n\r\nClick YES to merge the data.  Merged data replaces for that heading any "
                  "previously imported data. Null imports do not replace existing exam "
                  "data.\r\n\r\nClick NO to quit the transfer.");
    EXPECT_EQ(boxes[8].buttons, ui::vbYesNoCancel);
    EXPECT_EQ(boxes[8].title, "Corvane");
    const std::string summary = "Input File: " + File() + kCrLf + "Merge fields: " + fields +
                                kCrLf + "  Number of students with transferred grades: 8" + kCrLf +
                                "  Records in the file: 8; merged: 6; skipped: 1; refused: 1" +
                                kCrLf +
                                "   CAUTION: Some eScores did not match to a Username.\r\n\r\n";
    EXPECT_EQ(boxes[9].prompt, summary + "\r\nSee Report.txt for the log entry.");
    EXPECT_EQ(boxes[9].title, "Done importing into " + grades + "/");
    EXPECT_EQ(boxes[10].title, "Finish and close?");

    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  Title(), "          Merge exception: eLearning Username =dave WebCTscore = ",
                  "          New roster row for eLearning Username =bb_demo_7: column F "
                  "(\"Section\") of the download holds \"\", no section of a date group; the row "
                  "has no section and its exam scores take no shift.",
                  "Input File: " + File(), "Merge fields: ", "          Exam 1 merges into Exam #1",
                  "          Exam 2 merges into Exam #2",
                  "          Headings 12 to 38 merge into the Quiz array",
                  "  Number of students with transferred grades: 8",
                  "  Records in the file: 8; merged: 6; skipped: 1; refused: 1",
                  "   CAUTION: Some eScores did not match to a Username.", "", ""}));

    // Rows 8 to 12 stay where they were; the two new rows come in above frank, who moves from
    // 13 to 15. Scores land left of the exam column by the row's group: alice (1) and the new
    // row (320: 1) one column, bob and frank (901: 2) two at exam 1 and one at exam 2, carol (0)
    // none, erin (3) none at exam 2.
    Cells expected = before;
    expected[15] = before[13];
    expected[13] = expected[14] = expected[16] = std::vector<xl::Value>(testing::kLastColumn + 1);
    expected[8][testing::kColQ] = N(80);
    expected[8][testing::kColAC] = N(70);
    expected[8][testing::kColCS] = N(9);
    expected[9][testing::kColAB] = N(60);
    if (form != DownloadForm::kWorkbook) expected[9][testing::kColP] = N(85);
    expected[10][testing::kColR] = N(90);
    expected[12][testing::kColAC] = N(50);
    expected[15][testing::kColP] = N(95);
    const auto new_row = [&](int row, double a, double number, const std::string& name,
                             xl::Value section, const std::string& user, const std::string& mid) {
      expected[row][testing::kColA] = N(a);
      expected[row][testing::kColC] = N(number * 2);
      expected[row][testing::kColD] = T(name);
      expected[row][testing::kColE] = N(number);
      expected[row][testing::kColF] = section;
      expected[row][testing::kColI] = T(mid);
      expected[row][testing::kColJ] = T(user);
    };
    new_row(13, 7, 777, "Kid, New", N(320), "newkid", "7");
    expected[13][testing::kColQ] = N(88);
    expected[13][testing::kColCS] = N(7);
    // The demo user's row has no section: its username is none.
    new_row(14, 8, 9999, "bb_demo_7", xl::Value(), "bb_demo_7", "99");
    std::vector<std::string> formulas;
    const Cells after = ReadRoster(&formulas);
    for (int row = 1; row <= testing::kLastRow; ++row) {
      for (int column = 1; column <= testing::kLastColumn; ++column) {
        EXPECT_EQ(after[row][column], expected[row][column])
            << "row " << row << " column " << column << ": "
            << office::vb::CStr(xl::ToVariant(after[row][column]));
      }
    }
    const auto formula = [&](int row, int column) {
      return formulas[(row - 1) * testing::kLastColumn + (column - 1)];
    };
    EXPECT_EQ(formula(13, testing::kColI), "=MID(E13,3,5)");
    EXPECT_EQ(formula(13, testing::kColC), "=E13*2");
    EXPECT_EQ(formula(15, testing::kColC), "=E15*2");
    EXPECT_EQ(RosterName("student_number"), "=Roster!$E$8:$E$15");
  }
}

// With standard defaults the names and choices are taken unasked: a missing download ends the
// import after one message; a download without "Username" comes back after every OK.
TEST_F(GradebookImportTest, StandardDefaults) {
  Roster();
  host.ExpectMsgBox(ui::vbYes, "YES to accept standard defaults");
  host.ExpectMsgBox(ui::vbOK, "There is no file with name ");
  Run();
  EXPECT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(excel_starts, 0);

  auto records = Records();
  records[0][2] = records[0][6] = "username";
  Download(DownloadForm::kUtf8Text, records);
  host.ExpectMsgBox(ui::vbYes, "YES to accept standard defaults");
  for (const ui::MsgBoxResult answer : {ui::vbOK, ui::vbOK, ui::vbCancel}) {
    host.ExpectMsgBox(answer, "For some strange reason the WebCT records in " + File() +
                                  " do not have a column header named \"Username\".\r\n  Click "
                                  "CANCEL to quit the importation.\r\n  Click OK to type in "
                                  "another *.xls filename from WebCT.");
  }
  Run();
  EXPECT_EQ(host.Boxes().back().title, "Check out the file");
  EXPECT_EQ(host.Boxes().back().buttons, ui::vbOKCancel);
  EXPECT_EQ(excel_starts, 3);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Every way back and every refusal ends, at last, with nothing written and Excel quit.
TEST_F(GradebookImportTest, WaysBackAndRefusals) {
  struct Step {
    bool input;
    std::string answer;
    std::string prompt;  // a part of the box's prompt
    std::string title;
  };
  const std::string selection = "Which headings do you want to import?";
  const std::string assignment = "Which exam corresponds to each heading?";
  struct Case {
    const char* what;
    const char* roster_type;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"the online roster takes its selection unasked until the teacher goes back",
       kOnlineRosterType,
       {{true, "1 2 3",
         "Headings for data you selected to import include these:\r\nMidterm   "
         "\r\nOther   \r\nQuiz 1   \r\nQuiz 2   \r\nQuiz spots 14 to 40",
         assignment},
        {false, "", "ERROR: #headings <> #exams.\r\n\r\nReassign the headings.", "Corvane"},
        {true, "", "", assignment},
        {true, "", "These are the headings for columns in", selection},
        {false, "",
         "Do you wish to cancel this data merge?\r\n\r\nThe procedure can be re-run "
         "later to transfer newer numbers.\r\n\r\nCancel?",
         "Stop=Yes"},
        {true, "12-38", "", selection},
        {false, "", "Current protocols require that you collect scores for at least one exam.",
         "Corvane"},
        {true, "8,,x", "", selection},
        {false, "", "\"8,,x\" is no list of heading numbers", "Corvane"},
        {true, "8 9", "", selection},
        {true, "1 &H2", "", assignment},
        {false, "", "\"1 &H2\" is no list of exam numbers", "Corvane"},
        {true, "1 5", "include these:\r\nExam 1 instructor.download   \r\nExam 2   \r\n\r\n",
         assignment},
        {false, "", "exams #1 to #4", "Corvane"},
        {true, "2 1", "", assignment},
        {false, "No",
         kIndent + "Exam 1 merges into Exam #2" + kIndent +
             "Exam 2 merges into Exam #1\r\n\r\nClick YES",
         "OK for " + grades + "/"}}},
      {"a roster without a quiz array refuses a quiz range",
       kQuizRosterType,
       {{true, "8 9 12-38", "", selection},
        {false, "", "no quiz array", "Corvane"},
        {true, "", "", selection},
        {false, "Yes", "Do you wish to cancel this data merge?", "Stop=Yes"}}},
  };
  Roster();
  Download(DownloadForm::kWorkbook);
  const Cells before = ReadRoster();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    course.sRosterType = c.roster_type;
    ExpectOpening();
    for (const Step& step : c.steps) {
      if (step.input) {
        host.ExpectInputBox(step.answer, step.prompt);
      } else {
        host.ExpectMsgBox(step.answer == "Yes"  ? ui::vbYes
                          : step.answer == "No" ? ui::vbNo
                                                : ui::vbOK,
                          step.prompt);
      }
    }
    const std::size_t first_box = host.Boxes().size() + 2;
    Run();
    const std::vector<BoxRecord> boxes = BoxesFrom(first_box);
    ASSERT_EQ(boxes.size(), c.steps.size());
    for (std::size_t b = 0; b < boxes.size(); ++b) EXPECT_EQ(boxes[b].title, c.steps[b].title) << b;
  }
  EXPECT_EQ(ReadRoster(), before);
  EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Text downloads as they come: usernames that look like numbers, dates and logicals, a student ID
// with leading zeros, an "Availability" column where the section is expected and stray quotes,
// also a pair of them with no other quote between (one opening a field, one before a separator
// records later). Every record reaches its own row, the new student's row has its number and no
// section, and the summary accounts for each record.
TEST_F(GradebookImportTest, TextDownloadsMatchEveryUsernameAndLoseNoRecord) {
  const std::vector<std::vector<std::string>> records = {
      {"Last Name", "First Name", "Username", "Student ID", "\"Midterm", "Availability", "Exam 1",
       "Quiz 1"},
      {"Smith", "\"Bobby", "007", "1001", "", "Yes", "80", "9"},
      {"Jones", "Bob", "1/2", "1002", "a, b", "Yes", "85", "8"},
      {"Cruz", "Carol", "TRUE", "1003", "", "Yes", "90", "7"},
      {"Kid", "New", "1234", "00012345", "", "Yes", "70", "6"},
      {"Eng", "Erin\"", "erin", "1005", "two\nlines", "Yes", "60", "5"},
  };
  struct Form {
    const char* file;
    char separator;
    bool utf16;
    bool bare = false;  // no field quoted, the column E left empty: the quotes are all stray
  };
  for (const Form& form : {Form{"grades.csv", ',', false}, Form{"grades.txt", '\t', false},
                           Form{"grades.txt", '\t', true}, Form{"strays.csv", ',', false, true}}) {
    SCOPED_TRACE(std::string(form.file) + (form.utf16 ? " UTF-16" : ""));
    fs::remove(CourseLog::LogPath(grades + "/"));
    Roster();
    SetRosterCell(8, testing::kColJ, T("007"));
    SetRosterCell(9, testing::kColJ, T("1/2"));
    SetRosterCell(10, testing::kColJ, T("TRUE"));
    std::string text;
    for (const auto& record : records) {
      for (std::size_t c = 0; c < record.size(); ++c) {
        const std::string field = form.bare && c == 4 ? std::string() : record[c];
        const bool quote = !form.bare && field.find_first_of(",\n") != std::string::npos;
        text += (c ? std::string(1, form.separator) : "") + (quote ? "\"" + field + "\"" : field);
      }
      text += "\r\n";
    }
    std::ofstream out(grades + "/" + form.file, std::ios::binary);
    if (form.utf16) {
      out << "\xFF\xFE";
      for (char ch : text) out << ch << '\0';
    } else {
      out << text;
    }
    out.close();
    const Cells before = ReadRoster();

    ExpectTextRun(form.file, "1234");
    Run();

    Cells expected = before;
    expected[14] = before[13];
    // Groups 1 (alice) and 2 (bob) have passed exam 1's first date; carol (0) and erin (3, whose
    // date is not typed yet) stay in the exam column, as does the new row without a section.
    expected[8][testing::kColQ] = N(80);
    expected[8][testing::kColCS] = N(9);
    expected[9][testing::kColQ] = N(85);
    expected[9][testing::kColCS] = N(8);
    expected[10][testing::kColR] = N(90);
    expected[10][testing::kColCS] = N(7);
    expected[12][testing::kColR] = N(60);
    expected[12][testing::kColCS] = N(5);
    expected[13] = std::vector<xl::Value>(testing::kLastColumn + 1);
    expected[13][testing::kColA] = N(7);
    expected[13][testing::kColC] = N(24690);
    expected[13][testing::kColD] = T("Kid, New");
    expected[13][testing::kColE] = N(12345);
    expected[13][testing::kColI] = T("345");
    expected[13][testing::kColJ] = T("1234");
    expected[13][testing::kColR] = N(70);
    expected[13][testing::kColCS] = N(6);
    const Cells after = ReadRoster();
    for (int row = 1; row <= testing::kLastRow; ++row) {
      for (int column = 1; column <= testing::kLastColumn; ++column) {
        EXPECT_EQ(after[row][column], expected[row][column])
            << "row " << row << " column " << column << ": "
            << office::vb::CStr(xl::ToVariant(after[row][column]));
      }
    }
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1],
              "          New roster row for eLearning Username =1234: column F "
              "(\"Availability\") of the download holds \"Yes\", no section of a date group; the "
              "row has no section and its exam scores take no shift.");
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "  Records in the file: 5; merged: 5; skipped: 0; refused: 0"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "   CAUTION: See the exceptions listed above this entry in Report.txt."),
              log.end());
  }
}

// A quote opened in a name and closed before a separator records later, over lines of which one
// is cut short (it lacks its last field), joins no lines: every whole line is a record and has its
// scores; the line cut short is left out, named in the log with what it holds, and the summary's
// counts add up to the records in the file.
TEST_F(GradebookImportTest, AStrayQuoteJoinsNoLinesAndALineCutShortIsLeftOutAndNamed) {
  Roster();
  SetRosterCell(8, testing::kColJ, T("007"));
  SetRosterCell(9, testing::kColJ, T("1/2"));
  std::ofstream(grades + "/lost.csv", std::ios::binary)
      << "Last Name,First Name,Username,Student ID,Midterm,Availability,Exam 1,Quiz 1\r\n"
         "Smith,\"Bobby,007,1001,,Yes,80,9\r\n"
         "Jones,Bob,1/2,1002,,Yes,85\r\n"
         "Eng,Erin\",erin,1005,,Yes,60,5\r\n";
  const Cells before = ReadRoster();
  ExpectTextRun("lost.csv");
  Run();
  Cells expected = before;
  expected[8][testing::kColQ] = N(80);
  expected[8][testing::kColCS] = N(9);
  expected[12][testing::kColR] = N(60);
  expected[12][testing::kColCS] = N(5);
  const Cells after = ReadRoster();
  for (int row = 1; row <= testing::kLastRow; ++row) {
    for (int column = 1; column <= testing::kLastColumn; ++column) {
      EXPECT_EQ(after[row][column], expected[row][column]) << "row " << row << " column " << column;
    }
  }
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "          Record 2 of the download (sheet row 3, "
                      "\"Jones,Bob,1/2,1002,,Yes,85\") is cut short: it ends after 7 of the "
                      "heading's 8 fields, and nothing of it was imported; check the download."),
            log.end());
  const std::string& summary = host.Boxes()[host.Boxes().size() - 2].prompt;
  EXPECT_NE(summary.find("Records in the file: 3; merged: 2; skipped: 0; refused: 1; of them cut "
                         "short: 1\r\n"),
            std::string::npos)
      << summary;
}

// Once the exam dates have moved a score as far left as the buyback points, it is not written
// there: the buyback points stay, the log names the score and the summary counts it.
TEST_F(GradebookImportTest, AScoreNeverOverwritesTheBuybackPoints) {
  Roster();
  // Exam 2's first date has passed too: a group-1 score of heading 1 moves three columns left.
  SetRosterCell(2, 8, N(testing::kPast));
  SetRosterCell(8, 15, N(4));  // alice's exam 1 buyback points, column O
  Download(DownloadForm::kWorkbook);
  ExpectOpening();
  host.ExpectInputBox("8 9 10");
  host.ExpectInputBox("1 2 3");
  host.ExpectMsgBox(ui::vbYes, "Data merges:");
  host.ExpectMsgBox(ui::vbYes, "Click YES to ignore records");
  host.ExpectMsgBox(ui::vbNo, "New username with data, newkid, found");
  host.ExpectMsgBox(ui::vbOK, "Input File: ");
  host.ExpectMsgBox(ui::vbYes, "The procedure proceeded without special errorhandling.");
  tick = 9;  // an earlier operation's progress count
  Run();
  EXPECT_EQ(tick, 6) << "the six processed records count from 0";
  const Cells after = ReadRoster();
  EXPECT_EQ(after[8][15], N(4));
  EXPECT_EQ(after[8][27], N(70)) << "exam 2 of alice moves two columns only";
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1],
            "          Not imported: eLearning Username =alice score 80 for Exam #1: the exam "
            "dates move it into column O, which holds exam 1's buyback points.");
  EXPECT_TRUE(host.Boxes()[host.Boxes().size() - 2].prompt.find(
                  "CAUTION: Some eScores did not match") != std::string::npos);
  EXPECT_NE(host.Boxes()[host.Boxes().size() - 2].prompt.find("; scores held back: 1"),
            std::string::npos);
}

TEST_F(GradebookImportTest, EndsBeforeAnythingOpensForARosterTypeWithoutColumns) {
  course.sRosterType = "pExam+Lab";
  host.ExpectMsgBox(ui::vbOK, "pExam+Lab");
  Run();
  EXPECT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(excel_starts, 0);
}

// After OK at "Check out the file" the rejected download's Excel is gone before the name is
// asked again, whether a name follows or not.
TEST_F(GradebookImportTest, AnotherNameAfterADownloadWithoutUsername) {
  Roster();
  auto records = Records();
  records[0][2] = records[0][6] = "User name";
  Download(DownloadForm::kWorkbook, records);
  ExpectOpening();
  host.ExpectMsgBox(ui::vbOK, "For some strange reason");
  host.ExpectInputBox("exportedcourse" + Stamp(), "For some strange reason the WebCT records in");
  host.ExpectMsgBox(ui::vbOK, "For some strange reason");
  host.ExpectInputBox("", "For some strange reason the WebCT records in " + File());
  Run();
  const BoxRecord& again = host.Boxes().back();
  EXPECT_EQ(again.title, " inputfile=\"exportedcourse2010mmdd\".xls ");
  EXPECT_EQ(again.default_text, "exportedcourse" + Stamp());
  EXPECT_EQ(excel_starts, 2);
}

// A failure in the middle of the merge is reported in one box; the roster keeps what it had and
// the log only its opening line.
TEST_F(GradebookImportTest, AFailureMidMergeLeavesTheRosterUnchanged) {
  auto many = Records();
  many.resize(2);
  many.resize(1003, many[1]);  // the 1002nd record of alice is one too many
  struct Case {
    const char* what;
    bool all_blocks;
    std::optional<std::pair<int, xl::Value>> section;  // of a roster row
    std::vector<std::vector<std::string>> records;
    bool asks_about_unscored;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no max_points2", false, std::nullopt, Records(), true,
       "error #: 1004\rError: Application-defined or object-defined error"},
      {"a row of group 7 with a score",
       true,
       {{1, N(7)}},
       Records(),
       true,
       "error #: 9\rError: Subscript out of range: date group 7 of roster row 1"},
      {"a text section",
       true,
       {{2, T("L01")}},
       Records(),
       false,
       "error #: 13\rError: Type mismatch"},
      {"1002 records", true, std::nullopt, many, true, "error #: 9\rError: Subscript out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(CourseLog::LogPath(grades + "/"));
    Roster(c.all_blocks);
    if (c.section) SetRosterCell(7 + c.section->first, testing::kColF, c.section->second);
    Download(DownloadForm::kUtf8Text, c.records);
    const Cells before = ReadRoster();
    ExpectOpening();
    host.ExpectInputBox("8 9 12-38");
    host.ExpectInputBox("1 2");
    host.ExpectMsgBox(ui::vbYes, "Data merges:");
    if (c.asks_about_unscored) host.ExpectMsgBox(ui::vbYes, "Click YES to ignore records");
    host.ExpectMsgBox(ui::vbOK, c.message);
    Run();
    const BoxRecord& failure = host.Boxes().back();
    EXPECT_EQ(failure.prompt, c.message);
    EXPECT_EQ(failure.title, "Corvane: warning from frmTransferExamData");
    EXPECT_EQ(failure.buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(ReadRoster(), before);
    EXPECT_EQ(Log(), std::vector<std::string>{Title()});
    EXPECT_TRUE(launched.empty());
  }
}

}  // namespace
}  // namespace course
