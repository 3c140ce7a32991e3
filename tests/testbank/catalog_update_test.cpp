// The catalog update on small testbank titles written in the test: catalogs, point files,
// progress, the format warning and the print offer.
#include "testbank/catalog_update.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "office/word/model/styles.h"
#include "office/word/object_model/word.h"
#include "platform/paths.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace testbank {
namespace {

namespace word = office::word;
using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using Texts = std::vector<std::string>;

// A paragraph of a testbank document: its text and heading level (0 for body text).
struct Para {
  std::string text;
  int level = 0;
};

// Records every progress call and prompt of a run in call order for the tests to check. Format
// warnings and replace questions take their answers from the queues, front first, which a test
// fills before Run. A question with its queue empty fails the test, then is answered Yes for a
// warning and No for a replace. Print offers are always declined.
class RecordingPrompts : public CatalogPrompts {
 public:
  void Progress(const std::string& caption, float percent) override {
    progress.push_back({caption, percent});
  }
  bool FormatWarning(const std::string& prompt) override {
    warnings.push_back(prompt);
    EXPECT_FALSE(warning_answers.empty()) << "unexpected format warning";
    if (warning_answers.empty()) return true;
    const bool yes = warning_answers.front();
    warning_answers.pop_front();
    return yes;
  }
  bool OfferPrint(const std::string& prompt) override {
    offers.push_back(prompt);
    return false;
  }
  void RefuseCatalog(const std::string& prompt) override { refusals.push_back(prompt); }
  bool ReplaceNonCatalog(const std::string& prompt) override {
    replace_questions.push_back(prompt);
    EXPECT_FALSE(replace_answers.empty()) << "unexpected question: " << prompt;
    if (replace_answers.empty()) return false;
    const bool yes = replace_answers.front();
    replace_answers.pop_front();
    return yes;
  }

  // Each caption with its percent; a run over three documents gives 0, 100/3 and 200/3.
  std::vector<std::pair<std::string, float>> progress;
  Texts warnings;
  std::deque<bool> warning_answers;
  Texts offers;
  Texts refusals;
  Texts replace_questions;
  std::deque<bool> replace_answers;
};

// Each test gets a fresh folder as the testbank folder, title code AB and the catalogs
// ABCatalog.doc and ABTQcatalog.doc. bank_ lists the documents in the order AddDocument writes
// them. word_ is the application the update runs in, so its open-document count after a run shows
// whether the update closed all it opened.
class CatalogUpdateTest : public ::testing::Test {
 protected:
  CatalogUpdateTest() {
    names_.sTestBankDir = dir_.Path();
    names_.sTitleCode = "AB";
    names_.sCatalogFile = "ABCatalog.doc";
    names_.sTQCatalogFile = "ABTQcatalog.doc";
  }

  // Writes a testbank document with the paragraphs, a bookmark over each question heading when
  // bookmarked, and lists it in the title.
  void AddDocument(const std::string& file, const std::vector<Para>& paragraphs,
                   bool bookmarked = true) {
    // Each document is written through its own Application, apart from word_, so that word_'s
    // document count measures only the update.
    word::Application app;
    word::Document doc = app.Documents().Add();
    std::string body;
    // Paragraphs are joined by \r, the paragraph mark, with none before the first: {"A", "BC"}
    // gives "A\rBC".
    for (const Para& p : paragraphs) body += (body.empty() ? "" : "\r") + p.text;
    doc.Range(0, 0).InsertAfter(body);
    long start = 0;
    for (const Para& p : paragraphs) {
      // Each paragraph spans its text plus one mark, and the next begins where it ends: "Demo -
      // user questions" (21 bytes) at 0 ends at 22.
      const long end = start + static_cast<long>(p.text.size()) + 1;
      if (p.level > 0) {
        // Levels count down from kHeading1's value: level 1 takes kHeading1, level 2 takes
        // kHeading1 - 1.
        doc.Range(start, end)
            .ParagraphFormat()
            .Style(doc.Styles().Item(word::builtin_style::kHeading1 - (p.level - 1)).Id());
      }
      if (bookmarked && p.level == 2) {
        // The bookmark is named by the heading's first word and covers the text without its mark:
        // "TQ01 Mine" gives bookmark TQ01 over its 9 bytes.
        doc.Bookmarks().Add(p.text.substr(0, p.text.find(' ')), doc.Range(start, end - 1));
      }
      start = end;
    }
    doc.SaveAs(dir_.File(file));
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
    // The document is listed only after it is saved; the listing order is the order of the
    // progress captions.
    bank_.Add(file, "");
  }

