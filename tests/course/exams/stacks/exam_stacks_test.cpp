// The exam-stack maker from the course menu: choosing the exam (library number or masterfile name,
// the Report4 questions, existing stacks, a missing Report4 file), the term, the question count,
// the course text, the PDF choice, the eight stacks with their printed numbers, the exam-key
// records of a library exam, and what a failure leaves.
#include "course/exams/stacks/exam_stacks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "course/common/roster_access.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/paths.h"
#include "stacks_fixture.h"

namespace course {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using testing::StackRun;
using testing::Version;
using Texts = std::vector<std::string>;

constexpr const char* kCrLf = "\r\n";
// kSuffixes[i] carries the version digit given by printed[i] of each case below.
const std::string kSuffixes[] = {"_StackA", "_StackW", "_StackB", "_StackX",
                                 "_StackC", "_StackY", "_StackD", "_StackZ"};

// Reads the four version files before and after a run, to show the run writes none of them.
Texts VersionBytes(const StackRun& run, const std::string& prefix) {
  Texts bytes;
  for (int v = 1; v <= 4; ++v) {
    bytes.push_back(TempDir::ReadFile(run.InGrades(prefix + "_Ver" + std::to_string(v) + ".doc")));
  }
  return bytes;
}

// Each existing stack adds one, as the bool converts to 1.
int StacksMade(const StackRun& run, const std::string& prefix) {
  int made = 0;
  for (const std::string& suffix : kSuffixes)
    made += fs::exists(run.InGrades(prefix + suffix + ".doc"));
  return made;
}

// The question count, the course prompt and the PDF choice of a run that is not from the library.
void AnswerCountCourseAndNoPdfs(StackRun& run, const std::string& course) {
  // Queued in order: a count of 3, the course text, No to the defaults, then No to PDFs, so
  // nothing is printed.
  run.host.ExpectInputBox("3", "How many questions are on the exam?");
  run.host.ExpectInputBox(course, "The coversheet shows the semester is  ");
  run.host.ExpectMsgBox(ui::vbNo, "Accept standard defaults?");
  run.host.ExpectMsgBox(ui::vbNo, "Do you wish also to save the exam as a PDF file?");
  run.host.ExpectMsgBox(ui::vbOK, "All documents have been made and saved");
}

// Returns the first box whose prompt starts with the given text. On no match it records a failure
// and returns a static empty record, so the caller can still read its fields.
const ui::testing::BoxRecord& Box(const StackRun& run, const std::string& prompt_start) {
  for (const auto& box : run.host.Boxes()) {
    if (box.prompt.starts_with(prompt_start)) return box;
  }
  ADD_FAILURE() << "no box begins with " << prompt_start;
  static const ui::testing::BoxRecord none{};
  return none;
}

TEST(ExamStacks, MasterfileExamMakesEightStacksWithTheirPrintedNumbers) {
  struct Case {
    const char* prefix;
    const char* printed;
    const char* label;
  };
  // The letter case of the prefix changes neither the label nor the printed order. exam1 takes the
  // Decoy label and another order. For example, StackW shows version 8 for ex3_Final and version 5
  // for exam1.
  for (const Case& c :
       {Case{"ex3_Final", "18273645", "Exam 3"}, Case{"EX3_final", "18273645", "Exam 3"},
        Case{"exam1", "15263748", "Decoy"}}) {
    SCOPED_TRACE(c.prefix);
    StackRun run;
    run.WriteExam(c.prefix);
    const Texts before = VersionBytes(run, c.prefix);
    const std::string report = std::string(c.prefix) + "_Report4.txt";
    run.ChooseExam(c.prefix, {report}, report);
    // The question count is asked again until it is a whole number of at least 1.
    for (const char* wrong : {"three", "0", "2.5", "-1"}) {
      // These four wrong counts, a word, zero, a fraction and a negative, each bring the question
      // back before the helper's "3".
      run.host.ExpectInputBox(wrong, "How many questions are on the exam?");
    }
    AnswerCountCourseAndNoPdfs(run, "FIN 300");
    cmdAddLead(run.context);

    EXPECT_EQ(Box(run, "Do you wish to process ").buttons, ui::vbYesNoCancel);
    EXPECT_EQ(Box(run, "Do you wish to process ").title, "Corvane");
    // The double blanks before and after the term are part of the prompt text.
    EXPECT_EQ(Box(run, "The coversheet shows").prompt,
              std::string("The coversheet shows the semester is  Fall 2525  and that this is ") +
                  c.label + "." + kCrLf + kCrLf +
                  "If you want, enter the course number/name/prof in the box below. Click OK to "
                  "include box contents on coversheet." +
                  kCrLf + kCrLf + "Click Cancel to forgo specification.");
    // The box offers this default, and the typed answer replaces it, as sCourse shows below.
    EXPECT_EQ(Box(run, "The coversheet shows").default_text, "Finance 300 Dr. Quill");
    EXPECT_EQ(run.host.Boxes().back().prompt, "All documents have been made and saved");
    EXPECT_EQ(run.host.Boxes().back().title, "Done!");
    for (int i = 0; i < 8; ++i) {
      const std::string text = run.StackText(c.prefix + kSuffixes[i] + ".doc");
      // The version line of each stack begins after a \r paragraph end.
      EXPECT_NE(text.find(std::string("\rVersion ") + c.printed[i] + "   (a wrong"),
                std::string::npos)
          << kSuffixes[i];
      EXPECT_NE(text.find(std::string(c.label) + ", Fall 2525"), std::string::npos);
      EXPECT_NE(text.find("Course: FIN 300"), std::string::npos);
    }
    // After the run the versions are unchanged, the menu was shown once, no Word document is open,
    // and there is no percentage form, library flag, exam-key record or print.
    EXPECT_EQ(VersionBytes(run, c.prefix), before);
    EXPECT_EQ(run.course_menu_shown, 1);
    EXPECT_EQ(run.word->Documents().Count(), 0);
    EXPECT_FALSE(run.host.IsShown("frmPercentage"));
    EXPECT_EQ(run.course.sCourse, "FIN 300");
    EXPECT_FALSE(run.course.bExamFromLibrary);
    EXPECT_TRUE(run.Records().empty());
    EXPECT_TRUE(run.service.printed.empty());
  }
}

TEST(ExamStacks, LibraryExamWritesFourRecordsPrintsPdfsAndASecondRunAppendsFour) {
  StackRun run;
  std::vector<Version> versions(4);
  for (int v = 0; v < 4; ++v) {
    // Each version gets 25 answers of one letter, A for version 1 through D for version 4, so each
    // record's answer field shows which version it came from.
    versions[v].answers.assign(25, std::string(1, "ABCD"[v]));
  }
  // Version 1's own parameters stand after the example line the stack types.
  versions[0].body.push_back("ExamParameters=<30 88 68 4 2 1 2>");
  run.WriteExam("ex2_Final", versions);
  // The other Report4 files give library number 2 more than one candidate. The No to ex1_Old below
  // makes the run offer ex2_Final next.
  for (const char* other : {"ex1_Old_Report4.txt", "ex3_Other_Report4.txt"}) {
    run.dir.WriteFile("grades/" + std::string(other), "other exam\n");
  }
  const std::string template_path = platform::JoinPath(run.template_folder, "master_header.doc");
  const std::string done =
      std::string("All documents have been made and saved.") + kCrLf + kCrLf +
      "The coversheet and formula sheet were copied to the exam from the editable file located "
      "below. If necessary, edit that file and rerun this job." +
      kCrLf + template_path + kCrLf + kCrLf +
      "The answers for all versions have been transferred to the roster for subsequent optional "
      "analysis of scantrons. The roster is located at:" +
      kCrLf + platform::JoinPath(run.Grades() + "/", "roster.xls");

  // The second pass runs over the first pass's stacks and records. It must answer Yes to the
  // existing-file warning and append four records after the first four.
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    run.host.ExpectInputBox("2", "The exam is presumably in this folder: ");
    run.host.ExpectMsgBox(ui::vbNo, "Do you wish to process ex1_Old_Ver1.doc");
    run.host.ExpectMsgBox(ui::vbYes, "Do you wish to process ex2_Final_Ver1.doc");
    if (pass == 2) run.host.ExpectMsgBox(ui::vbYes, "Already there exists a file with name ");
    run.host.ExpectInputBox("",
                            "The coversheet shows the semester is  Fall 2525  and that "
                            "this is Exam 2.");
    run.host.ExpectMsgBox(ui::vbYes, "Accept standard defaults?");
    run.host.ExpectMsgBox(ui::vbOK, "OK, thoses documents are being made and saved!");
    run.host.ExpectMsgBox(ui::vbOK, done);
    // The print logs are cleared each pass, so only this pass's eight prints are compared.
    run.service.printed.clear();
    run.service.hidden_text.clear();
    cmdAddLead(run.context);

    EXPECT_EQ(run.host.Boxes().back().prompt, done);
    EXPECT_EQ(Box(run, "OK, thoses").prompt,
              std::string("OK, thoses documents are being made and saved!") + kCrLf + kCrLf +
                  "Wait until all 8 pdfs open before clicking OK.");
    EXPECT_EQ(Box(run, "OK, thoses").title, "...pdf's are going to go public!");
    Texts expected_prints;
    for (const std::string& suffix : kSuffixes) {
      // One print per stack, in kSuffixes order, on the PDF printer named in the log.
      expected_prints.push_back("Adobe PDF:" + run.InGrades("ex2_Final" + suffix + ".doc"));
    }
    EXPECT_EQ(run.service.printed, expected_prints);
    EXPECT_EQ(run.service.hidden_text, std::vector<bool>(8, false));
    EXPECT_EQ(run.word->ActivePrinter(), "Office");  // set back
    EXPECT_EQ(run.word->Documents().Count(), 0);
    EXPECT_EQ(run.xlApp, nullptr);
    EXPECT_TRUE(run.course.bExamFromLibrary);
    // The empty course answer leaves sCourse empty, yet StackA still gets a Course line.
    EXPECT_EQ(run.course.sCourse, "");
    EXPECT_NE(run.StackText("ex2_Final_StackA.doc").find("Course: Tamberline Learning Module"),
              std::string::npos);

    const Texts records = run.Records();
    ASSERT_EQ(records.size(), 4u * pass);
    const char* pairs[] = {"12", "34", "56", "78"};
    for (int v = 0; v < 4; ++v) {
      // The records of pass p sit at 4(p-1) to 4(p-1)+3, for example 4 to 7 on pass 2.
      const Texts fields = ExamKeyFields(records[4 * (pass - 1) + v]);
      ASSERT_EQ(fields.size(), 5u);
      EXPECT_EQ(fields[0], "ex2_Final_Ver" + std::to_string(v + 1) + ".doc");
      EXPECT_EQ(fields[2], pairs[v]);
      // All four records carry version 1's own ExamParameters in place of the default line.
      EXPECT_EQ(fields[3], "30 88 68 4 2 1 2");
      EXPECT_EQ(fields[4], std::string(25, "ABCD"[v]));
    }
  }
}

