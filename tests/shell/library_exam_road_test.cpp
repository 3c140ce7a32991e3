// The exam library's whole road through the program: the demo title's library exam taken into the
// documents folder with fresh numbers and keys, its eight stacks with exam-key records in the
// course's roster, and a scan file scored against those records in the Exam Analyzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <regex>

#include "course/common/roster_access.h"
#include "course/exams/scan_import/scan_import.h"
#include "course/exams/stacks/exam_stacks.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course_templates.h"
#include "course_walk.h"
#include "demo_exam_library.h"
#include "demo_title.h"
#include "documents/frm_choose_dir.h"
#include "documents/frm_old_recalc.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/render/printers.h"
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

const char* const kStackLetters[] = {"A", "W", "B", "X", "C", "Y", "D", "Z"};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A print service whose one printer is the PDF printer's name; it records what it prints.
class PdfRecorder : public RecordingPrintService {
 public:
  std::vector<std::string> Printers() const override { return {office::render::kPdfPrinterName}; }
  std::string DefaultPrinter() const override { return office::render::kPdfPrinterName; }
};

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
  std::string Stack(const std::string& letters) const {
    return Docs("ex1_Demo_Stack" + letters + ".doc");
  }

  // The recalculation window's library road, as the teacher takes it.
  void TakeTheLibraryExam() {
    program.frmMain->cmdSelectAQuestion.Click();
    program.frmChooseDir->cmdOK.Click();
    testing::RecalculateTheLibraryExam(host, program);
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

  // The library exam's eight stacks and their exam-key records, made as the teacher does.
  void MakeTheStacks() {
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
  }

  // The exam-key records of the roster.
  std::vector<std::string> Records() const {
    office::excel::Application excel;
    return course::ReadExamKeyRecords(course::OpenRoster(excel, program.sUserDocDir, "roster.xls"));
  }

  // Gives the version-1 record other exam parameters.
  void SetParameters(const std::string& parameters) {
    office::excel::Application excel;
    auto roster = course::OpenRoster(excel, program.sUserDocDir, "roster.xls");
    auto cell = roster.Names().Item("ExamKey").RefersToRange().Offset(1, 0);
    auto fields = course::ExamKeyFields(cell.Text());
    ASSERT_NE(fields[0].find("Ver1"), std::string::npos);
    fields[3] = parameters;
    std::string record = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) record += "/\\" + fields[i];
    cell.Value(Value::Text(record));
    roster.Save();
    roster.Close(false);
  }

  // "Publish exam.pdf" on the transfer window, confirmed; the last box is answered OK.
  void PublishExamPdfs(const std::string& last_box) {
    course::frmTransferExamData& window = *program.course_windows.frmTransferExamData;
    window.Show();
    window.txtExamNum.SetText("1");
    host.ExpectMsgBox(ui::vbOK, "Publish exam.pdf");
    host.ExpectMsgBox(ui::vbOK, last_box);
    window.lstRosterFunction.SetListIndex(1);
    EXPECT_EQ(window.lstRosterFunction.ListIndex(), 0);
    EXPECT_TRUE(host.IsShown("frmTransferExamData"));
    EXPECT_FALSE(host.IsShown("frmSplash"));
  }

  DataFolder data;
  ui::testing::ScriptedHost host;
  WholeProgram program{host};
  RecordingPrintService printer;
};

