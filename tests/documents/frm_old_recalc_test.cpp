// The recalculation of existing documents and library exams: which files it recalculates, the
// versions, keys and prints it makes, and the questions it asks on the way.
#include "documents/frm_old_recalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "demo_exam_library.h"
#include "demo_rich_content.h"
#include "demo_title.h"
#include "documents/frm_choose_dir.h"
#include "documents/request_context.h"
#include "generator/document_names.h"
#include "generator/question_request.h"
#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/render/printers.h"
#include "office/word/object_model/word.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "support/rich_content.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace documents {
namespace {

namespace fs = std::filesystem;
namespace word = office::word;
using corvane::testing::TempDir;
using shell::testing::DataFolder;
using shell::testing::RecordingPrintService;
using ui::testing::ScriptedHost;

// Binary mode writes the bytes as given, so a "\r\n" stays two bytes. The temporary stream closes
// and flushes at the end of the statement, so the file is complete before the caller reads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The program started on the demo title, with the main menu shown.
class OldRecalcTest : public ::testing::Test {
 protected:
  OldRecalcTest() {
    // Both shipped files are copied into the fresh data folder before the demo title is written,
    // so the program finds them beside the title when it starts.
    for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
      fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                    platform::JoinPath(data.Path(), shipped));
    }
    tools::WriteDemoTitle(data.Path());
    // The recording service takes every print, so tests compare `printer.printed` and
    // `printer.hidden_text` instead of printing on paper.
    program.print_service = &printer;
    // Set once before any test clicks, so every test starts from the same seed value.
    program.excel_random_seed = 20261214;
    // The stub accepts every launch request and starts nothing.
    program.launcher = [](const std::string&) { return true; };
    // Each test starts with the main menu shown, which is where `Window()` begins its walk to the
    // recalculation window.
    program.frmMain->Show();
  }
  ~OldRecalcTest() override {
    // Word is quit only if the program created it, without saving, so documents a failing test
    // left open do not reach the next test.
    if (program.wdApp) program.wdApp->Quit(word::SaveOptions::kDoNotSaveChanges);
  }

  std::string Docs(const std::string& name = "") const {
    // An empty name gives the documents folder itself, which the expected prompts and
    // `Pick(Docs(), …)` use.
    return name.empty() ? program.sUserDocDir : platform::JoinPath(program.sUserDocDir, name);
  }
  // A document of the demo title's questions with its links kept, in the folder, as the Make
  // Document road assembles one.
  void MakeMaster(const std::string& folder, const std::string& name,
                  const std::vector<std::string>& codes = {"FV01", "PV01", "BD02"}) {
    fs::create_directories(folder);
    // The request reads the program's state through this context, so the master is built from the
    // same test bank that `program.oTestBank` holds.
    generator::RequestContext context = RequestContextOf(program);
    generator::QuestionRequest request(context);
    request.LinesBetweenQuestions(1);
    request.CloseFiles(true);
    // Keeping links is what gives the masters their LINK fields, which the tests count before and
    // after recalculation.
    request.SaveLinks(true);
    request.NewFileName(name);
    // The path is given with a trailing slash, so the request receives a folder, not a file stem.
    request.NewFilePath(folder + "/");
    for (const std::string& code : codes) request.QCodeList().Add(code);
    // An empty return code is the only success. The ASSERT ends this helper, and later steps would
    // run on a missing file.
    request.FindAndCopy(request, program.oTestBank);
    ASSERT_EQ(request.ReturnCode(), "");
  }
  // A document of plain text, without bookmarks or fields.
  void WritePlain(const std::string& path, const std::string& text) {
    word::Application app;
    word::Document doc = app.Documents().Add();
    doc.Range(0, 0).InsertAfter(text);
    doc.SaveAs(path);
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  // The recalculation window, reached from the main menu through the folder chooser.
  frmOldRecalc& Window() {
    // The walk runs only when the window is hidden: the menu button opens the folder chooser and
    // its OK opens this window. A second call while it is shown returns the same window without
    // clicking.
    if (!host.IsShown("frmOldRecalc")) {
      program.frmMain->cmdSelectAQuestion.Click();
      program.frmChooseDir->cmdOK.Click();
    }
    return *program.frmOldRecalc;
  }
  // Picks a file in the window's lists.
  void Pick(const std::string& folder, const std::string& name) {
    frmOldRecalc& w = Window();
    // Setting the folder alone does not reload the file list, so the list is refreshed before it
    // is searched.
    w.Dir1.SetPath(folder);
    w.flstDocName.Refresh();
    // There is no break, so with duplicate names the last match stays selected. The ASSERT fails
    // when the name is absent.
    for (int i = 0; i < w.flstDocName.ListCount(); ++i) {
      if (w.flstDocName.List(i) == name) w.flstDocName.SetListIndex(i);
    }
    ASSERT_EQ(w.flstDocName.FileName(), name);
  }
  struct Facts {
    long links = 0;
    long keys = 0;
    std::string text;
  };
  Facts Read(const std::string& path) {
    // The document is opened through the program's own Word, the one the code under test uses.
    word::Document doc = program.WordApp().Documents().Open(path);
    Facts facts;
    for (word::Field field : doc.Fields()) {
      // Only fields whose code contains "LINK " are counted. The bool adds as 0 or 1.
      facts.links += field.Code().Text().find("LINK ") != std::string::npos;
    }
    facts.text = doc.Content().Text();
    // Advancing `at` by one after each hit moves the search past it, so each heading counts once.
    // Two keys give `keys == 2`.
    for (std::size_t at = 0; (at = facts.text.find("ANSWER KEY FOR ", at)) != std::string::npos;
         ++at) {
      ++facts.keys;
    }
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
    return facts;
  }
  void ExpectBackAtMainMenu() {
    EXPECT_TRUE(host.IsShown("frmMain"));
    EXPECT_FALSE(host.IsShown("frmOldRecalc"));
    EXPECT_FALSE(host.IsShown("frmBackground"));
    EXPECT_FALSE(host.IsShown("frmPercentage"));
    // Every return to the menu must reset the count box to "1", so the next visit does not inherit
    // the last count.
    EXPECT_EQ(program.frmOldRecalc->txtVersions.Text(), "1");
    // The bar goes back with the box, so that its arrows step from one version again.
    EXPECT_EQ(program.frmOldRecalc->VScrollVersions.Value(), 0);
  }

  ScriptedHost host;
  DataFolder data;
  RecordingPrintService printer;
  shell::testing::WholeProgram program{host};
};