  // User.doc holds the user questions under Part TQ; Bonds.doc and Stocks.doc hold regular parts,
  // and Stocks.doc ends in the mixed-case "End of Document".
  void AddThreeDocuments() {
    AddDocument("User.doc", {{"Demo - user questions", 1},
                             {"Part TQ Teacher", 1},
                             {"TQ01 Mine", 2},
                             {"The question.", 0},
                             {"END OF DOCUMENT", 1}});
    AddDocument("Bonds.doc", {{"Demo - bonds", 1},
                              {"Part AB Bonds", 1},
                              {"AB01 Price", 2},
                              {"The price?", 0},
                              {"AB02 Yield", 2},
                              {"END OF DOCUMENT", 1}});
    AddDocument(
        "Stocks.doc",
        {{"Demo - stocks", 1}, {"Part AC Stocks", 1}, {"AC01 Value", 2}, {"End of Document", 1}});
  }

  // Goes through UpdateCatalog and returns its result; prompts_ keeps what was asked.
  bool Run(CatalogScope scope) { return UpdateCatalog(word_, bank_, names_, scope, prompts_); }

  // The paragraphs of a document of the folder, and whether any of its text is hidden.
  Texts Paragraphs(const std::string& file, bool* hidden = nullptr) {
    word::Application app;
    word::Document doc = app.Documents().Open(dir_.File(file));
    Texts out;
    word::Paragraphs paragraphs = doc.Paragraphs();
    for (long i = 1; i <= paragraphs.Count(); ++i) {
      std::string text = paragraphs.Item(i).Range().Text();
      // Takes off each paragraph's final character, its mark.
      text.pop_back();
      out.push_back(text);
    }
    // Compared with != false rather than read as a bool, so any value other than false counts as
    // hidden.
    if (hidden) *hidden = doc.Content().Font().Hidden() != false;
    return out;
  }
  std::string Bytes(const std::string& file) const { return TempDir::ReadFile(dir_.File(file)); }

