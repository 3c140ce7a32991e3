// The exam library's whole road through the program: the demo title's library exam taken into the
// documents folder with fresh numbers and keys, its eight stacks with exam-key records in the
// course's roster, and a scan file scored against those records in the Exam Analyzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "course/common/roster_access.h"
#include "course/exams/scan_import/scan_import.h"
#include "course/exams/stacks/exam_stacks.h"
#include "course_templates.h"
#include "course_walk.h"
#include "demo_exam_library.h"
#include "demo_title.h"
#include "documents/frm_choose_dir.h"
#include "documents/frm_old_recalc.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/word/object_model/word.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/course_context.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using office::excel::Value;
using testing::DataFolder;
using testing::RecordingPrintService;
using testing::WholeProgram;

class LibraryExamRoad : public ::testing::Test {
 protected:
  LibraryExamRoad() {
    for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
      fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                    platform::JoinPath(data.Path(), shipped));
    }
    tools::WriteDemoTitle(data.Path());
    tools::WriteDemoExamLibrary(data.Path());
    program.print_service = &printer;
    program.excel_random_seed = 20261215;
    program.launcher = [](const std::string&) { return true; };
    program.frmMain->Show();
  }
  ~LibraryExamRoad() override {
    if (program.wdApp) program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
  }

  std::string Docs(const std::string& name) const {
    return platform::JoinPath(program.sUserDocDir, name);
  }

  // The recalculation window's library road, as the teacher takes it.
  void TakeTheLibraryExam() {
    program.frmMain->cmdSelectAQuestion.Click();
    program.frmChooseDir->cmdOK.Click();
    documents::frmOldRecalc& w = *program.frmOldRecalc;
    w.Dir1.SetPath(platform::JoinPath(program.sTestBankDir, documents::kExamLibraryFolder));
    w.flstDocName.Refresh();
    for (int i = 0; i < w.flstDocName.ListCount(); ++i) {
      if (w.flstDocName.List(i) == tools::DemoExamListFile()) w.flstDocName.SetListIndex(i);
    }
    host.ExpectMsgBox(ui::vbOK, "The procedure will copy the 4 source documents");
    host.ExpectMsgBox(ui::vbOK, "The procedure has copied the 4 source documents");
    w.cmdGrabRecalc.Click();
  }

  // A course whose grades folder is the documents folder, its roster from the template.
  void SetUpCourse() {
    tools::LayCourseTemplates(program.TemplateFolder());
    const std::string folder = program.sUserDocDir + "/";
    platform::WriteTextLines(Docs("Rostellan01.ini"),
                             {"ROSTER:roster.xls", "ROSTERTYPE:pExam+eBonus+eQuiz+Project+Lab",
                              "TERM:Fall 2026", "COURSE#:Mk215-Fall 2026", "COURSE:Mk215 Finance",
                              "DIRGRADES::" + folder, "DIRDOCS::" + folder, "%1", "1:Courier"});
    fs::copy_file(platform::JoinPath(program.TemplateFolder(), "master_roster.xls"),
                  Docs("roster.xls"));
    program.course.sDirGrades = folder;
  }

  DataFolder data;
  ui::testing::ScriptedHost host;
  WholeProgram program{host};
  RecordingPrintService printer;
};