// The master is read before recalculation, so its text and links can be compared afterwards.
TEST_F(OldRecalcTest, ThreeVersionsWithKeysBesideTheUnchangedDocumentAndOnePrintQuestion) {
  MakeMaster(Docs(), "exam1.doc");
  const Facts master = Read(Docs("exam1.doc"));
  // The flag is set by hand here to show that picking an ordinary document clears it.
  program.course.bExamFromLibrary = true;
  Pick(Docs(), "exam1.doc");
  // The bar runs opposite to the count: value 0 shows 1 version and each step down adds one. So -2
  // shows 1 - (-2) = 3.
  Window().VScrollVersions.SetValue(-2);
  EXPECT_EQ(Window().txtVersions.Text(), "3");
  EXPECT_EQ(host.FocusedControl("frmOldRecalc"), "txtVersions");
  Window().optSaveYes.SetValue(true);
  host.ExpectMsgBox(ui::vbYes, "The new document has been made and saved.");
  Window().cmdGrabRecalc.Click();

  // Three versions ask only one print question, titled after the first version.
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].title, "Want to print exam1_Ver1.doc?");
  EXPECT_EQ(host.Boxes()[0].prompt,
            "The new document has been made and saved.\r\n\r\nClick Yes to print the document "
            "on your default Word printer.\r\nClick No to forgo printing.");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbYesNo);
  const std::vector<std::string> versions = {Docs("exam1_Ver1.doc"), Docs("exam1_Ver2.doc"),
                                             Docs("exam1_Ver3.doc")};
  // Each version is printed twice in order: a plain copy and then one with hidden text shown, as
  // the paired flags below say.
  EXPECT_EQ(printer.printed, (std::vector<std::string>{versions[0], versions[0], versions[1],
                                                       versions[1], versions[2], versions[2]}));
  EXPECT_EQ(printer.hidden_text, (std::vector<bool>{false, true, false, true, false, true}));
  for (int v = 0; v < 3; ++v) {
    const Facts facts = Read(versions[v]);
    EXPECT_EQ(facts.keys, 1) << v;
    // With "save yes" chosen, only version 1 keeps its links; versions 2 and 3 have none.
    EXPECT_EQ(facts.links > 0, v == 0) << v;
  }
  const Facts after = Read(Docs("exam1.doc"));
  EXPECT_EQ(after.text, master.text);
  EXPECT_EQ(after.links, master.links);
  // Picking an ordinary document clears the library flag set above.
  EXPECT_FALSE(program.course.bExamFromLibrary);
  // No document may be left open in Word after the road ends.
  EXPECT_EQ(program.wdApp->Documents().Count(), 0);
  ExpectBackAtMainMenu();
  // The next visit's up arrow asks for two versions, not four.
  Window().VScrollVersions.SetValue(Window().VScrollVersions.Value() - 1);
  EXPECT_EQ(Window().txtVersions.Text(), "2");
}