  // Declared first, so it is destroyed last, after the documents and application that use its
  // files.
  TempDir dir_;
  CatalogNames names_;
  TestBankCollection bank_;
  word::Application word_;
  RecordingPrompts prompts_;
};

// A full run sends the user questions to ABTQcatalog.doc and the regular ones to ABCatalog.doc.
// Each catalog ends in an empty paragraph and CATALOG COMPLETE, and its page is letter size in
// points, 612 by 792, with one-inch margins.
TEST_F(CatalogUpdateTest, AllFilesMakesBothCatalogsAndThePointFiles) {
  AddThreeDocuments();
  Run(CatalogScope::kAllFiles);

  bool hidden = true;
  EXPECT_EQ(Paragraphs("ABTQcatalog.doc", &hidden),
            (Texts{"Demo - user questions", "Part TQ Teacher", "TQ01 Mine", "END OF DOCUMENT", "",
                   "CATALOG COMPLETE"}));
  EXPECT_FALSE(hidden);
  EXPECT_EQ(Paragraphs("ABCatalog.doc", &hidden),
            (Texts{"Demo - bonds", "Part AB Bonds", "AB01 Price", "AB02 Yield", "END OF DOCUMENT",
                   "Demo - stocks", "Part AC Stocks", "AC01 Value", "End of Document", "",
                   "CATALOG COMPLETE"}));
  EXPECT_FALSE(hidden);
  {
    word::Application app;
    word::PageSetup page = app.Documents().Open(dir_.File("ABCatalog.doc")).PageSetup();
    EXPECT_EQ(page.TopMargin(), 72);
    EXPECT_EQ(page.LeftMargin(), 72);
    EXPECT_EQ(page.FooterDistance(), 36);
    EXPECT_EQ(page.PageWidth(), 612);
    EXPECT_EQ(page.PageHeight(), 792);
  }

  // The first heading of each document goes to the catalog only.
  const PFile points(dir_.Path(), "AB");
  // Only Part TQ Teacher counts; "Demo - user questions" is the document's first heading.
  ASSERT_EQ(points.nUParts(), 1);
  // A heading reaches the point files as its paragraph's text, the paragraph mark included.
  EXPECT_EQ(points.gUPart(2), "Part TQ Teacher\r--2");
  ASSERT_EQ(points.nParts(), 2);
  EXPECT_EQ(points.gPart(2), "Part AB Bonds\r--2");
  // Part AC's range starts at question 3, since AB01 and AB02 took 1 and 2.
  EXPECT_EQ(points.qRange(3)[1], "3");
  EXPECT_EQ(points.nQues(), 3);
  // Record 4 is the third question, AC01, since record 1 holds the count; only its first 11 bytes
  // are compared.
  EXPECT_EQ(points.gQues(4).substr(0, 11), "AC01 Value\r");

  EXPECT_EQ(prompts_.offers, Texts{CatalogPrintOfferText()});
  // One progress call before each document, at 100 * i / 3 percent for the i-th, counting from 0.
  ASSERT_EQ(prompts_.progress.size(), 3u);
  EXPECT_EQ(prompts_.progress[0].first, "Cataloging User.doc ...");
  EXPECT_FLOAT_EQ(prompts_.progress[0].second, 0);
  EXPECT_FLOAT_EQ(prompts_.progress[1].second, 100.0f / 3);
  EXPECT_FLOAT_EQ(prompts_.progress[2].second, 200.0f / 3);
  // Every document the update opened is closed again.
  EXPECT_EQ(word_.Documents().Count(), 0);
}

// The user questions alone: only their catalog and point files, also when the document holds a
// heading without the user code; the regular files and the main catalog stay byte for byte.
TEST_F(CatalogUpdateTest, OnlyUserQuestionsLeavesEverythingElseAlone) {
  AddThreeDocuments();
  Run(CatalogScope::kAllFiles);
  const std::string catalog = Bytes("ABCatalog.doc");
  const std::string parts = Bytes("ABPPoint.txt");
  const std::string questions = Bytes("ABQPoint.txt");
  // A fresh bank, so the second run lists only the rewritten documents.
  bank_ = TestBankCollection{};
  AddDocument("User.doc", {{"Demo - user questions", 1},
                           {"Part TQ Teacher", 1},
                           {"TQ01 Mine", 2},
                           {"TQ02 Yours", 2},
                           {"A heading without the code", 2},
                           {"END OF DOCUMENT", 1}});
  // Bonds.doc now holds a different part, which the user-questions run must leave out of the
  // regular files.
  AddDocument("Bonds.doc", {{"Demo", 1}, {"Part AZ Gone", 1}, {"END OF DOCUMENT", 1}});
  prompts_ = RecordingPrompts{};
  Run(CatalogScope::kUserQuestions);

  EXPECT_EQ(Bytes("ABCatalog.doc"), catalog);
  EXPECT_EQ(Bytes("ABPPoint.txt"), parts);
  EXPECT_EQ(Bytes("ABQPoint.txt"), questions);
  // TQ01 and TQ02 count; the heading without TQ does not, though the catalog keeps it among its 8
  // paragraphs: 6 headings, an empty one and CATALOG COMPLETE.
  EXPECT_EQ(PFile(dir_.Path(), "AB").nTQues(), 2);
  EXPECT_EQ(Paragraphs("ABTQcatalog.doc").size(), 8u);
  EXPECT_TRUE(prompts_.offers.empty());
  // Only User.doc is walked.
  EXPECT_EQ(prompts_.progress.size(), 1u);
}

// Without bookmarks a document counts as having one: the warning follows the 52nd heading after
// the first, and again after each further one until the answer is Yes.
TEST_F(CatalogUpdateTest, FormatWarningAfterTheFiftySecondHeadingOfADocumentWithoutBookmarks) {
  std::vector<Para> paragraphs = {{"Demo - user questions", 1}};
  // Sixty user headings, TQ1 to TQ60, with no bookmarks.
  for (int i = 1; i <= 60; ++i) paragraphs.push_back({"TQ" + std::to_string(i) + " Q", 2});
  AddDocument("User.doc", paragraphs, false);
  AddDocument("Bonds.doc",
              {{"Demo", 1}, {"Part AB Bonds", 1}, {"AB01 x", 2}, {"END OF DOCUMENT", 1}});
  prompts_.warning_answers = {false, true};
  Run(CatalogScope::kAllFiles);

  ASSERT_EQ(prompts_.warnings.size(), 2u);
  EXPECT_EQ(prompts_.warnings[0], FormatWarningText("User.doc", "ABTQcatalog.doc"));
  const PFile points(dir_.Path(), "AB");
  // The first warning, after TQ52, is answered No, so TQ53 is taken; the second, answered Yes,
  // ends the walk: 53 questions.
  EXPECT_EQ(points.nTQues(), 53);
  EXPECT_EQ(points.nParts(), 1);  // the next document is walked
  // The title heading and TQ1 to TQ53 make 54, then the empty paragraph and CATALOG COMPLETE.
  EXPECT_EQ(Paragraphs("ABTQcatalog.doc").size(), 54u + 2);
}

// Past the last heading the go-to stays put: the warning comes at once, the last heading is not
// repeated, and either answer ends the document's walk.
TEST_F(CatalogUpdateTest, ADocumentWithoutItsEndIsWarnedOnceWithoutRepeatingItsLastHeading) {
  for (bool answer : {false, true}) {
    bank_ = TestBankCollection{};
    AddDocument("User.doc", {{"Demo", 1}, {"Part TQ Teacher", 1}, {"TQ01 Mine", 2}, {"body", 0}});
    AddDocument("Bonds.doc", {{"Demo", 1}, {"Part AB Bonds", 1}, {"AB01 x", 2}});
    prompts_ = RecordingPrompts{};
    // Each of the two documents lacks its end, so each is warned once.
    prompts_.warning_answers = {answer, answer};
    Run(CatalogScope::kAllFiles);
    EXPECT_EQ(prompts_.warnings.size(), 2u);
    EXPECT_EQ(Paragraphs("ABTQcatalog.doc"),
              (Texts{"Demo", "Part TQ Teacher", "TQ01 Mine", "", "CATALOG COMPLETE"}));
    const PFile points(dir_.Path(), "AB");
    EXPECT_EQ(points.nTQues(), 1);
    EXPECT_EQ(points.nQues(), 1);
  }
}

TEST_F(CatalogUpdateTest, AMissingDocumentFailsWith5174AndLeavesThePointFiles) {
  AddThreeDocuments();
  Run(CatalogScope::kAllFiles);
  const std::string user_parts = Bytes("ABTPPoint.txt");
  const std::string parts = Bytes("ABPPoint.txt");
  std::filesystem::remove(dir_.File("Stocks.doc"));
  prompts_ = RecordingPrompts{};
  // Run through CatalogUpdate itself rather than UpdateCatalog, so that CurrentWordFileName can be
  // read after the failure.
  mkPFile writer(dir_.Path(), "AB");
  CatalogUpdate update(word_, bank_, names_, prompts_);
  EXPECT_EQ(ErrorNumberOf([&] { update.Run(CatalogScope::kAllFiles, writer); }),
            office::err::kDocumentNotFound);
  EXPECT_EQ(update.CurrentWordFileName(), "Stocks.doc");
  EXPECT_EQ(Bytes("ABTPPoint.txt"), user_parts);
  EXPECT_EQ(Bytes("ABPPoint.txt"), parts);
}

TEST_F(CatalogUpdateTest, ATitleOfOneDocumentGetsNoMainCatalogAndNoPrintOffer) {
  AddDocument("User.doc",
              {{"Demo", 1}, {"Part TQ Teacher", 1}, {"TQ01 Mine", 2}, {"END OF DOCUMENT", 1}});
  Run(CatalogScope::kAllFiles);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("ABTQcatalog.doc")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("ABCatalog.doc")));
  EXPECT_TRUE(prompts_.offers.empty());
  EXPECT_EQ(word_.Documents().Count(), 0);
}