TEST(ExamStacks, StackMissingWhenPrintingStopsThePdfsWithoutTheFinalMessage) {
  StackRun run;
  run.WriteExam("exam1");
  run.ChooseExam("exam1", {"exam1_Report4.txt"}, "exam1_Report4.txt");
  run.host.ExpectInputBox("3", "How many questions");
  run.host.ExpectInputBox("", "The coversheet shows");
  run.host.ExpectMsgBox(ui::vbNo, "Accept standard defaults?");
  run.host.ExpectMsgBox(ui::vbYes, "Do you wish also to save the exam as a PDF file?");
  run.host.ExpectMsgBox(ui::vbOK, "There is no file with name ");
  // StackB is removed while printing runs in kSuffixes order. StackA and StackW print, then the
  // missing StackB ends the PDFs with a wrong-filename box, and no final message follows.
  run.service.on_print = [&run] { fs::remove(run.InGrades("exam1_StackB.doc")); };
  cmdAddLead(run.context);

  EXPECT_EQ(Box(run, "Accept standard defaults?").title, "Say yes to bypass prompts");
  EXPECT_EQ(Box(run, "Exams automatically").title, "Make PDF?");
  const auto& missing = run.host.Boxes().back();
  EXPECT_EQ(missing.prompt, std::string("There is no file with name ") + kCrLf +
                                run.InGrades("exam1_StackB.doc") + kCrLf + kCrLf + "Try again.");
  EXPECT_EQ(missing.title, "Wrong filename!");
  EXPECT_EQ(missing.buttons, ui::vbOKOnly);
  EXPECT_EQ(run.service.printed, (Texts{"Adobe PDF:" + run.InGrades("exam1_StackA.doc"),
                                        "Adobe PDF:" + run.InGrades("exam1_StackW.doc")}));
  // Even when printing stops early, the printer is set back and every document is closed.
  EXPECT_EQ(run.word->ActivePrinter(), "Office");
  EXPECT_EQ(run.word->Documents().Count(), 0);
  EXPECT_EQ(run.course_menu_shown, 1);
}