// A document of rich questions (tools/demo_rich_content.h) recalculated into versions: each
// version keeps every table, picture, list, equation and footnote, and its keys stay right.
TEST_F(OldRecalcTest, RichQuestionsKeepTheirObjectsAndRightKeysInEveryVersion) {
  // The rich questions are added to the title folder before the master is made, so the master
  // draws on them.
  tools::AddRichDemoContent(platform::JoinPath(data.Path(), tools::DemoTitleNames().folder));
  MakeMaster(Docs(), "exam1.doc", {"FV01", "FV02", "FV03", "PV01", "PV02", "AN05am", "AN05bm"});
  Pick(Docs(), "exam1.doc");
  // One step down from 0 gives two versions.
  Window().VScrollVersions.SetValue(-1);
  ASSERT_EQ(Window().txtVersions.Text(), "2");
  host.ExpectMsgBox(ui::vbNo, "The new document has been made and saved.");
  Window().cmdGrabRecalc.Click();
  for (const char* version : {"exam1_Ver1.doc", "exam1_Ver2.doc"}) {
    SCOPED_TRACE(version);
    EXPECT_EQ(corvane::testing::RichKindsInDocx(platform::ReadWholeFile(Docs(version))),
              corvane::testing::AllRichKinds());
    // Each version's questions FV01 and PV01 must still carry their bookmarks, and the key text
    // inside each is checked for wrong answers.
    word::Document doc = program.WordApp().Documents().Open(Docs(version));
    for (const char* code : {"FV01", "PV01"}) {
      ASSERT_TRUE(doc.Bookmarks().Exists(code)) << code;
      EXPECT_EQ(corvane::testing::WrongKey(code, doc.Bookmarks().Item(code).Range().Text()), "")
          << code;
    }
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  ExpectBackAtMainMenu();
}

TEST_F(OldRecalcTest, OneVersionIsRecalculatedInPlaceKeepingLinksOnlyWhenAskedAndOneKey) {
  // The loop runs once with links dropped and once with links kept.
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    MakeMaster(Docs(), "exam1.doc");
    const long links = Read(Docs("exam1.doc")).links;
    ASSERT_GT(links, 0);
    // Twice over: the second recalculation replaces the first one's key.
    for (int round = 0; round < 2; ++round) {
      Pick(Docs(), "exam1.doc");
      (keep ? Window().optSaveYes : Window().optSaveNo).SetValue(true);
      host.ExpectMsgBox(ui::vbNo, "The new document has been made and saved.");
      Window().cmdGrabRecalc.Click();
      ExpectBackAtMainMenu();
      // Without kept links the document has nothing left to recalculate, so only one round runs.
      if (!keep) break;
    }
    const Facts facts = Read(Docs("exam1.doc"));
    EXPECT_EQ(facts.keys, 1);
    // Kept links survive unchanged in count; dropped links leave zero. No `_Ver1` file is made for
    // a single version.
    EXPECT_EQ(facts.links, keep ? links : 0);
    EXPECT_FALSE(fs::exists(Docs("exam1_Ver1.doc")));
  }
  // Every box was answered No, so nothing was printed in either pass.
  EXPECT_TRUE(printer.printed.empty());
}

TEST_F(OldRecalcTest, TheDocumentPickedIsRecalculatedBesideItselfNotItsNamesakeInTheDocuments) {
  // Two files share the name `exam2.docx`: a linked master in "Elsewhere" and a plain document in
  // the documents folder. The versions must go beside the picked one.
  const std::string elsewhere = platform::JoinPath(data.Documents(), "Elsewhere");
  MakeMaster(elsewhere, "exam2.docx");
  WritePlain(Docs("exam2.docx"), "The one in the documents folder.");
  const std::string inside = Read(Docs("exam2.docx")).text;
  Pick(elsewhere, "exam2.docx");
  Window().VScrollVersions.SetValue(-1);
  host.ExpectMsgBox(ui::vbNo, "The new document has been made and saved.");
  Window().cmdGrabRecalc.Click();
  // The version is saved with `.doc` even though the master ends in `.docx`.
  EXPECT_EQ(host.Boxes().back().title, "Want to print exam2_Ver1.doc?");
  for (const char* version : {"exam2_Ver1.doc", "exam2_Ver2.doc"}) {
    EXPECT_EQ(Read(platform::JoinPath(elsewhere, version)).keys, 1) << version;
    EXPECT_FALSE(fs::exists(Docs(version))) << version;
  }
  // The namesake in the documents folder is left as it was.
  EXPECT_EQ(Read(Docs("exam2.docx")).text, inside);
  ExpectBackAtMainMenu();
}