TEST_F(CatalogUpdateTest, AMissingFolderRefusesTheRunBeforeAnyDocumentIsOpened) {
  AddThreeDocuments();
  // A folder that does not exist.
  names_.sTestBankDir = dir_.File("gone");
  EXPECT_EQ(ErrorNumberOf([&] { Run(CatalogScope::kAllFiles); }), office::err::kFolderNotWritable);
  EXPECT_EQ(word_.Documents().Count(), 0);
  EXPECT_TRUE(prompts_.progress.empty());
}

// A catalog never takes the place of a testbank document, nor lands outside the testbank folder:
// the name is refused with a message naming it, before any file is written or opened.
TEST_F(CatalogUpdateTest, CatalogNamesOfDocumentsOrOutsideTheFolderAreRefused) {
  struct Case {
    std::string main, user;
    CatalogScope scope;
    std::string refused;  // names the catalog, then why
  };
  // An exact document name, one differing only in case, the user catalog named as a document in a
  // user-questions run, a path that climbs out of the folder, and ".." itself. Only the start of
  // each refusal is compared.
  const Case cases[] = {
      {"Bonds.doc", "ABTQcatalog.doc", CatalogScope::kAllFiles,
       "The catalog Bonds.doc would replace the testbank document Bonds.doc."},
      {"STOCKS.DOC", "ABTQcatalog.doc", CatalogScope::kAllFiles,
       "The catalog STOCKS.DOC would replace the testbank document Stocks.doc."},
      {"ABCatalog.doc", "User.doc", CatalogScope::kUserQuestions,
       "The catalog User.doc would replace the testbank document User.doc."},
      {"sub/../../outside.doc", "ABTQcatalog.doc", CatalogScope::kAllFiles,
       "The catalog sub/../../outside.doc lies outside the testbank folder "},
      {"..", "ABTQcatalog.doc", CatalogScope::kAllFiles,
       "The catalog .. lies outside the testbank folder "},
  };
  AddThreeDocuments();
  // Names and bytes of every file before the runs; each case must leave them all as they are.
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    before.push_back({entry.path().filename().string(), Bytes(entry.path().filename().string())});
  }
  for (const Case& c : cases) {
    names_.sCatalogFile = c.main;
    names_.sTQCatalogFile = c.user;
    prompts_ = RecordingPrompts{};
    EXPECT_FALSE(Run(c.scope)) << c.main;
    ASSERT_EQ(prompts_.refusals.size(), 1u) << c.main;
    EXPECT_TRUE(prompts_.refusals[0].starts_with(c.refused)) << prompts_.refusals[0];
    EXPECT_TRUE(prompts_.progress.empty());
    EXPECT_EQ(word_.Documents().Count(), 0);
    std::vector<std::pair<std::string, std::string>> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      after.push_back({entry.path().filename().string(), Bytes(entry.path().filename().string())});
    }
    EXPECT_EQ(after, before) << c.main;
    // sub/../../outside.doc would land here, in the folder's parent.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("../outside.doc")));
  }
}

