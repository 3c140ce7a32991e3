// A whole term through the course tool, stage by stage, on the files its operations hand each
// other and on the files the people around the course deliver. After each stage the roster holds
// what a model worked out from those files says, and every roster cell no stage writes is as it
// was.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "course/exams/scaling/frm_rs_preview.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course_walk.h"
#include "demo_exam_library.h"
#include "demo_title.h"
#include "documents/frm_choose_dir.h"
#include "documents/frm_old_recalc.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/word/object_model/word.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"
#include "shell/frm_setup_ini.h"
#include "support/temp_dir.h"
#include "term_model.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using testing::ModelRow;

constexpr int kMeanRow = 6;  // the class means of the raw points above the students
constexpr int kFirstRow = 8;
// The columns of the final grade, the course score and the exam average.
const std::set<int> kCourseScoreColumns = {2, 3, 54};
constexpr int kExam2Buyback = 26;
// The lab results: attendance, lab quiz average and project, their total; the lab label, the
// trading-game points and their score.
constexpr int kRosterAttendance = 59;
constexpr int kRosterLabTotal = 62;
constexpr int kRosterLabLabel = 71;
constexpr int kRosterGamePoints = 72;
constexpr int kRosterGameScore = 74;
// The online scores: exam 2's bonus column that lecture students' scores move into once exam 1's
// date has passed, the quiz average and the first quiz.
constexpr int kExam2Online = 28;
constexpr int kQuizAverage = 82;
constexpr int kFirstQuiz = 97;
// Dates the teacher types into exam 1's block: one before the program's day, one after.
constexpr double kPassedDay = 40229;  // 2/20/2010
constexpr double kComingDay = 40300;  // 5/2/2010
constexpr int kLastColumn = 110;
// The library exam's question count, points for a 90 and a 70, the points of most questions, and
// the questions worth 3.
constexpr const char* kExam1Parameters = "25 107 83 5 3 23 24 25";