TEST_F(OldRecalcTest, PrintedBothWaysToThePdfPrinterTheKeyIsOnlyInTheSecondCopy) {
  // The real desktop print service is used, so printing to the PDF printer writes files that can
  // be read back.
  office::render::testing::EnsureApplication();
  office::render::DesktopPrintService pdf_printer;
  program.WordApp().SetPrintService(&pdf_printer);
  program.WordApp().ActivePrinter(office::render::kPdfPrinterName);
  MakeMaster(Docs(), "exam1.doc");
  Pick(Docs(), "exam1.doc");
  host.ExpectMsgBox(ui::vbYes, "The new document has been made and saved.");
  Window().cmdGrabRecalc.Click();

  using office::render::testing::PdfText;
  // The two printings are numbered by name: the first is `exam1.pdf`, the second `exam1 (2).pdf`.
  // A third file would mean an extra print.
  const std::string plain = PdfText(Docs("exam1.pdf"));
  const std::string with_key = PdfText(Docs("exam1 (2).pdf"));
  for (const std::string* copy : {&plain, &with_key}) {
    EXPECT_NE(copy->find("Future value of a single deposit"), std::string::npos) << *copy;
  }
  // Only the second copy shows the hidden answer key.
  EXPECT_EQ(plain.find("ANSWER KEY FOR"), std::string::npos) << plain;
  EXPECT_NE(with_key.find("ANSWER KEY FOR"), std::string::npos) << with_key;
  EXPECT_FALSE(fs::exists(Docs("exam1 (3).pdf")));
  EXPECT_EQ(program.wdApp->Documents().Count(), 0);
  ExpectBackAtMainMenu();
}

// A plain document has no bookmarks or fields, so the road ends with a single OK box and writes no
// key.
TEST_F(OldRecalcTest, ADocumentWithoutBookmarksHasNothingToUpdate) {
  WritePlain(Docs("notes.doc"), "No questions here.");
  Pick(Docs(), "notes.doc");
  host.ExpectMsgBox(ui::vbOK, "does not contain any links to update");
  Window().cmdGrabRecalc.Click();
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(Read(Docs("notes.doc")).keys, 0);
  EXPECT_TRUE(printer.printed.empty());
  ExpectBackAtMainMenu();
}

TEST_F(OldRecalcTest, RefusesNoFileAndACountBelowOneAndStaysOpen) {
  frmOldRecalc& w = Window();
  // With no file picked, the click is refused with one box.
  host.ExpectMsgBox(ui::vbOK);
  w.cmdGrabRecalc.Click();
  EXPECT_EQ(host.Boxes().back().prompt, "Please select a document file to recalcuate.");
  EXPECT_EQ(host.Boxes().back().title, "Corvane");

  host.ExpectMsgBox(ui::vbOK);
  // A bar value of 1 would mean 1 - 1 = 0 versions. It is refused, and both the box and the bar
  // return to one.
  w.VScrollVersions.SetValue(1);
  EXPECT_EQ(host.Boxes().back().prompt, "This entry must equal or exceed one!");
  EXPECT_EQ(host.Boxes().back().title, "For your information...");
  EXPECT_EQ(w.txtVersions.Text(), "1");
  EXPECT_EQ(w.VScrollVersions.Value(), 0);

  WritePlain(Docs("notes.doc"), "No questions here.");
  Pick(Docs(), "notes.doc");
  // Zero, words, fractions, negatives and an empty box are each refused at the click, and the box
  // goes back to "1".
  for (const char* typed : {"0", "two", "2.5", "-3", ""}) {
    SCOPED_TRACE(typed);
    w.txtVersions.SetText(typed);
    host.ExpectMsgBox(ui::vbOK, "This entry must equal or exceed one!");
    w.cmdGrabRecalc.Click();
    EXPECT_EQ(w.txtVersions.Text(), "1");
  }
  // After the refusals the window stays open and the menu stays hidden.
  EXPECT_TRUE(host.IsShown("frmOldRecalc"));
  EXPECT_FALSE(host.IsShown("frmMain"));
}

TEST_F(OldRecalcTest, CancelReturnsToTheMainMenu) {
  Window().cmdCancel.Click();
  EXPECT_TRUE(host.IsShown("frmMain"));
  EXPECT_FALSE(host.IsShown("frmOldRecalc"));
}

// The window is hidden between visits, never unloaded: each visit lists the folder as it is then,
// and the file picked before stays picked while it is there.
TEST_F(OldRecalcTest, EveryVisitListsTheFolderAsItIsNow) {
  // A file is picked, then the window is left, so the next visit can show whether the pick
  // survives.
  WritePlain(Docs("exam1.doc"), "One.");
  Pick(Docs(), "exam1.doc");
  Window().cmdCancel.Click();
  WritePlain(Docs("exam2.doc"), "Two.");
  fs::create_directories(Docs("Fall"));
  program.frmMain->cmdSelectAQuestion.Click();
  // The chooser also lists the new subfolder, so it rereads the folder on every visit.
  EXPECT_EQ(program.frmChooseDir->dirNewDoc.SubFolders(), std::vector<std::string>{Docs("Fall")});
  program.frmChooseDir->cmdOK.Click();
  frmOldRecalc& w = Window();
  // The list rereads the folder: both documents now show, and the earlier pick stays selected.
  EXPECT_EQ(w.flstDocName.ListCount(), 2);
  EXPECT_EQ(w.flstDocName.FileName(), "exam1.doc");
  EXPECT_EQ(w.Dir1.SubFolders(), std::vector<std::string>{Docs("Fall")});
  w.cmdCancel.Click();
  fs::remove(Docs("exam1.doc"));
  // Once the picked file is deleted, the new visit lists one file and nothing is selected.
  EXPECT_EQ(Window().flstDocName.ListCount(), 1);
  EXPECT_EQ(Window().flstDocName.FileName(), "");
}

