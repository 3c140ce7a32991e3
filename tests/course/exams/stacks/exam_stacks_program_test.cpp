// The exam stacks inside the program: versions made by the request steps from the demo title, the
// course context the shell gives, Word's running instance and the desktop's PDF printer.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "course/common/roster_access.h"
#include "course/exams/stacks/exam_stacks.h"
#include "course_template_header.h"
#include "documents/frm_format.h"
#include "new_document_fixture.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "office/render/desktop_print_service.h"
#include "office/word/object_model/word.h"
#include "platform/paths.h"
#include "shell/course_context.h"
#include "support/temp_dir.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace word = office::word;
using corvane::testing::TempDir;
using Texts = std::vector<std::string>;

constexpr const char* kCrLf = "\r\n";
// These are the stack names in the order of their printed versions: the PDF of kSuffixes[i] must
// show Version i+1 and no other, so StackW shows version 2.
const std::string kSuffixes[] = {"_StackA", "_StackW", "_StackB", "_StackX",
                                 "_StackC", "_StackY", "_StackD", "_StackZ"};

// Builds the single QGuiApplication the process needs before Word or printing is used. argc and
// argv are static because the application object goes on referring to them, and the instance is
// never deleted, so later tests reuse it.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "course_exam_stacks_program_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

std::string CommandOutput(const std::string& command) {
  // pclose is the deleter, so the pipe closes on every return. If popen fails, the null pipe stops
  // the loop and the output is empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

class ProgramStacks : public ::testing::Test {
 protected:
  // Sends printing from both the program and a running Word instance to the desktop print service,
  // so the PDFs are made there.
  void SetUp() override {
    EnsureApplication();
    t.program.print_service = &printing;
    if (t.program.wdApp) t.program.wdApp->SetPrintService(&printing);
  }

  // Four versions of the prefix through the request steps, the Report4 file the library would
  // bring, the settings file naming this folder, a roster with ExamKey and the header template.
  void PrepareCourse(const std::string& prefix) {
    // Two question codes and a four-version name, then the make-document button writes
    // prefix_Ver1.doc to _Ver4.doc. The assertion stops the setup if any of them is missing.
    t.TypeCodes({"FV01", "FV02"});
    t.Name(prefix, 4);
    t.program.frmFormat->cmdMakeDoc.Click();
    for (int v = 1; v <= 4; ++v) {
      ASSERT_TRUE(t.Exists(prefix + "_Ver" + std::to_string(v) + ".doc")) << v;
    }
    const std::string folder = t.program.sDefaultDocDir + "/";
    std::ofstream(t.DocPath(prefix + "_Report4.txt")) << "library answer text\n";
    // Binary mode keeps the \r\n line ends. DIRGRADES and DIRDOCS both name the document folder,
    // so the grades, the roster and the stacks share one place.
    std::ofstream(t.DocPath("Rostellan01.ini"), std::ios::binary)
        << "#Rostellan created on 9/1/2525  8:00:00 AM\r\nROSTER:roster.xls\r\n"
        << "ROSTERTYPE:pExam+eBonus+eQuiz+Project+Lab\r\nTERM:Spring 2526\r\n"
        << "COURSE#:FIN300-Spring 2526\r\nCOURSE:FIN 300\r\n"
        << "DIRGRADES::" << folder << "\r\nDIRDOCS::" << folder << "\r\n%1\r\n1:Courier\r\n";
    // A new workbook with the name ExamKey at Sheet1!C5 is saved as roster.xls, because the run's
    // exam-key records are read back through that name.
    office::excel::Application excel;
    auto book = excel.Workbooks().Add();
    book.Names().Add("ExamKey", "=Sheet1!$C$5");
    book.SaveAs(t.DocPath("roster.xls"));
    book.Close(false);
    fs::create_directories(t.program.TemplateFolder());
    tools::BuildHeaderTemplate(platform::JoinPath(t.program.TemplateFolder(), "master_header.doc"));
    t.program.course.sDirGrades = folder;
    t.program.sUserDocDir = folder;
    // Counted after setup has opened and closed its own documents, so the test checks that the run
    // closes everything it opens.
    documents_before = t.program.wdApp->Documents().Count();
  }

  void Run() {
    CourseContext context = shell::CourseContextOf(t.program);
    // The course menu is swapped for a counter, so a test can check that the run returns to it
    // exactly once.
    context.show_course_menu = [this] { ++course_menu_shown; };
    cmdAddLead(context);
  }

  Texts VersionBytes(const std::string& prefix) const {
    Texts bytes;
    for (int v = 1; v <= 4; ++v) {
      bytes.push_back(TempDir::ReadFile(t.DocPath(prefix + "_Ver" + std::to_string(v) + ".doc")));
    }
    return bytes;
  }

  documents::testing::NewDocument t;
  office::render::DesktopPrintService printing;
  long documents_before = 0;
  int course_menu_shown = 0;
};

TEST_F(ProgramStacks, LibraryExamMakesStacksRecordsAndPdfsAndEndsOnTheCourseMenu) {
  PrepareCourse("ex2_Final");
  const Texts before = VersionBytes("ex2_Final");
  auto& host = t.host;
  // Input "2" chooses the exam by library number. Each Expect answers one box, in the order the
  // run shows them.
  host.ExpectInputBox("2", "The exam is presumably in this folder: ");
  host.ExpectMsgBox(ui::vbYes, "Do you wish to process ex2_Final_Ver1.doc");
  host.ExpectInputBox("FIN 300 Prof. Vale", "this is Exam 2.");
  host.ExpectMsgBox(ui::vbYes, "Accept standard defaults?");
  host.ExpectMsgBox(ui::vbOK, "OK, thoses documents are being made and saved!");
  const std::string done =
      std::string("All documents have been made and saved.") + kCrLf + kCrLf +
      "The coversheet and formula sheet were copied to the exam from the editable file located "
      "below. If necessary, edit that file and rerun this job." +
      kCrLf + platform::JoinPath(t.program.TemplateFolder(), "master_header.doc") + kCrLf + kCrLf +
      "The answers for all versions have been transferred to the roster for subsequent optional "
      "analysis of scantrons. The roster is located at:" +
      kCrLf + platform::JoinPath(t.program.sDefaultDocDir + "/", "roster.xls");
  host.ExpectMsgBox(ui::vbOK, done);
  Run();

  EXPECT_EQ(host.Boxes().back().prompt, done);
  EXPECT_EQ(host.Boxes().back().title, "Done!");
  EXPECT_EQ(course_menu_shown, 1);
  // The run must close the Word documents it opened, release Excel and leave the four versions
  // byte for byte.
  EXPECT_EQ(t.program.wdApp->Documents().Count(), documents_before);
  EXPECT_EQ(t.program.xlApp, nullptr);
  EXPECT_EQ(VersionBytes("ex2_Final"), before);

  office::excel::Application excel;
  // Each version gives one record holding its source file, its pair of stack digits, the parameter
  // line and one answer letter per question.
  const Texts records =
      ReadExamKeyRecords(OpenRoster(excel, t.program.sDefaultDocDir, "roster.xls"));
  ASSERT_EQ(records.size(), 4u);
  const char* pairs[] = {"12", "34", "56", "78"};
  for (int v = 0; v < 4; ++v) {
    const Texts fields = ExamKeyFields(records[v]);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], "ex2_Final_Ver" + std::to_string(v + 1) + ".doc");
    EXPECT_EQ(fields[2], pairs[v]);
    EXPECT_EQ(fields[3], "25 90 70 5 3 4 7 17 22");
    EXPECT_EQ(fields[4].size(), 2u) << fields[4];  // the demo exam's two questions
  }
  EXPECT_EQ(FindExamKeyRecord(records, "2", "1"), 0u);

  // PDF existence is always checked, but PDF text only when pdftotext is on the path. The test is
  // then marked skipped at the end, so the checks already made still count.
  const bool have_pdftotext = std::system("command -v pdftotext >/dev/null 2>&1") == 0;
  for (int i = 0; i < 8; ++i) {
    const std::string pdf = t.DocPath("ex2_Final" + kSuffixes[i] + ".pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    if (!have_pdftotext) continue;
    const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
    for (char digit = '1'; digit <= '8'; ++digit) {
      // Each PDF names exactly its own version: for StackX (i = 3) only "Version 4" may appear.
      EXPECT_EQ(text.find(std::string("Version ") + digit) != std::string::npos, digit == '1' + i)
          << kSuffixes[i] << " " << digit;
    }
    // Key, decoy and parameter texts sit in the stacks but must not reach the printed page, while
    // the course text and formula sheet must.
    for (const char* hidden : {"ANSWER KEY", "Decoy sourcefile", "ExamParameters", "Versions "}) {
      EXPECT_EQ(text.find(hidden), std::string::npos) << kSuffixes[i] << " " << hidden;
    }
    EXPECT_NE(text.find("FIN 300 Prof. Vale"), std::string::npos);
    EXPECT_NE(text.find("Formula sheet: exam 2"), std::string::npos);
  }
  if (!have_pdftotext) GTEST_SKIP() << "pdftotext is not installed; the PDFs' text was not read";
}