TEST(ExamStacks, OwnNameKeptOverTheReportAnsweredAndEmptyTermAsked) {
  StackRun run;
  // An empty term in the settings makes the run ask for the semester. The empty answer then leaves
  // sTerm empty.
  run.WriteSettings("pExam+eBonus+eQuiz+Project+Lab", "");
  run.WriteExam("exam1");
  run.dir.WriteFile("grades/exam0_Report4.txt", "another exam\n");
  // The report chosen belongs to exam0, but the stacks keep the exam1 name.
  run.ChooseExam("exam1", {"exam0_Report4.txt"}, "exam0_Report4.txt");
  run.host.ExpectInputBox("", "exam1: What semester is this?");
  AnswerCountCourseAndNoPdfs(run, "");
  cmdAddLead(run.context);

  EXPECT_EQ(Box(run, "exam1: What semester").title, "Fall 2525 or what?");
  EXPECT_EQ(StacksMade(run, "exam1"), 8);
  const std::string text = run.StackText("exam1_StackA.doc");
  // The decoy name line holds 41 blanks between "Decoy," and "name".
  EXPECT_NE(text.find("\rDecoy, " + std::string(41, ' ') + "name\r"), std::string::npos);
  EXPECT_NE(text.find("Course: Tamberline Learning Module"), std::string::npos);
  EXPECT_EQ(run.course.sTerm, "");
}