// The road that once rewrote the testbank: a document picked in the current title's folder, in
// the folder of another title the titles file lists, or a library exam taken while the documents
// folder is a testbank folder, is refused, and every testbank file stays as it was.
TEST_F(OldRecalcTest, NothingOfATestbankTitlesFolderIsRewritten) {
  const std::string other = platform::JoinPath(data.Path(), "OtherTitle");
  fs::create_directories(other + "/Old");
  fs::copy_file(platform::JoinPath(program.sTestBankDir, "DFIN_AnnuitiesBonds.doc"),
                other + "/Old/copy.doc");
  // The titles file holds Windows paths, so the other title's folder is written with backslashes.
  std::string windows_way = other;
  std::replace(windows_way.begin(), windows_way.end(), '/', '\\');
  // The appended entry uses the titles file's own "KEY/\value" lines with CRLF endings. It names
  // the other title's folder as a testbank folder.
  std::ofstream(program.TitlesFilePath(), std::ios::app)
      << "TITLE/\\Other\r\nTESTBANKDIR/\\" << windows_way
      << "\r\nINIFILE/\\OTH.ini\r\nSTITLECODE/\\OTH\r\n";
  tools::WriteDemoExamLibrary(data.Path());
  const std::string library = platform::JoinPath(program.sTestBankDir, kExamLibraryFolder);
  // Each file's bytes are mapped by path, so any rewrite, addition or deletion under the folder
  // changes the map.
  auto files = [](const std::string& folder) {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) bytes[entry.path()] = TempDir::ReadFile(entry.path());
    }
    return bytes;
  };
  const auto bank_before = files(program.sTestBankDir);
  const auto other_before = files(other);

  const struct {
    std::string folder, name, prompt;
  } picks[] = {
      {program.sTestBankDir, "DFIN_AnnuitiesBonds.doc",
       "DFIN_AnnuitiesBonds.doc is in the folder of a testbank title:\r\n" + program.sTestBankDir},
      {other + "/Old", "copy.doc", "copy.doc is in the folder of a testbank title:\r\n" + other},
  };
  // Both picks, in the current title's folder and in the other title's subfolder, are refused with
  // the testbank box, and the window stays open.
  for (const auto& pick : picks) {
    Pick(pick.folder, pick.name);
    host.ExpectMsgBox(ui::vbOK, pick.prompt);
    Window().cmdGrabRecalc.Click();
    EXPECT_EQ(host.Boxes().back().title, "A testbank document");
    EXPECT_NE(host.Boxes().back().prompt.find("Copy the document into another folder first"),
              std::string::npos);
    EXPECT_TRUE(host.IsShown("frmOldRecalc"));
  }
  // The documents folder is now the testbank folder itself, so a library exam copied there would
  // overwrite testbank files. It is refused before any copy.
  program.sUserDocDir = program.sTestBankDir;
  Pick(library, tools::DemoExamListFile());
  host.ExpectMsgBox(ui::vbOK, "The documents folder\r\n" + program.sTestBankDir +
                                  "\r\nis in the folder of a testbank title");
  Window().cmdGrabRecalc.Click();
  // Three refusals make three boxes, and both folders end byte for byte as they began.
  EXPECT_EQ(host.Boxes().size(), 3u);
  EXPECT_EQ(files(program.sTestBankDir), bank_before);
  EXPECT_EQ(files(other), other_before);
}

