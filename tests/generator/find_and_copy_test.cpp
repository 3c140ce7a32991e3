/*
 * Tests of the step that builds the master document exam1.doc by copying testbank bookmarks named
 * by question codes. Each test either runs a whole make through the fixture's Make or builds a
 * request with Request and calls FindAndCopy directly. It then reopens the saved master to check
 * numbering, set-up placement, spacing, formatting and links, or checks the boxes the test host
 * recorded. Expected boxes and input replies are queued with ExpectMsgBox and ExpectInputBox
 * before the call that shows them. Several tests also check that Word has no document left open
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "office/word/model/field_code.h"
#include "request_fixture.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace generator::testing {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

// The paragraph placed before a set-up that opens a family: NumberOf on a set-up code yields this
// sentence where a question code yields its number, and counting how often it appears tells how
// many families were opened.
constexpr const char* kSetUpSentence = "The following set-up pertains to the next few questions";
// Testbank document holding the FV questions: tests edit its FV01 and FV02 bookmarks or copy it
// under another name.
constexpr const char* kTimeValue = "DFIN_TimeValue.doc";

class FindAndCopyTest : public RequestTest {
 protected:
  // The number typed before a question: the paragraph right before its bookmark.
  std::string NumberOf(word::Document& doc, const std::string& code) {
    // ParagraphBefore reads the paragraph ending just before the bookmark's start, which for a
    // numbered question is its "N." paragraph.
    return ParagraphBefore(doc, doc.Bookmarks().Item(code).Start());
  }
  // Yields an empty string when the bookmark covers no characters, which the LibreOffice test
  // rules out for every copied question.
  std::string Text(word::Document& doc, const std::string& bookmark) {
    return doc.Bookmarks().Item(bookmark).Range().Text();
  }
};

TEST_F(FindAndCopyTest, TheMasterNumbersEachQuestionAndPlacesEachSetUpWhereItsFamilyBegins) {
  // AN05am and AN05bm are adjacent and share one set-up, PV02 breaks the family, so AN05cm must
  // bring the set-up again; lines = 2 gives the two blank paragraphs checked below.
  auto request = Make(
      {.codes = {"FV01", "AN05am", "AN05bm", "PV02", "AN05cm"}, .save_links = true, .lines = 2});
  // An empty return code is how a request reports success; failures read "Wrong:" followed by a
  // code.
  EXPECT_EQ(request->ReturnCode(), "");
  EXPECT_EQ(Word().Documents().Count(), 0);

  word::Document master = Open("exam1.doc");
  // Five question bookmarks plus one AN05m: the set-up copied again before AN05cm adds no second
  // bookmark of that name, and AN05m stays on the first copy, as NumberOf below shows.
  EXPECT_EQ(master.Bookmarks().Count(), 6);
  EXPECT_EQ(NumberOf(master, "FV01"), "1.");
  EXPECT_EQ(NumberOf(master, "AN05m"), kSetUpSentence);
  // The set-up starts just after the paragraph mark that ends the sentence, so the range checked
  // below is a character inside the sentence's text, not its mark.
  const long sentence = master.Bookmarks().Item("AN05m").Start() - 2;
  EXPECT_EQ(master.Range(sentence - 1, sentence).Font().Italic(), true);
  EXPECT_EQ(NumberOf(master, "AN05am"), "2.");
  EXPECT_EQ(NumberOf(master, "AN05bm"), "3.");
  EXPECT_EQ(NumberOf(master, "PV02"), "4.");
  // Separated from its family, AN05cm brings the set-up again: number, set-up, question.
  const std::string set_up = Text(master, "AN05m");
  // The bookmark's own length is used so the expected text does not depend on how long the set-up
  // is.
  const long set_up_length =
      master.Bookmarks().Item("AN05m").End() - master.Bookmarks().Item("AN05m").Start();
  const long cm = master.Bookmarks().Item("AN05cm").Start();
  // "5.\r" is three characters, so stepping back set_up_length + 3 from AN05cm's start covers
  // exactly the number paragraph and the repeated set-up.
  EXPECT_EQ(master.Range(cm - set_up_length - 3, cm).Text(), "5.\r" + set_up);
  // Two blank paragraphs after each question.
  const long end = master.Bookmarks().Item("FV01").End();
  // After FV01's end come two empty paragraphs; the "T" is the first letter of the set-up
  // sentence, since the AN05 family follows FV01.
  EXPECT_EQ(master.Range(end, end + 3).Text(), "\r\rT");
  // The number paragraph keeps with the question; the typing after it does not.
  const long one = master.Bookmarks().Item("FV01").Start() - 1;
  // A collapsed range at the "1." paragraph's mark reports that paragraph's format, which must
  // keep it on the same page as the question.
  EXPECT_EQ(master.Range(one, one).ParagraphFormat().KeepWithNext(), true);
  EXPECT_EQ(master.Range(one, one).ParagraphFormat().KeepTogether(), true);
  EXPECT_GT(LinkCount(master), 0);
  // Word measures in points: 72 is one inch and 36 half an inch, so the page set-up is applied to
  // the master.
  EXPECT_DOUBLE_EQ(master.PageSetup().TopMargin(), 72);
  EXPECT_DOUBLE_EQ(master.PageSetup().HeaderDistance(), 36);
  EXPECT_EQ(master.Styles().Item(word::builtin_style::kNormal).Font().Name(), "Arial");
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(FindAndCopyTest, ConsecutiveMembersShareOneSetUpAndALoneMemberIsNumberedFirst) {
  // The family members are given out of order and adjacent; CB05cm has no other member of its
  // family in the list.
  Make({.codes = {"AN05bm", "AN05am", "AN05cm", "FV02", "CB05cm"}});
  word::Document master = Open("exam1.doc");
  const std::string text = master.Content().Text();
  // The first and last find agree only if the sentence appears once, so the three AN05 members
  // share one set-up and CB05's set-up carries no sentence.
  EXPECT_EQ(text.find(kSetUpSentence), text.rfind(kSetUpSentence));
  EXPECT_EQ(NumberOf(master, "AN05bm"), "1.");
  // AN05am, typed second, is numbered 2 after AN05bm, so members keep their list order and are not
  // sorted.
  EXPECT_EQ(NumberOf(master, "AN05cm"), "3.");
  // A family of one: its number, then the set-up, then the question.
  const long set_up = master.Bookmarks().Item("CB05m").Start();
  // A family of one gets its number before the set-up rather than before the question.
  EXPECT_EQ(ParagraphBefore(master, set_up), "5.");
  // The set-up ends exactly where its lone question begins, with nothing between them.
  EXPECT_EQ(master.Bookmarks().Item("CB05m").End(), master.Bookmarks().Item("CB05cm").Start());
}

TEST_F(FindAndCopyTest, UnlinksTheMasterOnlyWhenNoVersionsAreMadeAndLinksAreNotKept) {
  // A hyperlink field placed just inside FV01's end is copied with the question, to show that
  // unlinking keeps hyperlinks while removing other links.
  EditBankDocument(kTimeValue, [](word::Document& doc) {
    const long at = doc.Bookmarks().Item("FV01").End() - 1;
    doc.Fields().Add(doc.Range(at, at), word::field_type::kHyperlink, "\"https://example.org\"");
  });
  struct Case {
    int versions;
    bool save_links;
    bool linked;
  };
  // Links survive when they are to be saved or when versions will be made; only zero versions
  // without saving links unlinks the master.
  for (const Case& c : {Case{0, false, false}, Case{0, true, true}, Case{2, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.versions << " " << c.save_links);
    auto request = Request({.codes = {"FV01", "PV03"}, .save_links = c.save_links, .web_ct = true});
    // The version count is set before FindAndCopy since the unlinking choice depends on it.
    request->NumberOfVersions(c.versions);
    // Calling FindAndCopy directly runs only this step, so the masters are inspected as it left
    // them.
    request->FindAndCopy(*request, program.oTestBank);
    word::Document master = Open("exam1.doc");
    EXPECT_EQ(LinkCount(master) > 0, c.linked);
    EXPECT_EQ(HyperlinkCount(master), 1);
    master.Close();
    // The question-set master is written before the unlinking.
    word::Document web_ct = Open("exam1_webCT.doc");
    // The question-set master keeps its links in every case, since it is written before the master
    // is unlinked.
    EXPECT_GT(LinkCount(web_ct), 0);
    EXPECT_EQ(web_ct.Bookmarks().Count(), 2);
    web_ct.Close();
    // The step records the question-set master's name in the shared context.
    EXPECT_EQ(context->sWebCTDocName, "exam1_webCT.doc");
  }
}

TEST_F(FindAndCopyTest, PickedCodesPassOverAMissingPartAndStopAtAMissingQuestion) {
  // ZZ01 names no part, so it is passed over silently, yet its place in the count remains: FV02 is
  // numbered 3 and no "2." appears.
  Make({.codes = {"FV01", "ZZ01", "FV02"}});
  word::Document master = Open("exam1.doc");
  EXPECT_EQ(NumberOf(master, "FV01"), "1.");
  EXPECT_EQ(NumberOf(master, "FV02"), "3.");
  EXPECT_EQ(master.Content().Text().find("2."), std::string::npos);
  master.Close();
  EXPECT_TRUE(host.Boxes().empty());

  // FV77 names a known part but a question it lacks, which stops the step after one OK box instead
  // of passing over it.
  host.ExpectMsgBox(ui::vbOK, "FV77");
  auto failed = Request({.codes = {"FV01", "FV77", "PV01"}});
  failed->FindAndCopy(*failed, program.oTestBank);
  // The return code names the first code that could not be found.
  EXPECT_EQ(failed->ReturnCode(), "Wrong:FV77");
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].title, "Testbank error, sorry...");
  EXPECT_EQ(host.Boxes()[0].prompt,
            "Unfortunately one of the requested questions on the list, FV77, is not in the test "
            "bank.  Sorry. Remove this question from the question list and continue.");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly);
  // Nothing the step opened stays open, so the same name can be made again at once.
  EXPECT_EQ(Word().Documents().Count(), 0);
  // A second make to the default name exam1.doc succeeds, so the failed step left nothing holding
  // that file.
  auto again = Make({.codes = {"PV01"}});
  EXPECT_EQ(again->ReturnCode(), "");
}

TEST_F(FindAndCopyTest, TypedCodesAskWhatToDoWithAWrongCode) {
  struct Case {
    const char* name;
    std::vector<std::string> codes;
    ui::MsgBoxResult answer;
    std::string reply;
    std::string return_code;
    // Expected number for each code kept in the master, in list order.
    std::vector<std::pair<std::string, std::string>> numbers;  // code, number
    long list_count;
  };
  const Case cases[] = {
      {"replacement",
       {"FV01", "ZZ09", "FV02"},
       ui::vbYes,
       "PV01",
       "",
       {{"FV01", "1."}, {"PV01", "2."}, {"FV02", "3."}},
       3},
      {"drop", {"FV01", "ZZ09", "FV02"}, ui::vbNo, "", "", {{"FV01", "1."}, {"FV02", "2."}}, 2},
      {"drop the last", {"FV01", "ZZ09"}, ui::vbNo, "", "", {{"FV01", "1."}}, 1},
      {"cancel", {"FV01", "ZZ09", "FV02"}, ui::vbCancel, "", "Wrong:ZZ09", {}, 3},
      {"missing question dropped",
       {"FV01", "FV77", "BD01"},
       ui::vbNo,
       "",
       "",
       {{"FV01", "1."}, {"BD01", "2."}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's wrong code is second in its list; a Yes answer also queues the replacement typed
    // into the input box.
    host.ExpectMsgBox(c.answer, c.codes[1]);
    if (c.answer == ui::vbYes) host.ExpectInputBox(c.reply, "Enter a valid question code.");
    // Boxes accumulate over the cases, so the count before the call indexes the first box this
    // case shows.
    const std::size_t boxes = host.Boxes().size();
    auto request = Request({.codes = c.codes, .prompt = true});
    request->FindAndCopy(*request, program.oTestBank);
    EXPECT_EQ(request->ReturnCode(), c.return_code);
    // A replacement takes the wrong code's place and a drop removes it, while Cancel leaves the
    // list as it was, three codes.
    EXPECT_EQ(request->QCodeList().Count(), c.list_count);
    const ui::testing::BoxRecord& box = host.Boxes()[boxes];
    EXPECT_EQ(box.title, "This code is wrong!");
    EXPECT_EQ(box.buttons, ui::vbYesNoCancel);
    // Every document the step opened is closed again, after a Cancel and after a drop.
    EXPECT_EQ(Word().Documents().Count(), 0);
    if (c.answer == ui::vbYes) {
      EXPECT_EQ(host.Boxes()[boxes + 1].title, "Try again...");
    }
    // Only successful cases leave a master to check; Cancel returns "Wrong:ZZ09".
    if (c.return_code.empty()) {
      word::Document master = Open("exam1.doc");
      for (const auto& [code, number] : c.numbers) EXPECT_EQ(NumberOf(master, code), number);
      // None of these codes belongs to a set-up family, so bookmarks match the questions exactly.
      EXPECT_EQ(master.Bookmarks().Count(), static_cast<long>(c.numbers.size()));
      master.Close();
    }
  }
  // This box is the first case's, naming the wrong code and the settings file whose part codes it
  // was checked against.
  EXPECT_EQ(host.Boxes()[0].prompt,
            "The alphabetic code in question  ZZ09  does not\r\n  correspond to any part code in "
            "DemoFinance.ini\r\n\r\nChoose one of the following:\r\n  YES to enter a replacement "
            "code for this question.\r\n  NO to drop this erroneous code and continue making the "
            "new document\r\n  CANCEL to halt creation of this document.");
}

// Cancel at the replacement code (an empty reply) halts the make as Cancel at the prompt does.
TEST_F(FindAndCopyTest, CancelAtTheReplacementCodeHaltsTheMake) {
  host.ExpectMsgBox(ui::vbYes, "FV77");
  // An empty reply to the replacement prompt counts as Cancel.
  host.ExpectInputBox("");
  auto request = Request({.codes = {"FV77"}, .prompt = true});
  request->FindAndCopy(*request, program.oTestBank);
  EXPECT_EQ(request->ReturnCode(), "Wrong:FV77");
  EXPECT_EQ(Word().Documents().Count(), 0);
}

TEST_F(FindAndCopyTest, AMemberTypedWithoutItsFinalMIsPlacedWithItsSetUp) {
  // With prompting on, the code without its final "m" is matched to AN05am and placed as a family
  // of one, number before set-up.
  auto request = Make({.codes = {"AN05a"}, .prompt = true});
  word::Document master = Open("exam1.doc");
  EXPECT_TRUE(master.Bookmarks().Exists("AN05am"));
  EXPECT_EQ(ParagraphBefore(master, master.Bookmarks().Item("AN05m").Start()), "1.");
  // The list keeps the code as typed even though the master's bookmark is AN05am.
  EXPECT_EQ(request->QCodeList().Item(1).CodeName(), "AN05a");
}

TEST_F(FindAndCopyTest, EmptyOrFullyDroppedListsGiveAnEmptyMasterWithItsSetUp) {
  // An empty list and a list whose only code is dropped are expected to give the same master.
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop);
    if (drop) host.ExpectMsgBox(ui::vbNo, "ZZ01");
    auto request =
        Make({.codes = drop ? std::vector<std::string>{"ZZ01"} : std::vector<std::string>{},
              .prompt = drop});
    EXPECT_EQ(request->ReturnCode(), "");
    EXPECT_EQ(request->QCodeList().Count(), 0);
    word::Document master = Open("exam1.doc");
    // The master holds a single empty paragraph, yet its page set-up is still applied.
    EXPECT_EQ(master.Content().Text(), "\r");
    EXPECT_DOUBLE_EQ(master.PageSetup().LeftMargin(), 72);
    master.Close();
  }
}

TEST_F(FindAndCopyTest, AFolderThatCannotTakeTheMasterIsNamed) {
  const std::string master = DocPath("exam1.doc");
  // A read-only master already in the folder makes the save fail.
  std::ofstream(master) << "kept";
  fs::permissions(master, fs::perms::owner_read);
  auto request = Request({.codes = {"FV01"}});
  host.ExpectMsgBox(ui::vbOK, "which is full.\r\n\r\n   " + program.sUserDocDir +
                                  "/\r\n\r\nSave to another location.");
  request->FindAndCopy(*request, program.oTestBank);
  EXPECT_EQ(host.Boxes().back().title, "No administrative privilege");
  // Only the prefix is checked, since the code after it is not fixed by this failure.
  EXPECT_EQ(request->ReturnCode().substr(0, 6), "Wrong:");
  fs::permissions(master, fs::perms::owner_all);
  // The existing file's content survives the failed save.
  EXPECT_EQ(TempDir::ReadFile(master), "kept");
}

// A question or set-up whose bookmark holds nothing (as another program's save may leave it)
// stops the run with a box naming the question and its testbank document.
TEST_F(FindAndCopyTest, AnEmptyQuestionBookmarkIsNamedWithItsDocument) {
  struct Case {
    std::string file, bookmark;
    std::vector<std::string> codes;
  };
  for (const Case& c : {Case{kTimeValue, "FV02", {"FV01", "FV02"}},
                        Case{"DFIN_AnnuitiesBonds.doc", "AN05m", {"AN05am"}}}) {
    EditBankDocument(c.file, [&](word::Document& doc) {
      const long start = doc.Bookmarks().Item(c.bookmark).Start();
      // Adding the bookmark again with a collapsed range at its start replaces it with one that
      // holds no text.
      doc.Bookmarks().Add(c.bookmark, doc.Range(start, start));
    });
    // Naming each request after the bookmark keeps the two cases from writing the same master.
    auto request = Request({.name = c.bookmark + ".doc", .codes = c.codes});
    host.ExpectMsgBox(ui::vbOK, "The question " + c.bookmark + " in the testbank document " +
                                    c.file + " holds no text");
    request->FindAndCopy(*request, program.oTestBank);
    // The return code names the last requested code: for the AN05m case the empty set-up is
    // reported under the question it belongs to.
    EXPECT_EQ(request->ReturnCode(), "Wrong:" + c.codes.back()) << c.bookmark;
    EXPECT_EQ(Word().Documents().Count(), 0) << c.bookmark;
  }
}

// Testbank documents saved by LibreOffice, one as .docx and one as Word 97 .doc, give the master
// the same questions and set-ups as before.
TEST_F(FindAndCopyTest, TestbankDocumentsSavedByLibreOfficeGiveTheSameQuestions) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::vector<std::string> codes = {"FV01", "FV02", "AN05am", "AN05bm", "PV02"};
  // The master made from the original testbank files is the reference the LibreOffice copies are
  // compared with.
  Make({.name = "before.doc", .codes = codes});
  const std::pair<std::string, std::string> saves[] = {
      {kTimeValue, "docx:MS Word 2007 XML"}, {"DFIN_AnnuitiesBonds.doc", "doc:MS Word 97"}};
  for (const auto& [file, filter] : saves) {
    const std::string out = temp.File("lo-" + file);
    // Run in the testbank folder so the input name is bare; each conversion writes into its own
    // output folder.
    const std::string cmd = "cd '" + fs::path(BankFile(file)).parent_path().string() + "' && " +
                            corvane::testing::Soffice(temp.File("profile")) + " --convert-to '" +
                            filter + "' --outdir '" + out + "' '" + file + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << file;
    // The output folder holds only the converted file, so its first entry is that file.
    const fs::path saved = *fs::directory_iterator(out);
    // The converted file takes the original name, so the testbank lookup reads it in place of the
    // original.
    fs::copy_file(saved, BankFile(file), fs::copy_options::overwrite_existing);
  }
  auto request = Make({.name = "after.doc", .codes = codes});
  EXPECT_EQ(request->ReturnCode(), "");
  word::Document before = Open("before.doc");
  word::Document after = Open("after.doc");
  // The set-up AN05m is compared as well as the questions.
  for (const std::string code : {"FV01", "FV02", "AN05m", "AN05am", "AN05bm", "PV02"}) {
    ASSERT_TRUE(after.Bookmarks().Exists(code)) << code;
    EXPECT_EQ(Text(after, code), Text(before, code)) << code;
    EXPECT_NE(Text(after, code), "") << code;
  }
}

TEST_F(FindAndCopyTest, ProgressRunsFromFiveToNinety) {
  // ZZ01 names no part and is passed over, but the run still reports its progress.
  Make({.codes = {"FV01", "ZZ01", "FV02", "BD01"}});
  std::vector<double> values;
  for (const auto& [caption, value] : host.progress) {
    EXPECT_EQ(caption, "Finding source questions for exam1.doc......");
    values.push_back(value);
  }
  // The exact sequence of progress values is fixed, including the 5 at the start and the 90 at the
  // end.
  EXPECT_EQ(values, (std::vector<double>{5, 10, 20, 37.5, 72.5, 90}));
}

TEST_F(FindAndCopyTest, ADocumentOfTheSameNameElsewhereIsNotTakenForTheTestbankDocument) {
  // The copy is opened from the testbank, stripped of FV01 and saved in the documents folder under
  // another name, and is still open when the make runs.
  word::Document copy = Word().Documents().Open(BankFile(kTimeValue));
  copy.Bookmarks().Item("FV01").Delete();
  copy.SaveAs(DocPath(std::string("old_") + kTimeValue));
  auto request = Make({.codes = {"FV01"}});
  EXPECT_EQ(request->ReturnCode(), "");
  word::Document master = Open("exam1.doc");
  // FV01 is found, so the make read the testbank file and not the open copy.
  EXPECT_TRUE(master.Bookmarks().Exists("FV01"));
  master.Close();
  // The teacher's own document is left as it was.
  ASSERT_EQ(Word().Documents().Count(), 1);
  EXPECT_EQ(Word().Documents().Item(1L).Name(), std::string("old_") + kTimeValue);
}

TEST_F(FindAndCopyTest, APlainQuestionOfTheStemDoesNotStandForTheSetUp) {
  EditBankDocument("DFIN_AnnuitiesBonds.doc", [](word::Document& doc) {
    // A plain question AN05 is added on AN04's text, a stem whose name is AN05m without the "m".
    doc.Bookmarks().Add("AN05", doc.Bookmarks().Item("AN04").Range());
  });
  Make({.codes = {"AN05", "AN05am"}});
  word::Document master = Open("exam1.doc");
  EXPECT_TRUE(master.Bookmarks().Exists("AN05m"));
  // AN05am is placed as a family of one with number 2 before its set-up, so AN05 was not taken as
  // the set-up or as a family member.
  EXPECT_EQ(ParagraphBefore(master, master.Bookmarks().Item("AN05m").Start()), "2.");
}

}  // namespace
}  // namespace generator::testing