TEST(ExamStacks, MissingReportFileAsksAgainAndCancelsQuietly) {
  StackRun run;
  // With false the Report4 file is left out, so the folder holds none for the typed name.
  run.WriteExam("exam1", {}, false);
  run.host.ExpectInputBox("exam1", "The exam is presumably in this folder: " + run.Grades() + "/");
  run.host.ExpectMsgBox(ui::vbCancel, "There is no file with name ");
  // Cancel at the missing-file box goes back to the exam prompt, and an empty answer there ends
  // the run with nothing made.
  run.host.ExpectInputBox("", "The exam is presumably");
  cmdAddLead(run.context);

  const auto& wrong = Box(run, "There is no file with name ");
  // The missing path shown is the folder joined with "_Report4.txt".
  EXPECT_EQ(wrong.prompt, std::string("There is no file with name ") + kCrLf +
                              platform::JoinPath(run.Grades() + "/", "_Report4.txt") + kCrLf +
                              kCrLf + "Try again.");
  EXPECT_EQ(wrong.title, "Wrong filename!");
  EXPECT_EQ(wrong.buttons, ui::vbOKCancel);
  EXPECT_EQ(run.host.Boxes().front().title, "To 4 versions add coversheet, formula sheet...");
  EXPECT_EQ(run.course_menu_shown, 1);
  EXPECT_EQ(StacksMade(run, "exam1"), 0);
  EXPECT_EQ(run.word->Documents().Count(), 0);
}