// An exam library of four documents, the list file "ex1_Demo_Report4.txt" and its documents
// "ex1_Demo_Ver1.doc" ... "ex1_Demo_Ver4.doc", in the demo title's ExamQuestionSets.
class LibraryTest : public OldRecalcTest {
 protected:
  // The four masters hold different question sets. The list file gets a single line, since only
  // its name is read for the stem and the count here.
  LibraryTest() {
    const std::vector<std::vector<std::string>> codes = {
        {"FV01", "PV01"}, {"FV01", "BD02"}, {"PV01", "BD02"}, {"FV01", "PV01", "BD02"}};
    for (int k = 1; k <= 4; ++k) MakeMaster(Library(), Name(k), codes[k - 1]);
    WriteBytes(platform::JoinPath(Library(), kList), "FV01\r\n");
  }
  // The name gives stem "ex1_Demo_" and count 4, which `ReadListFileName` parses.
  static constexpr const char* kList = "ex1_Demo_Report4.txt";
  std::string Library() const {
    return platform::JoinPath(program.sTestBankDir, kExamLibraryFolder);
  }
  static std::string Name(int k) { return "ex1_Demo_Ver" + std::to_string(k) + ".doc"; }
  // Picks the list file and recalculates, answering the first question with `go` and the boxes
  // that follow as `then` expects them.
  void Start(ui::MsgBoxResult go, const std::function<void()>& then = {}) {
    // The count is typed as "3" to show that a list file ignores it and makes all four documents.
    Pick(Library(), kList);
    Window().txtVersions.SetText("3");
    // The scripted host takes its answers before the click, so `then` queues the later boxes first
    // and the click runs them.
    host.ExpectMsgBox(go, "The procedure will copy the 4 source documents");
    if (then) then();
    Window().cmdGrabRecalc.Click();
  }
};

TEST_F(LibraryTest, FourDocumentsAndTheListAreCopiedAndEachRecalculatedOnceWithItsKey) {
  Start(ui::vbOK,
        [&] { host.ExpectMsgBox(ui::vbOK, "The procedure has copied the 4 source documents"); });
  // An OK on the first question leads only to the closing box; no print question is asked.
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[0].title, "Get new numbers for the library exam.");
  EXPECT_NE(host.Boxes()[0].prompt.find("in the file:\r\nex1_Demo_Report4.txt\r\n\r\nAll new exam "
                                        "documents and will be saved in directory:\r\n" +
                                        Docs()),
            std::string::npos);
  EXPECT_EQ(host.Boxes()[1].title,
            "Copied and recalculated the documents from the ExamQuestionSets library...");
  EXPECT_NE(host.Boxes()[1].prompt.find("The 4 documents are saved in this directory:\r\n   " +
                                        Docs() + "\r\n\r\n"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(Docs(kList)));
  for (int k = 1; k <= 4; ++k) {
    const Facts copy = Read(Docs(Name(k)));
    EXPECT_EQ(copy.keys, 1) << k;
    EXPECT_EQ(copy.links, 0) << k;
    // The library's own documents gain no key. Only the copies in the documents folder are
    // recalculated.
    EXPECT_EQ(Read(platform::JoinPath(Library(), Name(k))).keys, 0) << k;
  }
  // Each copy is recalculated in its own file; no `_Ver1` file is made beside it.
  EXPECT_FALSE(fs::exists(Docs("ex1_Demo_Ver1_Ver1.doc")));
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_TRUE(program.course.bExamFromLibrary);
  ExpectBackAtMainMenu();
}

TEST_F(LibraryTest, CancelCopiesNothingButMarksTheExamAsFromTheLibrary) {
  // A Cancel still leaves the flag set, because the list file was picked, but nothing is copied.
  Start(ui::vbCancel);
  EXPECT_FALSE(fs::exists(Docs(Name(1))));
  EXPECT_TRUE(program.course.bExamFromLibrary);
  ExpectBackAtMainMenu();
}

TEST_F(LibraryTest, ADocumentAlreadyThereIsOverwrittenOnlyWhenTheTeacherSaysSo) {
  // A document with the second name is placed in the documents folder beforehand, so the road asks
  // whether to overwrite it.
  WritePlain(Docs(Name(2)), "An earlier exam.");
  const std::string earlier = Read(Docs(Name(2))).text;
  Start(ui::vbOK, [&] {
    host.ExpectMsgBox(ui::vbCancel, "Already there exists a file with name \r\n" + Docs(Name(2)));
  });
  EXPECT_EQ(host.Boxes().back().title, "Output already exist!");
  // Documents are handled in order: the first is finished, the Cancel keeps the second as it was,
  // and the third is never reached. The list file was copied before the documents.
  EXPECT_EQ(Read(Docs(Name(1))).keys, 1);
  EXPECT_TRUE(fs::exists(Docs(kList)));
  EXPECT_EQ(Read(Docs(Name(2))).text, earlier);
  EXPECT_FALSE(fs::exists(Docs(Name(3))));
  ExpectBackAtMainMenu();
}

TEST_F(LibraryTest, AMissingDocumentIsNamedAndEndsTheRoadWithTheErrorBox) {
  // With the third library document removed, the road names its path and then shows the error box
  // with number 53.
  fs::remove(platform::JoinPath(Library(), Name(3)));
  Start(ui::vbOK, [&] {
    host.ExpectMsgBox(ui::vbOK, "The Exam library seems to be missing this file: " +
                                    platform::JoinPath(Library(), Name(3)));
    host.ExpectMsgBox(ui::vbOK, "error #: 53");
  });
  EXPECT_EQ(host.Boxes().back().title, "Corvane: warning from Recalculate Existing Document");
  // The second document is finished before the road stops at the third.
  EXPECT_EQ(Read(Docs(Name(2))).keys, 1);
  EXPECT_FALSE(fs::exists(Docs(Name(3))));
  ExpectBackAtMainMenu();
}