// A catalog replaces a catalog an earlier update wrote (finished, or left blank when the update
// stopped) without asking; any other file of its name only after a Yes.
TEST_F(CatalogUpdateTest, ACatalogReplacesOnlyACatalogWithoutAsking) {
  // ABTQcatalog.doc is an empty document, as a stopped update leaves it; ABCatalog.doc holds text
  // no update wrote.
  AddThreeDocuments();
  {
    word::Application app;
    word::Document blank = app.Documents().Add();
    blank.SaveAs(dir_.File("ABTQcatalog.doc"));
    word::Document notes = app.Documents().Add();
    notes.Range(0, 0).InsertAfter("The teacher's own notes");
    notes.SaveAs(dir_.File("ABCatalog.doc"));
  }
  const std::string notes = Bytes("ABCatalog.doc");
  prompts_.replace_answers = {false};
  // No keeps the notes and fails the run before any point file is made.
  EXPECT_FALSE(Run(CatalogScope::kAllFiles));
  ASSERT_EQ(prompts_.replace_questions.size(), 1u);
  EXPECT_TRUE(prompts_.replace_questions[0].starts_with(
      "The testbank folder holds a file ABCatalog.doc that no catalog update wrote."));
  EXPECT_EQ(Bytes("ABCatalog.doc"), notes);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("ABTPPoint.txt")));
  EXPECT_EQ(word_.Documents().Count(), 0);

  // Yes replaces the notes with a finished catalog.
  prompts_ = RecordingPrompts{};
  prompts_.replace_answers = {true};
  EXPECT_TRUE(Run(CatalogScope::kAllFiles));
  EXPECT_EQ(prompts_.replace_questions.size(), 1u);
  EXPECT_EQ(Paragraphs("ABCatalog.doc").back(), "CATALOG COMPLETE");

  // The catalog is now one an update wrote, so it is replaced without a question.
  prompts_ = RecordingPrompts{};
  EXPECT_TRUE(Run(CatalogScope::kAllFiles));
  EXPECT_TRUE(prompts_.replace_questions.empty());
}

}  // namespace
}  // namespace testbank