TEST(ExamStacks, ExistingStacksAnsweredNoLeaveEverything) {
  StackRun run;
  run.WriteExam("exam1");
  const std::string old = run.dir.WriteFile("grades/exam1_StackA.doc", "earlier stack");
  run.ChooseExam("exam1", {"exam1_Report4.txt"}, "exam1_Report4.txt");
  // An existing StackA makes the run warn before writing anything, and No ends it there.
  run.host.ExpectMsgBox(ui::vbNo, "Already there exists a file with name ");
  cmdAddLead(run.context);

  const auto& warning = Box(run, "Already there exists");
  EXPECT_EQ(warning.prompt, std::string("Already there exists a file with name ") + kCrLf +
                                platform::JoinPath(run.Grades() + "/", "exam1_StackA.doc") + kCrLf +
                                "Yet this is the name of a file that this procedure creates." +
                                kCrLf + kCrLf + "Do you wish to continue?");
  EXPECT_EQ(warning.title, "Output already exist!");
  // The earlier stack keeps its text and stays the only stack.
  EXPECT_EQ(TempDir::ReadFile(old), "earlier stack");
  EXPECT_EQ(StacksMade(run, "exam1"), 1);
  EXPECT_EQ(run.course_menu_shown, 1);
}

TEST(ExamStacks, PartTwoRosterTypeMakesNoPdfsAndSaysSo) {
  StackRun run;
  // A roster type containing Part2 drops the PDF question. In its place a box tells the user to
  // save the PDF from Word.
  run.WriteSettings("pExam+Part2+eBonus+eQuiz");
  run.WriteExam("exam1");
  run.ChooseExam("exam1", {"exam1_Report4.txt"}, "exam1_Report4.txt");
  run.host.ExpectInputBox("3", "How many questions");
  run.host.ExpectInputBox("x", "The coversheet shows");
  run.host.ExpectMsgBox(ui::vbYes, "Accept standard defaults?");
  run.host.ExpectMsgBox(ui::vbOK,
                        "When the job finishes open the exam and ask Word to Save As a pdf.");
  run.host.ExpectMsgBox(ui::vbOK, "All documents have been made and saved");
  cmdAddLead(run.context);
  EXPECT_TRUE(run.service.printed.empty());
  EXPECT_EQ(StacksMade(run, "exam1"), 8);
}

TEST(ExamStacks, LibraryRecordsOfUpperCasePrefixAndAVersionWithoutKey) {
  StackRun run;
  std::vector<Version> versions(4);
  // With no key for version 3, only versions 1, 2 and 4 give records, so three come back below.
  versions[2].answers.clear();  // version 3 has no key
  run.WriteExam("EX1_Final", versions);
  // The upper-case EX1_Final prefix is still found by library number 1.
  run.ChooseExam("1", {"EX1_Final_Report4.txt"}, "EX1_Final_Report4.txt");
  run.host.ExpectInputBox("", "this is Exam 1.");
  run.host.ExpectMsgBox(ui::vbNo, "Accept standard defaults?");
  run.host.ExpectMsgBox(ui::vbNo, "Do you wish also to save the exam as a PDF file?");
  run.host.ExpectMsgBox(ui::vbOK, "All documents have been made and saved.");
  cmdAddLead(run.context);

  const Texts records = run.Records();
  ASSERT_EQ(records.size(), 3u);
  const char* sources[] = {"EX1_Final_Ver1.doc", "EX1_Final_Ver2.doc", "EX1_Final_Ver4.doc"};
  const char* pairs[] = {"15", "26", "48"};
  for (int k = 0; k < 3; ++k) {
    const Texts fields = ExamKeyFields(records[k]);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], sources[k]);
    EXPECT_EQ(fields[2], pairs[k]);
    EXPECT_EQ(fields[3], "25 90 70 5 3 4 7 17 22");
    EXPECT_EQ(fields[4], "CAE");
  }
  EXPECT_EQ(FindExamKeyRecord(records, "1", "1"), std::nullopt);
  EXPECT_EQ(StacksMade(run, "EX1_Final"), 8);
  EXPECT_EQ(run.StackText("EX1_Final_StackC.doc").find("Decoy sourcefile"), std::string::npos);
}