// Stacks made again in the same session (Yes to replacing them) print over the earlier PDFs: each
// stack's PDF is of the new stacks, and no earlier exam is left under the stack's name beside a
// numbered copy.
TEST_F(ProgramStacks, StacksMadeAgainReplaceTheirPdfs) {
  PrepareCourse("ex2_Final");
  auto& host = t.host;
  // Two runs in one session with different course text. Exists is checked before each run, so only
  // the second run meets the warning about an existing StackA and answers Yes.
  for (const char* course : {"FIN 300 Prof. Vale", "FIN 300 Prof. Kell"}) {
    SCOPED_TRACE(course);
    host.ExpectInputBox("2", "The exam is presumably in this folder: ");
    host.ExpectMsgBox(ui::vbYes, "Do you wish to process ex2_Final_Ver1.doc");
    if (t.Exists("ex2_Final_StackA.doc")) {
      host.ExpectMsgBox(ui::vbYes, "Yet this is the name of a file that this procedure creates.");
    }
    host.ExpectInputBox(course, "this is Exam 2.");
    host.ExpectMsgBox(ui::vbYes, "Accept standard defaults?");
    host.ExpectMsgBox(ui::vbOK, "OK, thoses documents are being made and saved!");
    host.ExpectMsgBox(ui::vbOK, "All documents have been made and saved.");
    Run();
    EXPECT_EQ(host.Boxes().back().title, "Done!");
  }

  const bool have_pdftotext = std::system("command -v pdftotext >/dev/null 2>&1") == 0;
  // A kept copy would carry a numbered name such as "(2)", and none may appear in the folder.
  for (const fs::directory_entry& entry : fs::directory_iterator(t.program.sDefaultDocDir)) {
    EXPECT_EQ(entry.path().filename().string().find("(2)"), std::string::npos) << entry.path();
  }
  for (const std::string& suffix : kSuffixes) {
    const std::string pdf = t.DocPath("ex2_Final" + suffix + ".pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    if (!have_pdftotext) continue;
    const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
    // Every PDF must hold the second run's course text and none of the first's.
    EXPECT_NE(text.find("Prof. Kell"), std::string::npos) << suffix;
    EXPECT_EQ(text.find("Prof. Vale"), std::string::npos) << suffix;
  }
  if (!have_pdftotext) GTEST_SKIP() << "pdftotext is not installed; the PDFs' text was not read";
}

TEST_F(ProgramStacks, TemplateWithoutABookmarkStopsWithItsNameAndChangesNoVersion) {
  PrepareCourse("ex3_Final");
  {
    // Deletes the instructions3 bookmark and saves the template through Word, so the run reads the
    // changed file.
    word::Document header = t.program.wdApp->Documents().Open(
        platform::JoinPath(t.program.TemplateFolder(), "master_header.doc"));
    header.Bookmarks().Item("instructions3").Delete();
    header.Save();
    header.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  const Texts before = VersionBytes("ex3_Final");
  auto& host = t.host;
  // Choosing by masterfile name rather than library number makes the run ask for the question
  // count. The course text is left empty.
  host.ExpectInputBox("ex3_Final", "The exam is presumably in this folder: ");
  host.ExpectMsgBox(ui::vbYes, "Do you wish to process ex3_Final_Ver1.doc");
  host.ExpectInputBox("2", "How many questions are on the exam?");
  host.ExpectInputBox("", "this is Exam 3.");
  host.ExpectMsgBox(ui::vbOK, "The exam stacks could not be finished.");
  Run();

  // The failure box names the missing bookmark in quotes and the stack it was making. The run
  // still closes its documents, returns to the menu once, leaves the versions unchanged and leaves
  // no stack .doc behind.
  EXPECT_NE(host.Boxes().back().prompt.find("\"instructions3\""), std::string::npos)
      << host.Boxes().back().prompt;
  EXPECT_NE(host.Boxes().back().prompt.find("ex3_Final_StackA.doc"), std::string::npos);
  EXPECT_EQ(course_menu_shown, 1);
  EXPECT_EQ(t.program.wdApp->Documents().Count(), documents_before);
  EXPECT_EQ(VersionBytes("ex3_Final"), before);
  for (const std::string& suffix : kSuffixes) {
    EXPECT_FALSE(t.Exists("ex3_Final" + suffix + ".doc")) << suffix;
  }
}

}  // namespace
}  // namespace course