TEST_F(LibraryExamRoad, StacksRecordTheRecalculatedKeysAndTheScanImportScoresAgainstThem) {
  MakeTheStacks();
  for (const char* suffix : {"A", "W", "B", "X", "C", "Y", "D", "Z"}) {
    EXPECT_TRUE(fs::exists(Docs(std::string("ex1_Demo_Stack") + suffix + ".doc"))) << suffix;
  }

  // One record per version: the recalculated key's 25 answers and the version's printed pair.
  std::vector<std::string> keys;
  {
    const auto records = Records();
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

// The public copies of the stacks, printed to the PDF printer: the key's heading words and its
// answer lines show, the rest of the key stays hidden, and the stacks stay as they were.
TEST_F(LibraryExamRoad, ExamPdfsShowTheAnswerLinesOfEveryStack) {
  MakeTheStacks();
  const auto records = Records();
  std::map<std::string, std::string> stacks;
  for (const char* letter : kStackLetters) stacks[letter] = ReadBytes(Stack(letter));
  office::render::testing::EnsureApplication();
  office::render::DesktopPrintService pdf_printer;
  program.WordApp().SetPrintService(&pdf_printer);

  PublishExamPdfs("Wait until all 8 pdfs open before clicking OK.");
  EXPECT_EQ(host.Boxes().back().title, "...pdf's are going to go public!");
  EXPECT_EQ(program.WordApp().ActivePrinter(), "Adobe PDF");
  EXPECT_EQ(program.WordApp().Documents().Count(), 0);
  for (int s = 0; s < 8; ++s) {
    const std::string letter = kStackLetters[s];
    SCOPED_TRACE(letter);
    EXPECT_EQ(ReadBytes(Stack(letter)), stacks[letter]);
    EXPECT_TRUE(fs::exists(Stack(letter + letter)));
    ASSERT_TRUE(fs::exists(Docs("ex1_Demo_Stack" + letter + letter + ".pdf")));
    EXPECT_FALSE(fs::exists(Docs("ex1_Demo_Stack" + letter + letter + " (2).pdf")));
    const std::string text =
        office::render::testing::PdfText(Docs("ex1_Demo_Stack" + letter + letter + ".pdf"));
    EXPECT_NE(text.find("ANSWER KEY"), std::string::npos);
    for (const char* secret :
         {"ANSWER KEY FOR", "Decoy sourcefile", "Versions", "ExamParameters=", "{ANSWER:"}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    const std::string answers = course::ExamKeyFields(records[s / 2])[4];
    for (int q : {1, 2, 13, 25}) {
      const std::regex line("(^|\\s)" + std::to_string(q) + "\\.\\s+" + answers[q - 1] + "\\b");
      EXPECT_TRUE(std::regex_search(text, line)) << q << text;
    }
  }
}

// Where the public block lies, what stops the function, and how it finds its Word.
TEST_F(LibraryExamRoad, ExamPdfsBlockAndStops) {
  MakeTheStacks();
  PdfRecorder recorder;
  program.print_service = &recorder;
  program.WordApp().SetPrintService(&recorder);
  std::vector<std::string> copies;
  for (const char* letter : kStackLetters) copies.push_back(Stack(std::string(2, *letter)));

  // The block: question count + 2 paragraphs from question count + 4 below the key heading,
  // counting the mark that ends the key's one-row table (27 below the heading, never hidden):
  // for 25 questions the answer lines 1 to 25, the empty line and the letter counts.
  struct Block {
    const char* parameters;
    int start, length;
  };
  for (const Block& b : {Block{"25 107 83 5 3 23 24 25", 29, 27}}) {
    SCOPED_TRACE(b.parameters);
    SetParameters(b.parameters);
    recorder.printed.clear();
    PublishExamPdfs("Wait until all 8 pdfs open");
    EXPECT_EQ(recorder.printed, copies);
    office::word::Application reader;
    const office::word::Document copy = reader.Documents().Open(copies[0]);
    const office::word::Paragraphs paragraphs = copy.Paragraphs();
    long heading = 0;
    std::vector<long> shown;
    for (long p = 1; p <= paragraphs.Count(); ++p) {
      const office::word::Range range = paragraphs.Item(p).Range();
      if (!heading && range.Text().find("ANSWER KEY FOR") != std::string::npos) heading = p;
      // The key's paragraphs only: the formula sheet after it shows.
      if (heading && p > heading && p - heading < 57 && range.Font().Hidden() == false) {
        shown.push_back(p - heading);
        EXPECT_EQ(range.Text().find("Versions"), std::string::npos);
      }
    }
    ASSERT_GT(heading, 0);
    std::vector<long> block(b.length);
    std::iota(block.begin(), block.end(), b.start);
    block.push_back(27);
    std::sort(block.begin(), block.end());
    EXPECT_EQ(shown, block);
  }

  // A record whose question count is not that of the stacks' keys (25 answer lines): nothing
  // prints and no public copy is left, the record is named.
  for (const char* count : {"30", "40", "99", "-5", "0", "2", "9"}) {
    SCOPED_TRACE(count);
    for (const std::string& copy : copies) fs::remove(copy);
    recorder.printed.clear();
    SetParameters(std::string(count) + " 107 83 5");
    PublishExamPdfs("gives " + std::string(count) + " questions");
    EXPECT_EQ(host.Boxes().back().title, "Wrong question count!");
    EXPECT_EQ(host.Boxes().back().prompt,
              "The exam key record of ex1_Demo_Ver1.doc gives " + std::string(count) +
                  " questions, but the answer key of the stack\r\n" + Stack("A") +
                  "\r\nhas 25.\r\n\r\nNothing was printed. Make the exam stacks again.");
    for (const std::string& copy : copies) EXPECT_FALSE(fs::exists(copy)) << copy;
    EXPECT_TRUE(recorder.printed.empty());
    EXPECT_EQ(program.WordApp().Documents().Count(), 0);
  }
  SetParameters("25 107 83 5 3 23 24 25");

  // A missing stack: the copies before it stay, nothing prints, its path is named.
  for (const std::string& copy : copies) fs::remove(copy);
  recorder.printed.clear();
  fs::rename(Stack("C"), Docs("aside.doc"));
  PublishExamPdfs(Stack("C"));
  EXPECT_EQ(host.Boxes().back().title, "Wrong filename!");
  EXPECT_EQ(host.Boxes().back().prompt,
            "There is no file with name \r\n" + Stack("C") + "\r\n\r\nTry again.");
  for (std::size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(fs::exists(copies[i]), i < 4) << i;
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_EQ(program.WordApp().Documents().Count(), 0);
  fs::rename(Docs("aside.doc"), Stack("C"));

  // A stack without the key heading gets nothing unhidden: the function stops there.
  for (const std::string& copy : copies) fs::remove(copy);
  const std::string stack_w = ReadBytes(Stack("W"));
  {
    office::word::Application writer;
    office::word::Document doc = writer.Documents().Add();
    doc.Content().InsertAfter("Versions 26 & 15\rExamParameters= 25 107");
    doc.Content().Font().Hidden(true);
    doc.SaveAs(Stack("W"));
    doc.Close();
  }
  PublishExamPdfs(Stack("W"));
  EXPECT_EQ(host.Boxes().back().title, "No answer key!");
  EXPECT_FALSE(fs::exists(copies[0])) << "the copy made before it is removed";
  EXPECT_FALSE(fs::exists(copies[1]));
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_EQ(program.WordApp().Documents().Count(), 0);
  WriteBytes(Stack("W"), stack_w);

  // Parameters that do not begin with a number: nothing is made.
  for (const std::string& copy : copies) fs::remove(copy);
  SetParameters("x9 107");
  PublishExamPdfs("ex1_Demo_Ver1.doc");
  EXPECT_EQ(host.Boxes().back().title, "No question count!");
  EXPECT_FALSE(fs::exists(copies[0]));

  // A Word failure (a folder where a copy goes) closes the function's documents.
  SetParameters("25 107 83 5 3 23 24 25");
  fs::create_directory(copies[2]);
  PublishExamPdfs(copies[2]);
  EXPECT_EQ(host.Boxes().back().buttons & ui::vbCritical, ui::vbCritical);
  EXPECT_EQ(program.WordApp().Documents().Count(), 0);
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_FALSE(fs::exists(copies[0])) << "the copies made before the failure are removed";
  EXPECT_TRUE(fs::is_directory(copies[2])) << "what stood at the copy's name stays";
  fs::remove(copies[2]);

  // Without a running Word the function starts it, as the program's start does.
  program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
  program.wdApp.reset();
  PublishExamPdfs("Wait until all 8 pdfs open");
  ASSERT_NE(program.wdApp, nullptr);
  EXPECT_FALSE(program.wdApp->Visible());
  EXPECT_EQ(recorder.printed, copies);
  EXPECT_EQ(program.wdApp->ActivePrinter(), "Adobe PDF");
}

}  // namespace
}  // namespace shell