TEST(ExamStacks, FailuresCloseEverythingUnsavedAndNameWhatFailed) {
  struct Case {
    const char* what;
    std::function<void(StackRun&)> spoil;
    const char* named;
    int stacks_left;
  };
  // Each case spoils one input of an otherwise ready exam. The failure must name what failed,
  // close every document unsaved, release Excel, leave the roster and versions byte for byte, and
  // leave stacks_left stacks.
  const Case cases[] = {
      {"roster without ExamKey",
       [](StackRun& run) {
         office::excel::Application excel;
         auto book = excel.Workbooks().Add();
         book.SaveAs(run.InGrades("roster.xls"));
         book.Close(false);
       },
       "into the roster", 0},
      {"missing version 3", [](StackRun& run) { fs::remove(run.InGrades("ex1_Final_Ver3.doc")); },
       "ex1_Final_Ver3.doc", 4},
      {"missing template",
       [](StackRun& run) {
         fs::remove(platform::JoinPath(run.template_folder, "master_header.doc"));
       },
       "master_header.doc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StackRun run;
    run.WriteExam("ex1_Final");
    c.spoil(run);
    const std::string roster = TempDir::ReadFile(run.InGrades("roster.xls"));
    Texts before;
    for (int v = 1; v <= 4; ++v) {
      const std::string path = run.InGrades("ex1_Final_Ver" + std::to_string(v) + ".doc");
      // A version the case removed is recorded as empty, and it must still be absent after the
      // run.
      before.push_back(fs::exists(path) ? TempDir::ReadFile(path) : "");
    }
    run.ChooseExam("1", {"ex1_Final_Report4.txt"}, "ex1_Final_Report4.txt");
    // The missing template fails before the course prompt. The other two cases get past it, and
    // only the missing version goes on to the defaults and PDF questions.
    if (std::string(c.what) != "missing template") {
      run.host.ExpectInputBox("", "The coversheet shows");
    }
    if (std::string(c.what) == "missing version 3") {
      run.host.ExpectMsgBox(ui::vbNo, "Accept standard defaults?");
      run.host.ExpectMsgBox(ui::vbNo, "Do you wish also to save the exam as a PDF file?");
    }
    run.host.ExpectMsgBox(ui::vbOK, "The exam stacks could not be finished.");
    cmdAddLead(run.context);

    const auto& failure = Box(run, "The exam stacks could not be finished.");
    EXPECT_NE(failure.prompt.find(c.named), std::string::npos) << failure.prompt;
    EXPECT_EQ(failure.buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(run.course_menu_shown, 1);
    EXPECT_EQ(run.word->Documents().Count(), 0);
    EXPECT_EQ(run.xlApp, nullptr);
    EXPECT_FALSE(run.host.IsShown("frmPercentage"));
    EXPECT_EQ(TempDir::ReadFile(run.InGrades("roster.xls")), roster);
    for (int v = 1; v <= 4; ++v) {
      const std::string path = run.InGrades("ex1_Final_Ver" + std::to_string(v) + ".doc");
      EXPECT_EQ(fs::exists(path) ? TempDir::ReadFile(path) : "", before[v - 1]) << v;
    }
    // With version 3 missing, four stack .docs remain, while the other failures leave none.
    EXPECT_EQ(StacksMade(run, "ex1_Final"), c.stacks_left);
  }
}

}  // namespace
}  // namespace course