TEST_F(LibraryTest, AListFileInCapitalsIsAnExistingDocument) {
  // The list file is copied under an upper-case extension and picked from the documents folder.
  fs::copy_file(platform::JoinPath(Library(), kList), Docs("ex1_Demo_Report4.TXT"));
  Pick(Docs(), "ex1_Demo_Report4.TXT");
  // With the upper-case extension the file is treated as an ordinary document, which Word cannot
  // open, so the library flag stays clear and nothing is copied.
  host.ExpectMsgBox(ui::vbOK, "cannot be opened as a Word document");
  Window().cmdGrabRecalc.Click();
  EXPECT_FALSE(program.course.bExamFromLibrary);
  EXPECT_FALSE(fs::exists(Docs(Name(1))));
  ExpectBackAtMainMenu();
}

// The demo title's own exam library, as a freshly laid data folder has it.
TEST_F(OldRecalcTest, TheDemoLibraryExamIsCopiedAndRecalculatedIntoTheDocumentsFolder) {
  tools::WriteDemoExamLibrary(data.Path());
  const std::string library = platform::JoinPath(program.sTestBankDir, kExamLibraryFolder);
  const std::string list = tools::DemoExamListFile();
  // Each entry lists one version's question codes; its size is the number of answer lines that
  // version's key should have.
  const auto versions = tools::DemoExamVersionCodes();
  Pick(library, list);
  host.ExpectMsgBox(ui::vbOK, "The procedure will copy");
  host.ExpectMsgBox(ui::vbOK, "The procedure has copied");
  Window().cmdGrabRecalc.Click();

  const std::string docs = Docs();
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_EQ(host.Boxes()[0].title, "Get new numbers for the library exam.");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKCancel);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "The procedure will copy the 4 source documents from the ExamQuestionSets Library to "
            "the directory below. Each of the 4 versions will be a unique recalculation. Some "
            "questions appear on all versions. Other questions appear on a subset of versions. "
            "See the question codes for all versions in the file:\r\nex1_Demo_Report4.txt\r\n\r\n"
            "All new exam documents and will be saved in directory:\r\n" +
                docs);
  EXPECT_EQ(host.Boxes()[1].title,
            "Copied and recalculated the documents from the ExamQuestionSets library...");
  EXPECT_EQ(host.Boxes()[1].buttons, ui::vbOKOnly);
  EXPECT_EQ(host.Boxes()[1].prompt,
            "The procedure has copied the 4 source documents from the ExamQuestionSets Library. "
            "Each is a unique recalculation. The 4 documents are saved in this directory:\r\n   " +
                docs +
                "\r\n\r\nGenerally it's a good idea to inspect the documents before printing or "
                "further processing. Verify:\r\n   -- there are no obvious errors with numbers or "
                "answers\r\n   -- the pagination is reasonable\r\n   -- the semester and year etc "
                "are OK\r\n   -- the answers do not exhibit unreasonably long runs of one letter "
                "etc. If necessary you may need to recalculate this one version (only) "
                "again.\r\n\r\nMaybe launch Word, open Version 1, jump to the back and inspect for "
                "runs, PrintPreview the entire document, and repeat for the next version.");

  // The list file is copied unchanged into the documents folder.
  EXPECT_EQ(data.Read("UserDocuments/" + list), data.Read("DemoFinance/ExamQuestionSets/" + list));
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const std::string name = tools::DemoExamDocument(k);
    const Facts copy = Read(Docs(name));
    const Facts source = Read(platform::JoinPath(library, name));
    EXPECT_EQ(copy.keys, 1);
    EXPECT_EQ(copy.links, 0);
    EXPECT_GT(source.links, 0);
    EXPECT_EQ(source.keys, 0);
    // The first 200 characters of each copy must differ from its source.
    EXPECT_NE(copy.text.substr(0, 200), source.text.substr(0, 200));
    // One answer line per question of the version, the last one numbered Q.
    const std::string last = "\r" + std::to_string(versions[k - 1].size()) + ".  ";
    EXPECT_NE(copy.text.find(last, copy.text.find("ANSWER KEY FOR ")), std::string::npos);
    // `VersionFileName(name, 1)` gives the name of the file a version would be saved as; none
    // exists, since each copy is recalculated in place.
    EXPECT_FALSE(fs::exists(Docs(generator::VersionFileName(name, 1))));
  }
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_TRUE(program.course.bExamFromLibrary);
  EXPECT_EQ(program.wdApp->Documents().Count(), 0);
  ExpectBackAtMainMenu();
}