TEST_F(LibraryExamRoad, StacksRecordTheRecalculatedKeysAndTheScanImportScoresAgainstThem) {
  TakeTheLibraryExam();
  ASSERT_TRUE(fs::exists(Docs("ex1_Demo_Ver4.doc")));
  SetUpCourse();

  host.ExpectInputBox("1", "The exam is presumably in this folder");
  host.ExpectMsgBox(ui::vbYes, "Do you wish to process ex1_Demo_Ver1.doc");
  host.ExpectInputBox("", "this is Exam 1.");
  host.ExpectMsgBox(ui::vbNo, "Accept standard defaults?");
  host.ExpectMsgBox(ui::vbNo);
  host.ExpectMsgBox(ui::vbOK, "All documents have been made and saved.");
  course::CourseContext stacks = CourseContextOf(program);
  course::cmdAddLead(stacks);
  EXPECT_EQ(host.Boxes().back().title, "Done!");
  for (const char* suffix : {"A", "W", "B", "X", "C", "Y", "D", "Z"}) {
    EXPECT_TRUE(fs::exists(Docs(std::string("ex1_Demo_Stack") + suffix + ".doc"))) << suffix;
  }

  // One record per version: the recalculated key's 25 answers and the version's printed pair.
  std::vector<std::string> keys;
  {
    office::excel::Application excel;
    const auto records =
        course::ReadExamKeyRecords(course::OpenRoster(excel, program.sUserDocDir, "roster.xls"));
    ASSERT_EQ(records.size(), 4u);
    const char* pairs[] = {"15", "26", "37", "48"};
    for (int v = 1; v <= 4; ++v) {
      const auto fields = course::ExamKeyFields(records[v - 1]);
      ASSERT_EQ(fields.size(), 5u);
      EXPECT_EQ(fields[0], "ex1_Demo_Ver" + std::to_string(v) + ".doc");
      EXPECT_EQ(fields[2], pairs[v - 1]);
      EXPECT_EQ(fields[3], "25 107 83 5 3 23 24 25") << "the exam's own parameters";
      ASSERT_EQ(fields[4].size(), 25u) << fields[4];
      std::string digits = fields[4];
      for (char& c : digits) c = char('1' + (c - 'A'));
      keys.push_back(digits);
    }
  }

  // Two sheets per version: one with the key's answers, one answering 1 throughout; each under
  // one of the version's two printed numbers.
  std::vector<std::string> lines;
  std::map<std::string, double> expected;
  const char* printed = "15263748";
  std::vector<double> weights(25, 5);
  for (int q : {23, 24, 25}) weights[q - 1] = 3;
  for (int s = 0; s < 8; ++s) {
    const std::string& key = keys[s / 2];
    const std::string answers = s % 2 ? std::string(25, '1') : key;
    const std::string number = "0000100" + std::to_string(s);
    lines.push_back(testing::ScanLine("Student " + std::to_string(s), "scrnamxy", number,
                                      std::string(1, printed[s]), answers));
    expected[number] = testing::ScanPoints(answers, key, weights);
  }
  platform::WriteTextLines(Docs("ex1.sdf"), lines);

  host.ExpectMsgBox(ui::vbYes, "Exam answers are input either of 2 ways");
  host.ExpectMsgBox(ui::vbOK, "Do you want to process the exam from file ex1_Demo_Ver1.doc");
  host.ExpectInputBox("ex1.sdf");
  host.ExpectMsgBox(ui::vbNo, "view the raw data");
  host.ExpectMsgBox(ui::vbOK, "Scoring and analysis of 8 student submissions in ex1.sdf");
  course::CourseContext scan = CourseContextOf(program);
  course::cmdGetScantrons(scan, "1");
  EXPECT_EQ(host.Boxes().back().title, "Done grading!");
  EXPECT_EQ(program.xlApp, nullptr);

  office::excel::Application reader;
  auto analyzer = reader.Workbooks().Open(Docs("ex1_Demo_Analysis.xls"));
  auto raw = analyzer.Sheets().Item("RawData");
  auto analysis = analyzer.Sheets().Item("Analysis");
  EXPECT_EQ(analysis.Range("F5").Value(), Value::Number(119));
  EXPECT_EQ(analysis.Range("F6").Value(), Value::Number(107));
  EXPECT_EQ(analysis.Range("F7").Value(), Value::Number(83));
  for (int r = 12; r < 20; ++r) {
    const std::string number = raw.Cells(r, 9).Text();
    SCOPED_TRACE(number);
    ASSERT_TRUE(expected.count(number));
    EXPECT_EQ(raw.Cells(r, 7).Value(), Value::Number(expected[number]));
  }
}

}  // namespace
}  // namespace shell
