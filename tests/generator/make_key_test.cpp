/*
 * Tests of MakeKey, which adds an answer key built from a version's hidden "{ANSWER: x}" markers,
 * and of SaveDocAsHtm, which writes the version's web copy. WriteMarked saves a marked document to
 * the documents folder and returns its text, Key runs MakeKey on a fresh request for that name,
 * and Block builds the exact key text expected for a list of answers. Tests reopen the saved file
 * and compare its whole text, the key's fonts and the boxes the host recorded. In question-set
 * mode the key goes into the open document instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "generator/document_log.h"
#include "office/word/rich_question_docx.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "request_fixture.h"
#include "support/temp_dir.h"

namespace generator::testing {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

class MakeKeyTest : public RequestTest {
 protected:
  // A document of the documents folder holding one question per answer, each with its hidden
  // marker "{ANSWER: x}"; returns its text before any key.
  std::string WriteMarked(const std::string& name, const std::vector<std::string>& answers,
                          const std::string& more = "") {
    word::Document doc = Word().Documents().Add();
    word::Selection sel = doc.ActiveWindow().Selection();
    // Each answer gives a visible "Question k" paragraph and then a hidden paragraph holding its
    // marker; hiding is switched on only for the marker's typing.
    for (std::size_t k = 0; k < answers.size(); ++k) {
      sel.TypeText("Question " + std::to_string(k + 1));
      sel.TypeParagraph();
      sel.Font().Hidden(true);
      sel.TypeText("{ANSWER: " + answers[k] + "}");
      sel.TypeParagraph();
      sel.Font().Hidden(false);
    }
    sel.TypeText(more);
    const std::string text = doc.Content().Text();
    doc.SaveAs(DocPath(name));
    doc.Close();
    // The content ends in the document's final paragraph mark; dropping it gives the text the key
    // is expected to follow, the mark then coming after the key.
    return text.substr(0, text.size() - 1);
  }
  void Key(const std::string& name) {
    // A request carrying only the name, so MakeKey works from the saved file alone.
    auto request = Request({.name = name});
    request->MakeKey(*request);
  }
  // The block a key of these lines gives, each line ending in a paragraph mark.
  static std::string Block(const std::string& title, const std::vector<std::string>& answers,
                           const std::string& counts, const std::string& run) {
    // For title "exam1" and answers {"C", "A"} this gives "ANSWER KEY FOR \"exam1\"\r\r1.  C\r2.
    // A\r", followed by an empty paragraph, the counts line and the run line.
    std::string block = "ANSWER KEY FOR \"" + title + "\"\r\r";
    for (std::size_t k = 0; k < answers.size(); ++k) {
      block += std::to_string(k + 1) + ".  " + answers[k] + "\r";
    }
    return block + "\r" + counts + "\r" + run + "\r";
  }
};

TEST_F(MakeKeyTest, TheKeyBlockListsCountsAndFindsTheLongestRun) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    const char* counts;
    const char* run;
  };
  // One hundred markers is the most a key accepts; the next test uses 101.
  std::vector<std::string> hundred(100, "D");
  // With no run longer than one, the letter after "@" is left empty; between equal runs the
  // earlier is named, and answers other than a single A to E are counted nowhere.
  const Case cases[] = {
      {"no markers",
       {},
       "0 answers@A   0@B   0@C   0@D   0@E   ",
       "1 answers in a row @ is the longest run"},
      {"all different",
       {"A", "B", "C", "D", "E"},
       "1 answers@A   1@B   1@C   1@D   1@E   ",
       "1 answers in a row @ is the longest run"},
      {"run at the end",
       {"A", "B", "C", "C", "C"},
       "1 answers@A   1@B   3@C   0@D   0@E   ",
       "3 answers in a row @C is the longest run"},
      {"earlier of two equal runs",
       {"B", "B", "A", "A"},
       "2 answers@A   2@B   0@C   0@D   0@E   ",
       "2 answers in a row @B is the longest run"},
      {"no letter of A to E",
       {"a", "AB"},
       "0 answers@A   0@B   0@C   0@D   0@E   ",
       "1 answers in a row @ is the longest run"},
      {"exactly one hundred", hundred, "0 answers@A   0@B   0@C   100@D   0@E   ",
       "100 answers in a row @D is the longest run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is written again for each case, so no case sees an earlier case's key.
    const std::string body = WriteMarked("exam1_Ver2.doc", c.answers);
    Key("exam1_Ver2.doc");
    word::Document doc = Open("exam1_Ver2.doc");
    // The title is the file name without its extension.
    const std::string key = Block("exam1_Ver2", c.answers, c.counts, c.run);
    // The key follows the body after a page break, and the document's own last paragraph mark
    // comes after the key.
    EXPECT_EQ(doc.Content().Text(), body + "\f" + key + "\r");
    const long start = static_cast<long>(body.size());
    // Starting at the body's end, the range covers the page break plus the key, all of which must
    // be hidden.
    word::Range block = doc.Range(start, start + 1 + static_cast<long>(key.size()));
    EXPECT_EQ(block.Font().Hidden(), true);
    // start + 1 is the first letter of the title line, bold 14-point Arial.
    EXPECT_EQ(doc.Range(start + 1, start + 2).Font().Bold(), true);
    EXPECT_EQ(doc.Range(start + 1, start + 2).Font().Size(), 14);
    EXPECT_EQ(doc.Range(start + 1, start + 2).Font().Name(), "Arial");
    // The counts line is found by its text within the key and offset past the page break.
    const long counts = start + 1 + static_cast<long>(key.find(c.counts));
    EXPECT_EQ(doc.Range(counts, counts + 1).Font().Size(), 10);
    EXPECT_EQ(doc.Range(counts, counts + 1).Font().Bold(), false);
    doc.Close();
  }
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(MakeKeyTest, MoreThanOneHundredMarkersLeaveTheDocumentAsItWasAndSaySo) {
  // 101 markers exceed the limit.
  WriteMarked("exam1_Ver2.doc", std::vector<std::string>(101, "A"));
  // The file's bytes are taken before the key so the refusal can be shown to leave it unchanged.
  const std::string before = TempDir::ReadFile(DocPath("exam1_Ver2.doc"));
  host.ExpectMsgBox(ui::vbOK, "more than 100");
  Key("exam1_Ver2.doc");
  EXPECT_EQ(TempDir::ReadFile(DocPath("exam1_Ver2.doc")), before);
  EXPECT_EQ(Word().Documents().Count(), 0);
  // The refusal also leaves the clipboard empty.
  EXPECT_TRUE(Word().Clipboard().Empty());
}

TEST_F(MakeKeyTest, AnEmptyAnswerIsListedAfterAMessage) {
  // The answer letter of TQ02 is itself a linked cell, here showing nothing.
  SetDemoFormula("TQ02", "key", "=\"\"");
  Make({.codes = {"FV01", "TQ02"}, .versions = 1, .save_links = true});
  host.ExpectMsgBox(ui::vbOK);
  Key("exam1.doc");
  ASSERT_EQ(host.Boxes().size(), 1u);
  // "#2" is TQ02's place in the list.
  EXPECT_EQ(host.Boxes()[0].prompt, "Answer is empty for #2");
  EXPECT_EQ(host.Boxes()[0].title, "Corvane");
  EXPECT_EQ(host.Boxes()[0].buttons, ui::vbOKOnly);
  word::Document doc = Open("exam1.doc");
  // The empty answer is still listed, with nothing after its number.
  EXPECT_NE(doc.Content().Text().find("\r2.  \r"), std::string::npos);
}

TEST_F(MakeKeyTest, AKeyWrittenAgainReplacesTheEarlierOneOnly) {
  // The trailing text begins with the key's own heading words but is part of the question text,
  // not a key.
  const std::string body =
      WriteMarked("exam1.doc", {"C", "A"}, "ANSWER KEY FOR the quiz is on the board.");
  Key("exam1.doc");
  // The second key finds the first by its place and replaces it, leaving the trailing sentence in
  // the body.
  Key("exam1.doc");
  word::Document doc = Open("exam1.doc");
  const std::string text = doc.Content().Text();
  const std::string key = Block("exam1", {"C", "A"}, "1 answers@A   0@B   1@C   0@D   0@E   ",
                                "1 answers in a row @ is the longest run");
  // The question's own words stay; the page break of the first key stays, the key itself
  // became one empty paragraph before the new one.
  EXPECT_EQ(text, body + "\f\r" + key + "\r");
}

TEST_F(MakeKeyTest, InQuestionSetModeTheKeyGoesIntoTheOpenDocumentWhateverItsFindSettings) {
  const std::string body = WriteMarked("Q_5.doc", {"E", "E"});
  word::Document doc = Open("Q_5.doc");
  // The question-set maker leaves the window's search wrapping around.
  doc.ActiveWindow().Selection().Find().Wrap(word::FindWrap::kContinue);
  // Question-set mode is program state, so it is switched back at once for the tests that follow.
  program.bWebCTMode = true;
  Key("Q_5.doc");
  program.bWebCTMode = false;
  // The key went into the already open document; no other document was opened or left open.
  ASSERT_EQ(Word().Documents().Count(), 1);
  const std::string text = doc.Content().Text();
  // In this mode the key has an "ANSWERS:" heading instead of a title and follows the body with no
  // page break.
  EXPECT_EQ(text, body +
                      "ANSWERS:\r1.  E\r2.  E\r\r0 answers@A   0@B   0@C   0@D   2@E   \r"
                      "2 answers in a row @E is the longest run\r\r");
  const long answers = static_cast<long>(body.size());
  EXPECT_EQ(doc.Range(answers, answers + 1).Font().Hidden(), false);
  // "ANSWERS:\r" is nine characters, so the heading stays visible and the hidden part starts at
  // the first answer line.
  EXPECT_EQ(doc.Range(answers + 9, answers + 10).Font().Hidden(), true);
  // The key is added but the document is not saved.
  EXPECT_FALSE(doc.Saved());
}

TEST_F(MakeKeyTest, TheWebCopyShowsTheKeyWhileTheVersionKeepsItHidden) {
  WriteMarked("exam1_Ver1.doc", {"C", "A"});
  WriteMarked("exam1_Ver2.doc", {"B"});
  Key("exam1_Ver1.doc");
  // Ver1 is written to the web again after Ver2, and the checks below see the result of that last
  // run.
  for (const char* name : {"exam1_Ver1.doc", "exam1_Ver2.doc", "exam1_Ver1.doc"}) {
    auto request = Request({.name = name});
    request->SaveDocAsHtm(*request);
  }
  const std::string keyed = TempDir::ReadFile(DocPath("exam1_Ver1.htm"));
  EXPECT_NE(keyed.find("ANSWER KEY FOR"), std::string::npos);
  EXPECT_NE(keyed.find("1 answers@A   0@B   1@C   0@D   0@E"), std::string::npos);
  // The web copy shows the key but no marker.
  EXPECT_EQ(keyed.find("{ANSWER:"), std::string::npos);
  const std::string plain = TempDir::ReadFile(DocPath("exam1_Ver2.htm"));
  EXPECT_EQ(plain.find("ANSWER KEY FOR"), std::string::npos);
  EXPECT_NE(plain.find("Question 1"), std::string::npos);
  word::Document doc = Open("exam1_Ver1.doc");
  const long key = static_cast<long>(doc.Content().Text().find("ANSWER KEY FOR"));
  // The version keeps its key hidden after its web copy is written.
  EXPECT_EQ(doc.Range(key, key + 1).Font().Hidden(), true);
  // Only the document opened just above is open, so writing web copies leaves none open.
  EXPECT_EQ(Word().Documents().Count(), 1);
}

TEST_F(MakeKeyTest, TheWebCopyShowsARichQuestionAndTheLogNamesWhatItCannotShow) {
  platform::WriteFileAtomically(DocPath("exam1_Ver1.doc"), corvane::testing::RichQuestionDocx());
  WriteMarked("exam1_Ver2.doc", {"B"});
  std::vector<std::string> omitted;
  for (const char* name : {"exam1_Ver1.doc", "exam1_Ver2.doc"}) {
    auto request = Request({.name = name});
    request->SaveDocAsHtm(*request);
    // Each request's omission lines are gathered so one list covers both versions.
    omitted.insert(omitted.end(), request->OmissionLines().begin(), request->OmissionLines().end());
  }
  const std::string page = TempDir::ReadFile(DocPath("exam1_Ver1.htm"));
  for (const char* shown :
       {"<img src=\"data:image/png;base64,", "<math", "colspan=\"2\"", "<li id=\"footnote-1\""}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
  // The chart alone is left out, and the request notes it once for the log; the plain version
  // adds nothing. The log itself is written only when the whole run has succeeded.
  EXPECT_EQ(omitted, std::vector<std::string>{"CORVOMITTED:exam1_Ver1.htm: a chart"});
  // SaveDocAsHtm alone writes no document log.
  EXPECT_FALSE(fs::exists(DocPath(kDocumentLogFile)));
}

// Each question bookmark is keyed by its own marker: a set-up passage, a hidden or empty bookmark
// and one inside a question are no questions, a question without a marker keeps an empty line
// and is named, and a marker outside every question is a question of its own.
TEST_F(MakeKeyTest, EachQuestionIsKeyedByItsOwnMarker) {
  word::Document doc = Word().Documents().Add();
  word::Selection sel = doc.ActiveWindow().Selection();
  // Holds nothing the test reads back.
  std::vector<std::pair<std::string, long>> starts;
  // The hidden flag is set before typing, so each paragraph is wholly hidden or wholly visible.
  const auto paragraph = [&](const std::string& text, bool hidden = false) {
    sel.Font().Hidden(hidden);
    sel.TypeText(text);
    sel.TypeParagraph();
  };
  // The bookmark spans the stem and, when there is an answer, its hidden marker; the bookmark's
  // start is returned.
  const auto question = [&](const std::string& code, const std::string& answer) {
    const long start = sel.Start();
    paragraph(code + " stem");
    if (!answer.empty()) paragraph("{ANSWER: " + answer + "}", true);
    doc.Bookmarks().Add(code, doc.Range(start, sel.Start()));
    return start;
  };
  question("FV01", "A");
  const long set_up = sel.Start();
  paragraph("The set-up");
  doc.Bookmarks().Add("AN05m", doc.Range(set_up, sel.Start()));
  const long member = question("AN05am", "B");
  // A bookmark inside a question, a bookmark named with a leading underscore and a collapsed one
  // are laid over AN05am; none may be keyed as a question.
  doc.Bookmarks().Add("inner", doc.Range(member, member + 4));
  doc.Bookmarks().Add("_GoBack", doc.Range(member, member + 2));
  doc.Bookmarks().Add("empty", doc.Range(member, member));
  // PV01 has no marker.
  question("PV01", "");
  // This marker lies in no bookmark, so it is keyed as a question of its own, number 4.
  paragraph("A question typed without a bookmark");
  paragraph("{ANSWER: D}", true);
  question("PV02", "E");
  doc.SaveAs(DocPath("exam1.doc"));
  doc.Close();
  // The box lists PV01 with its number in the key, 3.
  host.ExpectMsgBox(ui::vbOK, "\r\n  3. PV01");
  Key("exam1.doc");
  EXPECT_EQ(host.Boxes().back().title, "Questions without an answer");
  word::Document keyed = Open("exam1.doc");
  const std::string text = keyed.Content().Text();
  // The set-up AN05m gets no line; PV01 keeps an empty line, and the counts are A 1, B 1, C 0, D
  // 1, E 1.
  EXPECT_NE(
      text.find("\r\r1.  A\r2.  B\r3.  \r4.  D\r5.  E\r\r1 answers@A   1@B   0@C   1@D   1@E"),
      std::string::npos)
      << text;
}

// The answers a version's markers give, in order.
std::vector<std::string> MarkedAnswers(const std::string& text) {
  std::vector<std::string> out;
  // Only a single letter A to E is taken from a marker.
  const std::regex marker(R"(\{ANSWER: ([A-E])\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
       it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

TEST_F(MakeKeyTest, EveryVersionsKeyMatchesItsOwnMarkersAndItsWebCopyShowsIt) {
  const std::vector<std::string> codes = {"TQ02",   "FV01",   "FV02", "AN05am",
                                          "AN05bm", "AN05cm", "BD01", "CB02"};
  // Three versions of eight questions, including the AN05 family and TQ02.
  auto request = Make({.codes = codes, .versions = 3});
  for (int v = 1; v <= 3; ++v) {
    SCOPED_TRACE(v);
    const std::string name = "exam1_Ver" + std::to_string(v) + ".doc";
    // The request is pointed at each version in turn, and the key is made before the web copy so
    // the web copy holds the key.
    request->NewFileName(name);
    request->MakeKey(*request);
    request->SaveDocAsHtm(*request);
    word::Document doc = Open(name);
    const std::string text = doc.Content().Text();
    const std::size_t key = text.find("ANSWER KEY FOR \"exam1_Ver" + std::to_string(v) + "\"");
    ASSERT_NE(key, std::string::npos);
    // Only markers before the key are read, so the key's own text is not mistaken for markers.
    const std::vector<std::string> answers = MarkedAnswers(text.substr(0, key));
    ASSERT_EQ(answers.size(), codes.size());
    for (std::size_t k = 0; k < answers.size(); ++k) {
      // The k-th marker's letter must appear on line k of the key, so the key follows this
      // version's shuffled order.
      EXPECT_NE(text.find("\r" + std::to_string(k + 1) + ".  " + answers[k] + "\r", key),
                std::string::npos);
    }
    // The choices marker is there for the program alone.
    std::size_t markers = 0;
    // Every "/\" sequence in the version is hidden, and at least one appears per question.
    for (std::size_t at = text.find("/\\"); at != std::string::npos;
         at = text.find("/\\", at + 1)) {
      const long start = static_cast<long>(at);
      EXPECT_EQ(doc.Range(start, start + 2).Font().Hidden(), true) << at;
      ++markers;
    }
    EXPECT_GE(markers, codes.size());
    doc.Close();
    const std::string web = TempDir::ReadFile(DocPath("exam1_Ver" + std::to_string(v) + ".htm"));
    EXPECT_NE(web.find("ANSWER KEY FOR"), std::string::npos);
    EXPECT_NE(web.find("<title>exam1_Ver" + std::to_string(v) + "</title>"), std::string::npos);
    // The web copy holds no choices marker yet still shows the "a. " choice labels.
    EXPECT_EQ(web.find("/\\"), std::string::npos);
    EXPECT_NE(web.find("a. "), std::string::npos);
  }
  // Making keys and web copies for all three versions leaves no document open.
  EXPECT_EQ(Word().Documents().Count(), 0);
}

}  // namespace
}  // namespace generator::testing