TEST_F(OldRecalcTest, TheChooserTakesTheCoursesDocumentsFolderOnlyFromACourseSettingsFile) {
  // The chooser opens on the current documents folder.
  program.frmMain->cmdSelectAQuestion.Click();
  frmChooseDir& chooser = *program.frmChooseDir;
  EXPECT_EQ(chooser.dirNewDoc.Path(), Docs());
  // Without a course settings file: OK stays, Cancel returns to the main menu.
  for (const ui::MsgBoxResult answer : {ui::vbOK, ui::vbCancel}) {
    host.ExpectMsgBox(answer, "No default folder has been set yet for the Rostellan.");
    chooser.chkUseRSdocdir.SetValue(ui::vbChecked);
    EXPECT_EQ(host.Boxes().back().title, "Select a different folder...");
    EXPECT_EQ(chooser.chkUseRSdocdir.Value(), ui::vbUnchecked);
    EXPECT_EQ(host.IsShown("frmChooseDir"), answer == ui::vbOK);
    EXPECT_EQ(host.IsShown("frmMain"), answer == ui::vbCancel);
  }
  // With one: the course's documents folder, when it is on this computer.
  const std::string exams = platform::JoinPath(data.Documents(), "Exams");
  fs::create_directories(exams);
  const std::string docs = Docs();
  // The roster named in the settings must exist beside the settings file.
  WriteBytes(platform::JoinPath(docs, "roster.xls"), "");
  const std::string settings = platform::JoinPath(docs, "Rostellan01.ini");
  // The settings lines name the roster and, after "DIRDOCS::", the course's documents folder with
  // a trailing slash. The folder is then adopted exactly as written.
  WriteBytes(settings, shell::testing::Lines(
                           {"ROSTER:roster.xls", "DIRDOCS::" + exams + "/", "%1", "1:Courier"}));
  program.frmMain->cmdSelectAQuestion.Click();
  chooser.chkUseRSdocdir.SetValue(ui::vbChecked);
  EXPECT_EQ(program.sUserDocDir, exams + "/");
  EXPECT_TRUE(fs::equivalent(chooser.dirNewDoc.Path(), exams));
  EXPECT_EQ(chooser.chkUseRSdocdir.Value(), ui::vbChecked);
  // A course folder written on another computer: the list falls back, after saying so.
  chooser.chkUseRSdocdir.SetValue(ui::vbUnchecked);
  program.sUserDocDir = docs;
  // The grades folder is cleared so the settings file is read again, now with a folder that does
  // not exist on this machine.
  program.course.sDirGrades.reset();
  WriteBytes(settings, shell::testing::Lines(
                           {"ROSTER:roster.xls", "DIRDOCS::C:\\Exams\\", "%1", "1:Courier"}));
  host.ExpectMsgBox(ui::vbOK, "C:\\Exams\\");
  chooser.chkUseRSdocdir.SetValue(ui::vbChecked);
  // The path from the settings is stored as written, while the list shows a folder that does
  // exist. The box names the path first.
  EXPECT_EQ(program.sUserDocDir, "C:\\Exams\\");
  // OK makes the folder shown the documents folder.
  chooser.cmdOK.Click();
  // OK takes the folder the list shows, replacing the unreachable path.
  EXPECT_EQ(program.sUserDocDir, chooser.dirNewDoc.Path());
  EXPECT_NE(program.sUserDocDir, "C:\\Exams\\");
  EXPECT_TRUE(host.IsShown("frmOldRecalc"));
}

TEST(ListFileName, GivesTheStemAndTheWholeNumberOfDocuments) {
  // The stem is everything before "Report", and the count is the number after it.
  EXPECT_EQ(ReadListFileName("ex1_Demo_Report4.txt").stem, "ex1_Demo_");
  EXPECT_EQ(ReadListFileName("ex1_Demo_Report4.txt").count, 4);
  EXPECT_EQ(ReadListFileName("big_Report10.txt").count, 10);
  // A document name is the stem, "Ver" and the number, then ".doc": `big_` and 10 give
  // "big_Ver10.doc". The count has two digits here.
  EXPECT_EQ(ReadListFileName("big_Report10.txt").DocumentName(10), "big_Ver10.doc");
  // The name is refused when "Report" is missing, when no digits follow it, or when the ".txt" dot
  // is absent. Each refusal throws `office::Error` with the type-mismatch number, and a name that
  // does not throw is reported as a failure.
  for (const char* bad : {"notes.txt", "x_ReportA.txt", "x_Report.txt", "x_Report4txt"}) {
    try {
      ReadListFileName(bad);
      ADD_FAILURE() << bad;
    } catch (const office::Error& e) {
      EXPECT_EQ(e.Number(), office::err::kTypeMismatch) << bad;
    }
  }
}

}  // namespace
}  // namespace documents