std::string S(const xl::Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

using Cells = std::vector<std::vector<xl::Value>>;
using corvane::testing::TempDir;

std::vector<std::string> AllLabels(const testing::TermFixtures& term) {
  std::vector<std::string> labels = term.lab_labels;
  labels.push_back(term.section_designer);
  return labels;
}

// The number (1 to 4) of the key whose pair holds a sheet's version, 0 for a sheet without one.
int KeyOf(const testing::ExamSheet& sheet) {
  return sheet.version.empty() ? 0 : (std::stoi(sheet.version) - 1) % 4 + 1;
}

// The sheet of a student who was scanned again, misread with every answer wrong: the same number
// and version, and each answer one off its key's.
testing::ExamSheet Misread(const testing::ExamSheet& sheet, const testing::ExamKeys& keys) {
  testing::ExamSheet misread = sheet;
  misread.answers = keys[static_cast<std::size_t>(KeyOf(sheet) - 1)];
  for (char& answer : misread.answers) answer = char('1' + (answer - '1' + 1) % 5);
  return misread;
}

// The sheet of each student that the roster keeps: the analyzer lists the sheets by key, then by
// raw points, and of a student's sheets the one listed later replaces the earlier ones.
std::vector<testing::ExamSheet> KeptSheets(const std::vector<testing::ExamSheet>& sheets,
                                           const testing::ExamKeys& keys,
                                           const std::vector<double>& weights) {
  const auto order = [&](const testing::ExamSheet& sheet) {
    return std::pair{KeyOf(sheet), testing::RawPoints(sheet, keys, weights).value_or(-1)};
  };
  std::map<std::string, testing::ExamSheet> kept;
  for (const testing::ExamSheet& sheet : sheets) {
    const auto [at, fresh] = kept.try_emplace(sheet.number, sheet);
    if (!fresh && order(sheet) > order(at->second)) at->second = sheet;
  }
  std::vector<testing::ExamSheet> result;
  for (const auto& [number, sheet] : kept) result.push_back(sheet);
  return result;
}

// A text as a web page's source shows it.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

class TermRoad : public ::testing::Test {
 protected:
  // The program's day as the course tool stamps file names with it.
  std::string Stamp() const { return course::DateStamp(program.clock()); }
  std::string Roster() const { return grades + "/roster-Mk215-" + "Spring2010.xls"; }

  // The roster's first sheet, rows 1 to a few below the students, columns A to kLastColumn.
  Cells ReadRoster() const {
    xl::Application excel;
    excel.Workbooks().Open(Roster());
    const xl::Worksheet sheet = excel.ActiveSheet();
    Cells cells;
    for (int row = 1; row < kFirstRow + static_cast<int>(rows.size()) + 4; ++row) {
      cells.emplace_back();
      for (int column = 1; column <= kLastColumn; ++column) {
        cells.back().push_back(sheet.Cells(row, column).Value());
      }
    }
    return cells;
  }

  // The student rows' and the class means' cells in `written` columns (1 is A) may differ; every
  // other cell may not.
  static void ExpectUnchangedBut(const Cells& before, const Cells& after,
                                 const std::set<int>& written) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t r = 0; r < before.size(); ++r) {
      for (std::size_t c = 0; c < before[r].size(); ++c) {
        const bool student_row = r + 1 >= kFirstRow || r + 1 == kMeanRow;
        if (student_row && written.contains(static_cast<int>(c) + 1)) continue;
        EXPECT_TRUE(before[r][c] == after[r][c])
            << "row " << r + 1 << ", column " << c + 1 << ": \"" << S(before[r][c])
            << "\" became \"" << S(after[r][c]) << '"';
      }
    }
  }

  void SetUp() override {
    for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
      fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                    platform::JoinPath(term.data.Path(), shipped));
    }
    tools::WriteDemoTitle(term.data.Path());
    tools::WriteDemoExamLibrary(term.data.Path());
    program.print_service = &printer;
    program.excel_random_seed = 20100201;
    program.clock = [] {
      std::tm day{};
      day.tm_year = 2010 - 1900;
      day.tm_mon = 2;
      day.tm_mday = 1;
      day.tm_hour = 10;
      day.tm_isdst = -1;
      return std::mktime(&day);
    };
    program.launcher = [this](const std::string& path) {
      launched.push_back(path);
      return true;
    };
  }
  void TearDown() override {
    if (program.wdApp) program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
  }

  // The demo title chosen and its library exam recalculated into the grades folder from the main
  // menu.
  void TakeTheLibraryExam() {
    shell::frmSetupIni& titles = *program.frmSetupIni;
    titles.Show();
    for (int i = 0; i < titles.lstTestbankTitles.ListCount(); ++i) {
      if (titles.lstTestbankTitles.List(i) == "Corvane Demo Finance")
        titles.lstTestbankTitles.SetListIndex(i);
    }
    titles.cmdSaveChanges.Click();
    program.frmMain->cmdSelectAQuestion.Click();
    program.frmChooseDir->dirNewDoc.SetPath(grades);
    program.frmChooseDir->cmdOK.Click();
    testing::RecalculateTheLibraryExam(host, program);
  }

  static std::vector<double> Exam1Weights() {
    std::vector<double> weights(25, 5);
    for (int q : {23, 24, 25}) weights[static_cast<std::size_t>(q - 1)] = 3;
    return weights;
  }

  // The raw points the analyzer gives each sheet, by student number, as the model scores them.
  void ExpectAnalyzerRawPoints(const std::string& path,
                               const std::vector<testing::ExamSheet>& sheets,
                               const testing::ExamKeys& keys,
                               const std::vector<double>& weights) const {
    SCOPED_TRACE(path);
    xl::Application excel;
    const xl::Worksheet raw = excel.Workbooks().Open(path).Sheets().Item("RawData");
    // Each number's raw points, as many as it has sheets; an error stands for a sheet whose
    // version matches no key.
    const auto shown = [](const xl::Value& value) { return value.IsError() ? "error" : S(value); };
    std::map<std::string, std::multiset<std::string>> scored, want;
    for (int r = 12; r < 12 + static_cast<int>(sheets.size()); ++r)
      scored[raw.Cells(r, 9).Text()].insert(shown(raw.Cells(r, 7).Value()));
    for (const testing::ExamSheet& sheet : sheets) {
      const std::optional<double> points = testing::RawPoints(sheet, keys, weights);
      want[sheet.number].insert(points ? S(xl::Value::Number(*points)) : "error");
    }
    EXPECT_EQ(scored, want);
  }

  // In a returned extra-credit workbook, the first student with points gets the number and the
  // points as texts, as a lab instructor types them: "00" before the number, a blank after the
  // points. False when the workbook credits nobody.
  bool TypeOneCreditAsText(const std::string& label) const {
    xl::Application excel;
    xl::Workbook book =
        excel.Workbooks().Open(grades + "/exam22_" + label + "_" + fixtures.term + ".xls");
    const xl::Range numbers = book.Names().Item("student_number").RefersToRange();
    for (int i = 1; i <= numbers.Count(); ++i) {
      xl::Range cell = numbers.Item(i, 1);
      const auto points = fixtures.extra_credit.find(cell.Text());
      if (points == fixtures.extra_credit.end()) continue;
      cell.Value(xl::Value::Text("00" + points->first));
      cell.Offset(0, 2).Value(
          xl::Value::Text(std::to_string(static_cast<int>(points->second)) + " "));
      book.Save();
      return true;
    }
    return false;
  }

  // Appends to a scan file a second, misread sheet of a student with a lab and no buyback points
  // (so that the lab files hold the same students as before); returns the student's index.
  std::size_t AppendMisreadSheet(const std::string& path) const {
    std::size_t s = 0;
    // Nor one of the two students who do alike all term (the fifth and the sixth).
    while (fixtures.students[s].lab.empty() ||
           fixtures.extra_credit.contains(fixtures.students[s].number) || s == 4 || s == 5) {
      ++s;
    }
    const testing::TermStudent& student = fixtures.students[s];
    const testing::ExamSheet misread = Misread(fixtures.exam2[s], fixtures.exam2_keys);
    std::vector<std::string> lines = platform::ReadTextLines(path);
    lines.push_back(testing::ScanLine(student.last + ", " + student.first, student.screen_name,
                                      misread.number, misread.version, misread.answers));
    platform::WriteTextLines(path, lines);
    return s;
  }

  // The roster's column (1 is A) of an exam's version; its raw points follow, its score is nine
  // columns right of the version.
  static int ExamColumn(int exam) { return 11 + 11 * (exam - 1); }

  struct ExamModel {
    int number;
    const std::vector<testing::ExamSheet>& sheets;
    const testing::ExamKeys& keys;
    std::vector<double> weights;
    double max_points, for_90, for_70;
  };

  // Each student's exam average, course score and final grade as the model's parts give them.
  void ExpectCourseScores(const Cells& roster) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].number);
      const auto& cells = roster[kFirstRow - 1 + i];
      const auto found = parts.find(rows[i].number);
      const testing::CourseParts none;
      const testing::CourseParts& mine = found == parts.end() ? none : found->second;
      const std::optional<double> average = testing::Mean(mine.exam_scores);
      const std::optional<double> score = testing::CourseScore(mine);
      if (!score) {
        EXPECT_EQ(S(cells[2]), "");
        EXPECT_EQ(S(cells[1]), "");
        continue;
      }
      if (average) {
        EXPECT_NEAR(cells[53].number(), *average, 1e-9);
      }
      ASSERT_TRUE(cells[2].IsNumber()) << S(cells[2]);
      EXPECT_NEAR(cells[2].number(), *score, 1e-9);
      EXPECT_EQ(S(cells[1]), testing::FinalGrade(*score));
    }
  }

  // Fills the model's exam scores as it checks them.
  void ExpectExamInRoster(const Cells& roster, const ExamModel& exam) {
    std::map<std::string, const testing::ExamSheet*> by_number;
    for (const testing::ExamSheet& sheet : exam.sheets) by_number[sheet.number] = &sheet;
    const int column = ExamColumn(exam.number) - 1;
    std::vector<double> raw_points;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].number);
      const auto& cells = roster[kFirstRow - 1 + i];
      const testing::ExamSheet& sheet = *by_number.at(rows[i].number);
      const std::optional<double> points = testing::RawPoints(sheet, exam.keys, exam.weights);
      if (!points) {
        EXPECT_TRUE(cells[column + 1].IsEmpty());
        continue;
      }
      EXPECT_EQ(S(cells[column]), sheet.version);
      EXPECT_EQ(cells[column + 1], xl::Value::Number(*points));
      const double score = testing::ScaledScore(*points, exam.for_90, exam.for_70);
      ASSERT_TRUE(cells[column + 9].IsNumber()) << S(cells[column + 9]);
      EXPECT_NEAR(cells[column + 9].number(), score, 1e-9);
      parts[rows[i].number].exam_scores.push_back(score);
      if (*points > 0) raw_points.push_back(*points);
    }
    const auto mean = testing::Mean(raw_points);
    ASSERT_TRUE(mean);
    EXPECT_NEAR(roster[kMeanRow - 1][column + 1].number(), *mean, 1e-9);
    xl::Application excel;
    const xl::Range block = excel.Workbooks()
                                .Open(Roster())
                                .Names()
                                .Item("max_points" + std::to_string(exam.number))
                                .RefersToRange();
    EXPECT_EQ(block.Value(), xl::Value::Number(exam.max_points));
    EXPECT_EQ(block.Offset(1, 0).Value(), xl::Value::Number(exam.for_90));
    EXPECT_EQ(block.Offset(2, 0).Value(), xl::Value::Number(exam.for_70));
  }

  // The answers of the four exam-key records the stack maker wrote into the roster, as digits 1
  // to 5, after checking each record's document, printed pair and parameters.
  testing::ExamKeys ExamKeysOfTheStacks() const {
    xl::Application excel;
    const std::vector<std::string> records =
        course::ReadExamKeyRecords(excel.Workbooks().Open(Roster()));
    testing::ExamKeys keys;
    const char* const pairs[] = {"15", "26", "37", "48"};
    for (std::size_t v = 0; v < records.size() && v < 4; ++v) {
      const auto fields = course::ExamKeyFields(records[v]);
      if (fields.size() != 5) {
        ADD_FAILURE() << records[v];
        return {};
      }
      EXPECT_EQ(fields[0], "ex1_Demo_Ver" + std::to_string(v + 1) + ".doc");
      EXPECT_EQ(fields[2], pairs[v]);
      EXPECT_EQ(fields[3], kExam1Parameters);
      std::string digits = fields[4];
      for (char& c : digits) c = char('1' + (c - 'A'));
      keys.push_back(digits);
    }
    return keys;
  }

  void MakeTheRoster() {
    testing::WriteClassLists(grades, fixtures);
    testing::WizardAnswers answers{.instructors = fixtures.lab_labels,
                                   .section_designer = fixtures.section_designer,
                                   .lab_codes = {},
                                   .without_lab = {},
                                   .documents_in_grades_folder = true};
    for (const auto& [section, code] : fixtures.lab_codes) answers.lab_codes.push_back(code);
    for (const ModelRow& row : rows) {
      if (row.lab.empty()) answers.without_lab.push_back(row.number);
    }
    ASSERT_NO_FATAL_FAILURE(testing::MakeRosterThroughTheWizard(term, answers));
  }

  // The wizard's roster from the class lists, the signature sheet, the lab workbooks and the screen
  // names.
  void TheRosterFromTheClassLists() {
    // The wizard's roster: a row per student in name order, with the class lists' sections and the
    // lab codes the wizard gave them.
    ASSERT_NO_FATAL_FAILURE(MakeTheRoster());
    Cells roster = ReadRoster();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ModelRow& want = rows[i];
      SCOPED_TRACE(want.number);
      const auto& cells = roster[kFirstRow - 1 + i];
      EXPECT_EQ(S(cells[3]), want.name);
      EXPECT_EQ(S(cells[4]), want.number);
      EXPECT_EQ(S(cells[5]), want.lecture);
      EXPECT_EQ(S(cells[6]), want.lab);
      EXPECT_EQ(S(cells[7]), want.lab_code);
      EXPECT_EQ(S(cells[9]), want.username);
    }
    EXPECT_TRUE(S(roster[kFirstRow - 1 + rows.size()][4]).empty()) << "no row past the students";

    // The signature sheet: section 320's students in name order, each with the lab section.
    {
      xl::Application excel;
      excel.Workbooks().Open(grades + "/SignatureSheet.xls");
      const xl::Worksheet sheet = excel.ActiveSheet();
      int row = 2;
      for (const ModelRow& want : rows) {
        if (want.lecture != "320") continue;
        EXPECT_EQ(sheet.Cells(row, 1).Text(), want.lab) << want.number;
        EXPECT_EQ(sheet.Cells(row, 2).Text(), want.name) << want.number;
        ++row;
      }
      EXPECT_EQ(sheet.Cells(row, 2).Text(), "") << "only section 320 signs";
    }

    // The lab workbooks from the roster menu: one per label, its students by lab code then name,
    // and a sign-up sheet per lab time.
    host.ExpectMsgBox(ui::vbOK, "This is pulling from roster-Mk215-Spring2010.xls");
    host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
    host.ExpectInputBox("uni.edu", "domain of the students' e-mail");
    for (const std::string& label : labels) {
      host.ExpectInputBox("Prof. " + label, "The instructor name for this lab code is " + label);
    }
    host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
    program.frmMain->cmdRostellan.Click();
    program.course_windows.frmRSMain->cmdMakeRoster.Click();
    program.course_windows.frmRoster->cmdLabs.Click();
    EXPECT_EQ(program.xlApp, nullptr);
    const std::map<std::string, std::vector<std::string>> sign_ups = {
        {"a", {"Sign-Up 8am", "Sign-Up 9am"}}, {"Online", {"Sign-Up 1"}}, {"Prof", {"Sign-Up"}}};
    for (const std::string& label : labels) {
      SCOPED_TRACE(label);
      std::vector<const ModelRow*> members;
      for (const ModelRow& row : rows) {
        if (!row.lab_code.empty() && row.lab_code.rfind(label, 0) == 0) members.push_back(&row);
      }
      std::stable_sort(members.begin(), members.end(), [](const ModelRow* a, const ModelRow* b) {
        return a->lab_code < b->lab_code;
      });
      xl::Application excel;
      xl::Workbook book =
          excel.Workbooks().Open(grades + "/lab_" + label + "_" + fixtures.term + ".xls");
      const xl::Range numbers = book.Names().Item("student_number").RefersToRange();
      for (std::size_t j = 0; j < members.size(); ++j) {
        EXPECT_EQ(numbers.Item(static_cast<int>(j) + 1, 1).Text(), members[j]->number) << j;
      }
      EXPECT_EQ(numbers.Item(static_cast<int>(members.size()) + 1, 1).Text(), "");
      std::vector<std::string> sheets;
      for (int k = 2; k <= book.Sheets().Count(); ++k)
        sheets.push_back(book.Sheets().Item(k).Name());
      EXPECT_EQ(sheets, sign_ups.at(label));
    }

    // Screen names from the form's answers, the markup kept as typed.
    testing::WriteScreenNames(grades + "/screens.csv", fixtures);
    program.frmMain->cmdRostellan.Click();
    ASSERT_TRUE(host.IsShown("frmRSMain"));
    host.ExpectInputBox("screens");
    host.ExpectMsgBox(ui::vbOK, "Done! The screen names have been written");
    program.course_windows.frmRSMain->cmdScreenNames.Click();
    EXPECT_EQ(program.xlApp, nullptr);
    const Cells named = ReadRoster();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].number);
      EXPECT_EQ(S(named[kFirstRow - 1 + i][8]), rows[i].screen_name);
    }
    ExpectUnchangedBut(roster, named, {9});
    settled = named;
  }

  // Exam 1 from the demo title's exam library and its stacks with their exam-key records.
  void TheLibraryExamAndItsStacks() {
    // Exam 1 from the demo title's exam library, recalculated into the grades folder; the roster is
    // not touched.
    TakeTheLibraryExam();
    ASSERT_TRUE(fs::exists(grades + "/ex1_Demo_Ver4.doc"));
    EXPECT_EQ(program.xlApp, nullptr);
    ExpectUnchangedBut(settled, ReadRoster(), {});

    // The exam-stack maker on the library exam: eight stacks in the grades folder, which is the
    // documents folder, and one exam-key record per version with its printed pair.
    program.frmMain->cmdRostellan.Click();
    host.ExpectInputBox("1", "The exam is presumably in this folder");
    host.ExpectMsgBox(ui::vbYes, "Do you wish to process ex1_Demo_Ver1.doc");
    host.ExpectInputBox("", "this is Exam 1.");
    host.ExpectMsgBox(ui::vbNo, "Accept standard defaults?");
    host.ExpectMsgBox(ui::vbNo, "Do you wish also to save the exam as a PDF file?");
    host.ExpectMsgBox(ui::vbOK, "All documents have been made and saved.");
    program.course_windows.frmRSMain->cmdAddLead.Click();
    EXPECT_EQ(host.Boxes().back().title, "Done!");
    for (const char* letter : {"A", "W", "B", "X", "C", "Y", "D", "Z"}) {
      EXPECT_TRUE(fs::exists(grades + "/ex1_Demo_Stack" + letter + ".doc")) << letter;
    }
    exam1_keys = ExamKeysOfTheStacks();
    ASSERT_EQ(exam1_keys.size(), 4u);
    ExpectUnchangedBut(settled, ReadRoster(), {});
  }

  // Both exams' scan files scored, exam 2 scaled, both transferred into the roster and sent out in
  // the courier workbooks.
  void BothExamsScoredScaledAndTransferred() {
    // Exam 1's scan file, its sheets answered from the recalculated keys, scored against the
    // stack maker's records.
    testing::AnswerExam1(fixtures, exam1_keys);
    testing::WriteExam1Scans(grades + "/ex1.sdf", fixtures);
    course::CourseWindows& windows = program.course_windows;
    windows.frmRSMain->cmdImportAnalyzer.Click();
    ASSERT_TRUE(host.IsShown("frmTransferExamData"));
    course::frmTransferExamData& transfer = *windows.frmTransferExamData;
    transfer.txtExamNum.SetText("1");
    host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways");
    host.ExpectMsgBox(ui::vbOK, "Do you want to process the exam from file ex1_Demo_Ver1.doc");
    host.ExpectInputBox("ex1.sdf");
    host.ExpectMsgBox(ui::vbOK, "One or more students did not specify a version code.");
    host.ExpectMsgBox(ui::vbNo, "view the raw data");
    host.ExpectMsgBox(ui::vbOK, "Scoring and analysis of " + std::to_string(rows.size()) +
                                    " student submissions in ex1.sdf");
    transfer.cmdGetScantrons.Click();
    EXPECT_EQ(host.Boxes().back().title, "Done grading!");
    EXPECT_EQ(program.xlApp, nullptr);
    const std::vector<double> exam1_weights = Exam1Weights();
    // The sheet without a version is scored under the version of the sheet before it.
    exam1 = testing::AsScored(fixtures.exam1);
    ExpectAnalyzerRawPoints(grades + "/ex1_Demo_Analysis.xls", exam1, exam1_keys, exam1_weights);

    // Exam 2's scan file with its keys first, every question worth 4 points, scaled by hand to 88
    // points for a 90 and 64 for a 70.
    testing::WriteExam2Scans(grades + "/ex2.sdf", fixtures);
    const std::size_t rescanned = AppendMisreadSheet(grades + "/ex2.sdf");
    const testing::ExamSheet& sheet2 = fixtures.exam2[rescanned];
    std::vector<testing::ExamSheet> exam2_sheets = fixtures.exam2;
    exam2_sheets.push_back(Misread(sheet2, fixtures.exam2_keys));
    windows.frmRSMain->cmdImportAnalyzer.Click();
    transfer.txtExamNum.SetText("2");
    host.ExpectMsgBox(ui::vbNo, "Exam answers are input either of 2 ways");
    host.ExpectInputBox("ex2.sdf", "What is the name of the file containing the scanned data?");
    host.ExpectInputBox("25", "How many questions are on the exam?");
    host.ExpectInputBox("4", "For the majority of questions");
    host.ExpectInputBox("", "If all questions are worth 4 points");
    host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
    host.ExpectMsgBox(ui::vbOK, "Choose OK to inspect and/or set distributional data");
    transfer.cmdGetScantrons.Click();
    ASSERT_TRUE(host.IsShown("frmRSPreview"));
    course::frmRSPreview& scale = *windows.frmRSPreview;
    scale.txtFor_90.SetText("88");
    scale.txtFor_70.SetText("64");
    scale.cmdRefresh.Click();
    host.ExpectMsgBox(ui::vbOK, "has been saved and may be edited in Excel.");
    scale.cmdSave.Click();
    EXPECT_EQ(program.xlApp, nullptr);
    const std::vector<double> exam2_weights(25, 4);
    const std::string exam2_analyzer = grades + "/exam2_" + fixtures.term + ".xls";
    ExpectAnalyzerRawPoints(exam2_analyzer, exam2_sheets, fixtures.exam2_keys, exam2_weights);
    const std::vector<testing::ExamSheet> exam2 =
        KeptSheets(exam2_sheets, fixtures.exam2_keys, exam2_weights);
    ExpectUnchangedBut(settled, ReadRoster(), {});

    // Both exams into the roster, the standard settings accepted: each student's version, raw
    // points and score on the course's scale; the scaling parameters in the exam's block.
    for (const char* exam : {"1", "2"}) {
      windows.frmRSMain->cmdImportAnalyzer.Click();
      transfer.txtExamNum.SetText(exam);
      host.ExpectMsgBox(ui::vbYes, "YES to continue and accept standard settings.");
      host.ExpectMsgBox(ui::vbOK, "The data transfer is finished.");
      transfer.cmdImportAnalyzer.Click();
      EXPECT_EQ(program.xlApp, nullptr);
    }
    const Cells scored = ReadRoster();
    const ExamModel exams[] = {{1, exam1, exam1_keys, exam1_weights, 119, 107, 83},
                               {2, exam2, fixtures.exam2_keys, exam2_weights, 100, 88, 64}};
    std::set<int> exam_columns;
    for (const ExamModel& exam : exams) {
      SCOPED_TRACE("exam " + std::to_string(exam.number));
      ExpectExamInRoster(scored, exam);
      for (int column : {0, 1, 9}) exam_columns.insert(ExamColumn(exam.number) + column);
    }
    exam_columns.insert(kCourseScoreColumns.begin(), kCourseScoreColumns.end());
    ExpectCourseScores(scored);
    ExpectUnchangedBut(settled, scored, exam_columns);

    // The course log: each import's and each transfer's block in the order they ran, under the
    // program's date; the sheet without a version is named.
    {
      const std::string date = course::ShortDate(program.clock());
      const testing::TermStudent& unversioned = fixtures.students[3];
      ASSERT_TRUE(fixtures.exam1[3].version.empty());
      const std::string none = "          No exceptions reported during transfer from ";
      // Exam 2's transfer lists the misread sheet that the student's later record replaced.
      std::vector<std::string> log = platform::ReadTextLines(grades + "/Report.txt");
      ASSERT_FALSE(log.empty());
      const std::string points =
          S(xl::Value::Number(*testing::RawPoints(sheet2, fixtures.exam2_keys, exam2_weights)));
      EXPECT_TRUE(std::regex_match(
          log.back(),
          std::regex(" {10}SSN REPEATED: .* " + sheet2.number + "  \\(RawPoints/Ver\\)=\\(0/" +
                     sheet2.version + "\\) replaced by the later record #[0-9]+ \\(" + points +
                     "/" + sheet2.version + "\\)")))
          << log.back();
      log.back() = "exam 2's repeated sheet";
      EXPECT_EQ(
          log,
          (std::vector<std::string>{
              date + " Execute importation of ScreenNames into roster from screens.csv",
              date + " Execute transfer of raw data from scantrons into test analyzer",
              "          NO VERSION SPECIFIED: " +
                  (unversioned.last + ", " + unversioned.first + "              ").substr(0, 14),
              date + " Execute transfer of raw data from scantrons into test analyzer",
              none + "scantrons",
              date + " Execute transfer of scores from test analyzer into roster",
              none + "analyzer to roster",
              date + " Execute transfer of scores from test analyzer into roster",
              "exam 2's repeated sheet"}));
    }

    // The courier workbooks of both exams, each exam's read from the analyzer its import wrote:
    // each lab label's students with their scores; the student without a lab in none.
    for (int exam : {2, 1}) {
      SCOPED_TRACE("exam " + std::to_string(exam));
      program.course_windows.frmRSMain->cmdImportAnalyzer.Click();
      transfer.txtExamNum.SetText(std::to_string(exam));
      host.ExpectMsgBox(ui::vbYes, "from the exam analyzer into one or more label files.");
      // Exam 2's misread sheet, replaced by the later scan of the same student, goes to no label
      // file: every student stands in one once, with the score the roster keeps.
      const std::size_t exported = rows.size() - 1;
      host.ExpectMsgBox(ui::vbOK, "Number of exam scores exported: " + std::to_string(exported) +
                                      "\r\n          Number of mismatches: 1");
      transfer.cmdExportScores.Click();
      EXPECT_EQ(program.xlApp, nullptr);
      for (const std::string& label : fixtures.lab_labels) {
        SCOPED_TRACE(label);
        std::map<std::string, double> want;
        for (const ModelRow& row : rows) {
          if (row.lab_code.rfind(label, 0) == 0)
            want[row.number] = parts[row.number].exam_scores[static_cast<std::size_t>(exam - 1)];
        }
        xl::Application excel;
        const std::string name = "exam" + std::to_string(exam) + "_" + label + "_" + fixtures.term;
        const xl::Range numbers = excel.Workbooks()
                                      .Open(grades + "/" + name + ".xls")
                                      .Names()
                                      .Item("student_number")
                                      .RefersToRange();
        std::map<std::string, double> filed;
        std::size_t listed = 0;
        for (int i = 1; i <= numbers.Count(); ++i) {
          const xl::Range cell = numbers.Item(i, 1);
          if (cell.Text().empty()) continue;
          filed[cell.Text()] = cell.Offset(0, -4).Value().number();
          ++listed;
        }
        EXPECT_EQ(listed, want.size()) << "each student once";
        ASSERT_EQ(filed.size(), want.size());
        for (const auto& [number, score] : want) EXPECT_NEAR(filed[number], score, 1e-9) << number;
      }
    }
    ExpectUnchangedBut(scored, ReadRoster(), {});
    settled = scored;
  }

  // Exam 2's buyback points, the lab results and the gradebook download into the roster.
  void TheLabResultsAndTheGradebook() {
    course::frmTransferExamData& transfer = *program.course_windows.frmTransferExamData;
    // Exam 2's buyback points, returned by the lab instructors in copies of their courier
    // workbooks, each with a student the roster does not know; a label without a courier workbook
    // returns none, which for the Section Designer's online section, the last label, is no fault.
    // The first instructor typed one student's number and points as texts.
    int credited = 0;
    host.ExpectMsgBox(ui::vbYes, "You have requested to transfer extra credit data for exam 2");
    bool typed = false;
    for (const std::string& label : labels) {
      const std::string courier = grades + "/exam2_" + label + "_" + fixtures.term + ".xls";
      if (!fs::exists(courier)) {
        if (label != labels.back())
          host.ExpectMsgBox(ui::vbOK, "There is a problem opening the labfile: exam22_" + label);
        continue;
      }
      testing::WriteExtraCredit(grades, label, fixtures);
      if (!typed) typed = TypeOneCreditAsText(label);
      host.ExpectMsgBox(ui::vbOK, "did not find a match.\r\n\r\n " + fixtures.unknown_number);
    }
    ASSERT_TRUE(typed) << "an instructor returns points";
    for (const ModelRow& row : rows) {
      const auto points = fixtures.extra_credit.find(row.number);
      if (points == fixtures.extra_credit.end()) continue;
      parts[row.number].exam_scores[1] += points->second;
      ++credited;
    }
    host.ExpectMsgBox(ui::vbOK, "number of extra credit scores transferred: " +
                                    std::to_string(credited) + "\r\n");
    program.course_windows.frmRSMain->cmdImportAnalyzer.Click();
    transfer.txtExamNum.SetText("2");
    transfer.cmdImportLabs.Click();
    EXPECT_EQ(program.xlApp, nullptr);
    const Cells bought = ReadRoster();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].number);
      const auto points = fixtures.extra_credit.find(rows[i].number);
      const xl::Value& cell = bought[kFirstRow - 1 + i][kExam2Buyback - 1];
      if (points == fixtures.extra_credit.end()) {
        EXPECT_TRUE(cell.IsEmpty()) << S(cell);
      } else {
        EXPECT_EQ(cell, xl::Value::Number(points->second));
      }
      EXPECT_NEAR(bought[kFirstRow - 1 + i][ExamColumn(2) + 8].number(),
                  parts[rows[i].number].exam_scores[1], 1e-9);
    }
    ExpectCourseScores(bought);
    std::set<int> buyback_columns = kCourseScoreColumns;
    buyback_columns.insert({kExam2Buyback, ExamColumn(2) + 9});
    ExpectUnchangedBut(settled, bought, buyback_columns);

    // The lab results: the lab instructors' entries, then the end-of-term transfer with the lecture
    // quizzes given and again as the online form with trading-game points. The student without a
    // lab is in no lab workbook, which each run reports.
    for (const std::string& label : labels) testing::WriteLabEntries(grades, label, fixtures);
    const std::size_t unlabbed = static_cast<std::size_t>(
        std::ranges::find_if(rows, [](const ModelRow& row) { return row.lab.empty(); }) -
        rows.begin());
    const std::string not_found = "a matching grade was NOT found in any lab file.\r\n  name:  ";
    host.ExpectInputBox(std::to_string(fixtures.lecture_quizzes),
                        "the number of quizzes administered in lecture");
    host.ExpectMsgBox(ui::vbOK, not_found + rows[unlabbed].name);
    transfer.cmdQuizOnly.Click();
    EXPECT_TRUE(host.IsShown("frmTransferExamData"));
    host.ExpectInputBox("27", "the number of quizzes administered in lecture");
    host.ExpectMsgBox(ui::vbYes, "Are Trading Game raw points transferring too");
    host.ExpectMsgBox(ui::vbOK, not_found + rows[unlabbed].name);
    transfer.cmdQuizOnly.Click();
    EXPECT_EQ(program.xlApp, nullptr);
    const Cells labbed = ReadRoster();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].number);
      const auto& cells = labbed[kFirstRow - 1 + i];
      const auto entries = fixtures.lab_entries.find(rows[i].number);
      if (entries == fixtures.lab_entries.end()) {
        for (int column : {kRosterAttendance, kRosterLabLabel, kRosterGamePoints})
          EXPECT_TRUE(cells[column - 1].IsEmpty()) << column;
        continue;
      }
      const testing::LabEntries& e = entries->second;
      const double attendance = 100.0 * e.meetings / 10;
      double quizzes = 0;
      for (int q : e.quizzes) quizzes += q;
      quizzes /= fixtures.lecture_quizzes;
      const double project = e.project_points;
      double game = 0;
      for (int r : e.rounds) game += r;
      EXPECT_NEAR(cells[kRosterAttendance - 1].number(), attendance, 1e-9);
      EXPECT_NEAR(cells[kRosterAttendance].number(), quizzes, 1e-9);
      EXPECT_NEAR(cells[kRosterAttendance + 1].number(), project, 1e-9);
      EXPECT_EQ(S(cells[kRosterLabLabel - 1]), rows[i].lab_code == "Online" ? "Online" : "a");
      EXPECT_EQ(cells[kRosterGamePoints - 1], xl::Value::Number(game));
      testing::CourseParts& mine = parts[rows[i].number];
      mine.lab_total = (attendance + quizzes + project) / 3;
      mine.game_score = game;
      EXPECT_NEAR(cells[kRosterLabTotal - 1].number(), *mine.lab_total, 1e-9);
      EXPECT_NEAR(cells[kRosterGameScore - 1].number(), *mine.game_score, 1e-9);
    }
    ExpectCourseScores(labbed);
    std::set<int> lab_columns = kCourseScoreColumns;
    lab_columns.insert({kRosterAttendance, kRosterAttendance + 1, kRosterAttendance + 2,
                        kRosterLabTotal, kRosterLabLabel, kRosterGamePoints, kRosterGameScore});
    ExpectUnchangedBut(bought, labbed, lab_columns);

    // The gradebook download: the online exam, worth bonus points on exam 2, and two online
    // quizzes. The teacher has typed exam 1's dates into its block: lecture students (group 1)
    // wrote it on a day that has passed, which moves their online scores one column left.
    {
      xl::Application excel;
      xl::Workbook roster = excel.Workbooks().Open(Roster());
      const xl::Range block = roster.Names().Item("max_points1").RefersToRange();
      block.Offset(1, 2).Value(xl::Value::Date(kPassedDay));
      block.Offset(2, 2).Value(xl::Value::Date(kComingDay));
      block.Offset(3, 2).Value(xl::Value::Date(kComingDay));
      roster.Save();
    }
    const Cells dated = ReadRoster();
    testing::WriteGradebookDownload(grades, Stamp(), fixtures);
    host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
    host.ExpectInputBox("exportedcourse" + Stamp(), "The current procedure imports raw points");
    host.ExpectInputBox("8 9-10", "8 Online Exam\r\n9 Quiz 1\r\n10 Quiz 2");
    host.ExpectInputBox("2");
    host.ExpectMsgBox(ui::vbYes, "Data merges:");
    host.ExpectMsgBox(ui::vbNo, "Click YES to ignore records from Blackboard");
    host.ExpectMsgBox(ui::vbYes, "New username with data, " + fixtures.new_username + ", found");
    host.ExpectMsgBox(ui::vbOK, "Input File: exportedcourse" + Stamp() + ".xls");
    host.ExpectMsgBox(ui::vbYes, "The procedure proceeded without special errorhandling.");
    transfer.cmdImportWebCT.Click();
    EXPECT_EQ(program.xlApp, nullptr);

    // The new student goes in above the last roster row.
    ModelRow newcomer;
    newcomer.name = "Kid, New";
    newcomer.number = fixtures.new_student_number;
    newcomer.lecture = "320";
    newcomer.username = fixtures.new_username;
    newcomer.screen_name = newcomer.number.substr(2, 5);  // the inserted row's formula
    rows.insert(rows.end() - 1, newcomer);
    parts[newcomer.number].quiz_average = 7;
    Cells imported = ReadRoster();
    const std::size_t new_row = kFirstRow - 1 + rows.size() - 2;
    {
      const auto& cells = imported[new_row];
      EXPECT_EQ(S(cells[3]), newcomer.name);
      EXPECT_EQ(S(cells[4]), newcomer.number);
      EXPECT_EQ(S(cells[5]), newcomer.lecture);
      EXPECT_EQ(S(cells[9]), newcomer.username);
      EXPECT_EQ(cells[kFirstQuiz - 1], xl::Value::Number(7));
      EXPECT_TRUE(cells[kFirstQuiz].IsEmpty());
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].number == newcomer.number) continue;
      SCOPED_TRACE(rows[i].number);
      const auto& cells = imported[kFirstRow - 1 + i];
      const int online = fixtures.online_exam.at(rows[i].number);
      const std::vector<int>& quizzes = fixtures.online_quizzes.at(rows[i].number);
      EXPECT_EQ(cells[kExam2Online - 1], xl::Value::Number(online));
      EXPECT_TRUE(cells[kExam2Online].IsEmpty()) << "the unshifted column";
      EXPECT_EQ(cells[kFirstQuiz - 1], xl::Value::Number(quizzes[0]));
      EXPECT_EQ(cells[kFirstQuiz], xl::Value::Number(quizzes[1]));
      testing::CourseParts& mine = parts[rows[i].number];
      mine.exam_scores[1] += online;
      mine.quiz_average = (quizzes[0] + quizzes[1]) / 2.0;
      EXPECT_NEAR(cells[ExamColumn(2) + 8].number(), mine.exam_scores[1], 1e-9);
      EXPECT_NEAR(cells[kQuizAverage - 1].number(), *mine.quiz_average, 1e-9);
    }
    ExpectCourseScores(imported);
    imported.erase(imported.begin() + static_cast<std::ptrdiff_t>(new_row));
    std::set<int> online_columns = kCourseScoreColumns;
    online_columns.insert(
        {kExam2Online, ExamColumn(2) + 9, kQuizAverage, kFirstQuiz, kFirstQuiz + 1});
    ExpectUnchangedBut(dated, imported, online_columns);
    settled = ReadRoster();
  }

  // The publishing list for exam 1: the exam PDFs, the score pages, the trading-game page and the
  // grade export.
  void TheClassPagesAndTheGradeExport() {
    course::frmTransferExamData& transfer = *program.course_windows.frmTransferExamData;
    // The publishing list for exam 1. The exam PDFs, printed by the PDF printer: each stack's key
    // shows its answer lines and nothing of the decoy pairing or the exam's parameters.
    office::render::testing::EnsureApplication();
    office::render::DesktopPrintService pdf_printer;
    program.WordApp().SetPrintService(&pdf_printer);
    transfer.Show();
    transfer.txtExamNum.SetText("1");
    host.ExpectMsgBox(ui::vbOK, "Publish exam.pdf");
    host.ExpectMsgBox(ui::vbOK, "Wait until all 8 pdfs open");
    transfer.lstRosterFunction.SetListIndex(1);
    const char* const letters = "AWBXCYDZ";
    for (int stack = 0; stack < 8; ++stack) {
      const std::string letter(2, letters[stack]);
      SCOPED_TRACE(letter);
      const std::string pdf = grades + "/ex1_Demo_Stack" + letter + ".pdf";
      ASSERT_TRUE(fs::exists(pdf));
      const std::string text = office::render::testing::PdfText(pdf);
      for (const char* secret :
           {"ANSWER KEY FOR", "Decoy sourcefile", "Versions", "ExamParameters=", "{ANSWER:"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
      }
      const std::string& key = exam1_keys[static_cast<std::size_t>(stack / 2)];
      for (std::size_t q = 1; q <= key.size(); ++q) {
        const char answer = char('A' + (key[q - 1] - '1'));
        const std::regex line("(^|\\s)" + std::to_string(q) + "\\.\\s+" + answer + "\\b");
        EXPECT_TRUE(std::regex_search(text, line)) << q;
      }
    }
    EXPECT_EQ(program.xlApp, nullptr);

    // The score pages and the trading-game page: the class sees screen names, escaped as text, and
    // no student's name or number.
    host.ExpectMsgBox(ui::vbOK, "Publish Question statistic");
    host.ExpectMsgBox(ui::vbOK, "These are ready to go public");
    transfer.lstRosterFunction.SetListIndex(2);
    host.ExpectMsgBox(ui::vbOK, "Publish TG scores");
    host.ExpectInputBox("lab_Online_" + fixtures.term,
                        "Type the name of the file from the grader.");
    host.ExpectInputBox("TG-Online", "Type the name of the web page to be made.");
    host.ExpectMsgBox(ui::vbOK, "It is ready to go public");
    transfer.lstRosterFunction.SetListIndex(3);
    EXPECT_EQ(program.xlApp, nullptr);
    for (const char* page :
         {"ex1_Demo_StudentScores.htm", "ex1_Demo_QuestionStats.htm", "TG-Online.htm"}) {
      SCOPED_TRACE(page);
      const std::string source = TempDir::ReadFile(grades + "/" + page);
      ASSERT_FALSE(source.empty());
      EXPECT_EQ(source.find("<script>"), std::string::npos);
      for (const testing::TermStudent& student : fixtures.students) {
        EXPECT_EQ(source.find(student.number), std::string::npos) << student.number;
        EXPECT_EQ(source.find(student.last), std::string::npos) << student.last;
      }
    }
    const std::string game_page = TempDir::ReadFile(grades + "/TG-Online.htm");
    const std::string scores_page = TempDir::ReadFile(grades + "/ex1_Demo_StudentScores.htm");
    for (const ModelRow& row : rows) {
      if (row.number == fixtures.new_student_number) continue;  // took no exam 1
      EXPECT_NE(scores_page.find(Escaped(row.screen_name)), std::string::npos) << row.screen_name;
      if (row.lab_code != "Online") continue;
      EXPECT_NE(game_page.find(Escaped(row.screen_name)), std::string::npos) << row.screen_name;
    }
    ExpectGamePageScores();

    // The grade export: each roster row's username and final grade as the model gives them.
    host.ExpectMsgBox(ui::vbOK, "Export CourseGrade.csv");
    host.ExpectMsgBox(ui::vbOK, "ready to publish");
    transfer.lstRosterFunction.SetListIndex(4);
    std::string grades_csv = "Username,Final\r\n";
    for (const ModelRow& row : rows) {
      const std::optional<double> score = testing::CourseScore(parts[row.number]);
      grades_csv += row.username + "," + (score ? testing::FinalGrade(*score) : "") + "\r\n";
    }
    EXPECT_EQ(TempDir::ReadFile(grades + "/coursegrades.csv"), grades_csv);
    EXPECT_EQ(program.xlApp, nullptr);
    ExpectUnchangedBut(settled, ReadRoster(), {});
  }

  // The trading-game page's workbook: each Online student's score under "TG total points" beside
  // the screen name, and their mean in the labelled row below the students.
  void ExpectGamePageScores() {
    xl::Application excel;
    const xl::Worksheet page =
        excel.Workbooks().Open(grades + "/TG-Online.xls").Sheets().Item("Quizzes");
    ASSERT_EQ(page.Range("B10").Text(), "TG total points");
    int mean_row = 11;
    while (mean_row < 11 + int(rows.size()) && page.Cells(mean_row, 1).Text() != "Class mean")
      ++mean_row;
    ASSERT_EQ(page.Cells(mean_row, 1).Text(), "Class mean");
    std::map<std::string, double> listed;
    for (int row = 11; row < mean_row; ++row) {
      const xl::Value total = page.Cells(row, 2).Value();
      ASSERT_FALSE(total.IsError()) << row;
      if (total.IsNumber()) listed[page.Cells(row, 1).Text()] = total.number();
    }
    std::vector<double> scores;
    for (const ModelRow& model : rows) {
      if (model.lab_code != "Online") continue;
      const std::optional<double> score = parts[model.number].game_score;
      if (!score) continue;
      scores.push_back(*score);
      ASSERT_TRUE(listed.count(model.screen_name)) << model.screen_name;
      EXPECT_NEAR(listed[model.screen_name], *score, 1e-9) << model.screen_name;
    }
    EXPECT_EQ(listed.size(), scores.size());
    EXPECT_NEAR(page.Cells(mean_row, 2).Value().number(), *testing::Mean(scores), 1e-9);
    EXPECT_TRUE(page.Range("A1").Value().IsNumber());
    EXPECT_NE(page.Range("A1").Text().find(':'), std::string::npos) << "a date and time";
  }

  // The standings ranked by course score, and what they leave of the course's settings.
  void TheStandings() {
    course::frmTransferExamData& transfer = *program.course_windows.frmTransferExamData;
    // The standings ranked by course score (key 5): every student under the screen name, ranked
    // as the model ranks the course scores, ties sharing a rank; the page shows no name or number.
    const std::string page = "standings" + Stamp();
    program.course_windows.frmRSMain->Show();
    host.ExpectMsgBox(ui::vbYes, "You have requested to generate the class standings");
    host.ExpectInputBox(page, "Enter the filename for the desired standings page.");
    host.ExpectInputBox("5", "Enter 5 to sort and rank by Course Score");
    host.ExpectMsgBox(ui::vbNo, "Click YES to view/edit the already-saved");
    program.course_windows.frmRSMain->cmdStandings.Click();
    EXPECT_EQ(program.xlApp, nullptr);
    ASSERT_TRUE(fs::exists(grades + "/" + page + ".htm"));
    std::map<std::string, double> scores;
    for (const ModelRow& row : rows)
      scores[row.screen_name] = *testing::CourseScore(parts[row.number]);
    std::map<std::string, std::string> ranked;
    {
      xl::Application excel;
      excel.Workbooks().Open(grades + "/" + page + ".xls");
      const xl::Worksheet sheet = excel.ActiveSheet();
      EXPECT_EQ(sheet.Cells(4, 2).Text(), "Rank");
      EXPECT_EQ(sheet.Cells(4, 9).Text(), "Course score");
      for (int r = 5; r < 5 + static_cast<int>(rows.size()); ++r)
        ranked[sheet.Cells(r, 1).Text()] = sheet.Cells(r, 2).Text();
    }
    ASSERT_EQ(ranked.size(), rows.size());
    EXPECT_EQ(scores[fixtures.students[4].screen_name], scores[fixtures.students[5].screen_name])
        << "the twins tie";
    for (const auto& [name, score] : scores) {
      const auto above = std::ranges::count_if(
          scores, [&](const auto& other) { return other.second > score + 1e-9; });
      EXPECT_EQ(ranked[name], std::to_string(above + 1)) << name << " at " << score;
    }
    const std::string standings_page = TempDir::ReadFile(grades + "/" + page + ".htm");
    EXPECT_EQ(standings_page.find("<script>"), std::string::npos);
    EXPECT_NE(standings_page.find(Escaped(fixtures.students[2].screen_name)), std::string::npos);
    for (const ModelRow& row : rows) {
      EXPECT_EQ(standings_page.find(row.number), std::string::npos) << row.number;
      EXPECT_EQ(standings_page.find(row.name), std::string::npos) << row.name;
    }

    // The standings leave the course on the online roster type until the course menu reads the
    // settings again: the analyzer transfer refuses it and names it.
    EXPECT_EQ(program.course.sRosterType, "eExam+eQuiz");
    program.course_windows.frmRSMain->cmdImportAnalyzer.Click();
    transfer.txtExamNum.SetText("1");
    host.ExpectMsgBox(ui::vbOK, "cannot be transferred into a roster of type eExam+eQuiz");
    transfer.cmdImportAnalyzer.Click();
    ExpectUnchangedBut(settled, ReadRoster(), {});

    // The whole term's course log: the transfers' blocks above, then the gradebook import's.
    std::vector<std::string> titles;
    const std::string date = course::ShortDate(program.clock());
    for (const std::string& line : platform::ReadTextLines(grades + "/Report.txt")) {
      if (line.starts_with(date)) titles.push_back(line.substr(date.size()));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{
                          " Execute importation of ScreenNames into roster from screens.csv",
                          " Execute transfer of raw data from scantrons into test analyzer",
                          " Execute transfer of raw data from scantrons into test analyzer",
                          " Execute transfer of scores from test analyzer into roster",
                          " Execute transfer of scores from test analyzer into roster",
                          " Execute importation of eScores into roster from exportedcourse" +
                              Stamp() + ".xls"}));
  }

  // A gradebook as the course-management system's comma-separated download gives it: an
  // "Availability" column where the section is expected, a third quiz and an online bonus for
  // exam 3, and a student the roster lacks whose username and ID look like numbers. Imported
  // twice, as a teacher re-runs it: the second run finds that student's row by its username.
  void TheGradebookAsACommaSeparatedDownload() {
    course::frmTransferExamData& transfer = *program.course_windows.frmTransferExamData;
    const std::string file = "gradebook " + Stamp() + ".csv";
    const std::string newcomer_username = "0042";
    const std::string newcomer_id = "00412345";
    std::map<std::string, int> quiz3, bonus3;
    std::vector<std::string> lines = {
        "Last Name,First Name,Username,Student ID,Midterm Online,Availability,Quiz 1,Quiz 2,"
        "Quiz 3"};
    for (std::size_t k = 0; k < fixtures.students.size(); ++k) {
      const testing::TermStudent& s = fixtures.students[k];
      quiz3[s.number] = static_cast<int>(k * 7 % 11);
      bonus3[s.number] = static_cast<int>(k % 6);
      lines.push_back("\"" + s.last + "\",\"" + s.first + "\"," +
                      s.email.substr(0, s.email.find('@')) + "," + s.number + "," +
                      std::to_string(bonus3[s.number]) + ",Yes,,," +
                      std::to_string(quiz3[s.number]));
    }
    quiz3[newcomer_id.substr(2)] = 10;
    lines.push_back("\"Zed, Jr.\",\"Ann \"\"Z\"\"\"," + newcomer_username + "," + newcomer_id +
                    ",4,Yes,,,10");
    platform::WriteTextLines(grades + "/" + file, lines);

    ModelRow newcomer;
    newcomer.name = "Zed, Jr., Ann \"Z\"";
    newcomer.number = newcomer_id.substr(2);  // as the roster build writes student numbers
    newcomer.username = newcomer_username;
    newcomer.screen_name = newcomer.number.substr(2, 5);
    const Cells before = ReadRoster();
    for (const bool first_run : {true, false}) {
      SCOPED_TRACE(first_run ? "first run" : "second run");
      program.course_windows.frmRSMain->cmdImportAnalyzer.Click();
      host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
      host.ExpectInputBox(file, "The current procedure imports raw points");
      host.ExpectInputBox("5 7-9", "5 Midterm Online\r\n6 Availability\r\n7 Quiz 1");
      host.ExpectInputBox("3");
      host.ExpectMsgBox(ui::vbYes, "Data merges:");
      host.ExpectMsgBox(ui::vbNo, "Click YES to ignore records from Blackboard");
      if (first_run) {
        host.ExpectMsgBox(ui::vbYes, "New username with data, " + newcomer_username + ", found");
      }
      host.ExpectMsgBox(ui::vbOK,
                        "Records in the file: " + std::to_string(fixtures.students.size() + 1) +
                            "; merged: " + std::to_string(fixtures.students.size() + 1) +
                            "; skipped: 0; refused: 0");
      host.ExpectMsgBox(ui::vbYes, "The procedure proceeded without special errorhandling.");
      transfer.cmdImportWebCT.Click();
      EXPECT_EQ(program.xlApp, nullptr);
      if (first_run) rows.insert(rows.end() - 1, newcomer);
    }

    // Lecture students (group 1) have passed the first date of the first heading's block: the
    // exam 3 bonus moves one column left; the new row has no section and stays unshifted.
    const Cells after = ReadRoster();
    const int exam3_online = ExamColumn(3) + 7;  // the last bonus column, 1 is A
    const std::size_t new_row = kFirstRow - 1 + rows.size() - 2;
    ASSERT_EQ(S(after[new_row][4]), newcomer.number);
    EXPECT_EQ(S(after[new_row][3]), newcomer.name);
    EXPECT_EQ(S(after[new_row][9]), newcomer.username);
    EXPECT_TRUE(after[new_row][5].IsEmpty()) << "Yes is no section";
    EXPECT_EQ(after[new_row][exam3_online - 1], xl::Value::Number(4));
    EXPECT_TRUE(S(after[kFirstRow - 1 + rows.size()][4]).empty()) << "one row was added";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].number);
      const auto& cells = after[kFirstRow - 1 + i];
      const auto third = quiz3.find(rows[i].number);
      if (third == quiz3.end()) {  // the earlier download's new student is not in this one
        EXPECT_TRUE(cells[kFirstQuiz + 1].IsEmpty());
        continue;
      }
      EXPECT_EQ(cells[kFirstQuiz + 1], xl::Value::Number(third->second));
      testing::CourseParts& mine = parts[rows[i].number];
      std::vector<double> quizzes = {static_cast<double>(third->second)};
      if (const auto online = fixtures.online_quizzes.find(rows[i].number);
          online != fixtures.online_quizzes.end()) {
        quizzes.insert(quizzes.begin(), {double(online->second[0]), double(online->second[1])});
      }
      mine.quiz_average = testing::Mean(quizzes);
      if (rows[i].number == newcomer.number) continue;
      EXPECT_EQ(cells[exam3_online - 2], xl::Value::Number(bonus3.at(rows[i].number)));
      EXPECT_TRUE(cells[exam3_online - 1].IsEmpty()) << "the unshifted column";
    }
    ExpectCourseScores(after);
    Cells compared = after;
    compared.erase(compared.begin() + static_cast<std::ptrdiff_t>(new_row));
    std::set<int> online_columns = kCourseScoreColumns;
    online_columns.insert({exam3_online - 1, kQuizAverage, kFirstQuiz + 2});
    ExpectUnchangedBut(before, compared, online_columns);
  }

  testing::TermFixtures fixtures = testing::MakeTermFixtures(20100115, 24);
  std::vector<ModelRow> rows = testing::RosterRows(fixtures);
  testing::NewTerm term;
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  const std::string& grades = term.grades;
  testing::RecordingPrintService printer;
  std::vector<std::string> launched;
  // What the model gives each student so far, by student number.
  std::map<std::string, testing::CourseParts> parts;
  // Every lab label and the Section Designer, in the settings' order.
  std::vector<std::string> labels = AllLabels(fixtures);
  // The roster as the stages so far have left it.
  Cells settled;
  testing::ExamKeys exam1_keys;
  // Exam 1's sheets as the analyzer scores them.
  std::vector<testing::ExamSheet> exam1;
};

TEST_F(TermRoad, TheTermFromItsClassListsToItsStandings) {
  ASSERT_NO_FATAL_FAILURE(TheRosterFromTheClassLists());
  ASSERT_NO_FATAL_FAILURE(TheLibraryExamAndItsStacks());
  ASSERT_NO_FATAL_FAILURE(BothExamsScoredScaledAndTransferred());
  ASSERT_NO_FATAL_FAILURE(TheLabResultsAndTheGradebook());
  ASSERT_NO_FATAL_FAILURE(TheClassPagesAndTheGradeExport());
  ASSERT_NO_FATAL_FAILURE(TheStandings());
  ASSERT_NO_FATAL_FAILURE(TheGradebookAsACommaSeparatedDownload());
}

}  // namespace
}  // namespace shell
