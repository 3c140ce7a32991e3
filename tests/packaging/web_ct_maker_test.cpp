/*
 * Tests webCTmaker, which turns an assembled master, exam1_webCT.doc, into one question-set file
 * per question: .doc, .docx and .rtf, each holding the requested number of alternates and an
 * ANSWERS: key. MakeSet runs the whole path. EditedMaster lets a test change and save the master
 * first and then call the maker itself. Paragraphs and Alternates split Word text into titles,
 * stems and the lines that follow them so alternates can be compared. Every run, including refused
 * and failed ones, is expected to leave question-set mode off.
 */
#include "packaging/web_ct_maker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "generator/document_log.h"
#include "office/word/files/docx_reader.h"
#include "office/word/rich_question_docx.h"
#include "office/word/same_document.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "request_fixture.h"
#include "rtf_text.h"

namespace packaging {
namespace {

namespace fs = std::filesystem;
using generator::testing::RequestSettings;
using generator::testing::RequestTest;
namespace word = office::word;

// The set-up sentence must be gone from the prepared master and from every output file.
constexpr const char* kSetUpSentence = "The following set-up pertains to the next few questions";

// Splits at "\r" paragraph marks. Empty paragraphs in the middle are kept, but a final mark adds
// no empty entry, so "a\r\rb\r" gives {"a", "", "b"}.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\r') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// One alternate of a question-set file: its paragraphs from its title line to the next.
struct Alternate {
  std::string title;
  // The paragraph right after the title, which is the numbered stem.
  std::string stem;
  // Non-empty paragraphs after the stem up to the next title: the choices, notes and sheet line.
  std::vector<std::string> rest;
};

// Stops at "ANSWERS:", where the key begins, and ignores paragraphs before the first title. The
// ++i keeps the stem out of rest. A title that is the last paragraph gets an empty stem.
std::vector<Alternate> Alternates(const std::vector<std::string>& paragraphs) {
  std::vector<Alternate> out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (paragraphs[i] == "ANSWERS:") break;
    if (paragraphs[i].starts_with("Title: ")) {
      out.push_back({paragraphs[i], i + 1 < paragraphs.size() ? paragraphs[i + 1] : "", {}});
      ++i;
    } else if (!out.empty() && !paragraphs[i].empty()) {
      out.back().rest.push_back(paragraphs[i]);
    }
  }
  return out;
}

class WebCTMakerTest : public RequestTest {
 protected:
  // The question set of the codes: the master assembled as the dialog asks, then the maker.
  std::unique_ptr<generator::QuestionRequest> MakeSet(const std::vector<std::string>& codes,
                                                      int alternates, bool prompt = false) {
    // prompt is passed to the request; only the recalculation-error tests turn it on.
    auto request = Make({.codes = codes, .prompt = prompt, .web_ct = true});
    request->NumberOfAlternates(alternates);
    webCTmaker(*context, *request, program.oTestBank);
    // Whatever the outcome, question-set mode must be off after the maker returns.
    EXPECT_FALSE(program.bWebCTMode);
    return request;
  }
  // The assembled question-set master of the codes, edited before the maker runs.
  std::unique_ptr<generator::QuestionRequest> EditedMaster(
      const std::vector<std::string>& codes, int alternates,
      const std::function<void(word::Document&)>& edit) {
    // Make assembles exam1_webCT.doc, which is opened, edited and saved here. The caller then
    // calls webCTmaker on the returned request.
    auto request = Make({.codes = codes, .web_ct = true});
    request->NumberOfAlternates(alternates);
    word::Document master = Open("exam1_webCT.doc");
    edit(master);
    master.Close(word::SaveOptions::kSaveChanges);
    return request;
  }
  std::string Text(const std::string& name) {
    // Opens the document, reads its text and closes it unsaved, so reading never rewrites a file.
    word::Document doc = Open(name);
    std::string text = doc.Content().Text();
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
    return text;
  }
};

TEST_F(WebCTMakerTest, EachQuestionGetsNumberedMarkedAndKeyedAlternatesInThreeFormats) {
  auto request = MakeSet({"FV01", "FV02", "AN05am"}, 5);
  EXPECT_EQ(request->ReturnCode(), "");
  // A successful run leaves no document open in Word.
  EXPECT_EQ(Word().Documents().Count(), 0);
  // Files are named without the trailing m of the requested code, so AN05am gives AN05a files
  // only.
  EXPECT_FALSE(Exists("AN05am_5.doc"));
  struct Expected {
    const char* question;
    const char* stem_start;
  };
  const Expected expected[] = {
      {"FV01", "You deposit "},
      {"FV02", "A savings bond of "},
      {"AN05a", "Use the following information. "},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.question);
    const std::string base = std::string(e.question) + "_5";
    for (const char* ext : {".doc", ".docx", ".rtf"}) EXPECT_TRUE(Exists(base + ext)) << ext;
    const std::string text = Text(base + ".doc");
    // Neither the master's "/\" markers, its {ANSWER: lines nor the set-up sentence may reach the
    // output.
    EXPECT_EQ(text.find("/\\"), std::string::npos);
    EXPECT_EQ(text.find("{ANSWER:"), std::string::npos);
    EXPECT_EQ(text.find(kSetUpSentence), std::string::npos);
    const std::vector<std::string> paragraphs = Paragraphs(text);
    const std::vector<Alternate> alternates = Alternates(paragraphs);
    ASSERT_EQ(alternates.size(), 5u);
    std::set<std::string> stems;
    std::string letters;
    for (int k = 1; k <= 5; ++k) {
      const Alternate& a = alternates[static_cast<std::size_t>(k - 1)];
      const std::string number = std::to_string(k);
      EXPECT_EQ(a.title, std::string("Title: ") + e.question + " - " + number);
      // A stem reads as the alternate number, ". ", and the question's own opening words.
      EXPECT_TRUE(a.stem.starts_with(number + ". " + e.stem_start)) << a.stem;
      // Drops the number so that distinct stems show the drawn values differ between alternates.
      stems.insert(a.stem.substr(number.size()));
      std::vector<std::string> stars;
      int choices = 0;
      for (const std::string& p : a.rest) {
        // A leading "*" marks the correct choice. It is stripped before testing for "a." to "e.",
        // so the starred choice still counts as one of the five.
        const std::string bare = p.starts_with("*") ? p.substr(1) : p;
        if (bare.size() > 1 && bare[1] == '.' &&
            std::string("abcde").find(bare[0]) != std::string::npos) {
          ++choices;
        }
        // Keeps, for example, "*b.", so stars[0][1] is the marked letter.
        if (p.starts_with("*")) stars.push_back(p.substr(0, 3));
      }
      EXPECT_EQ(choices, 5);
      ASSERT_EQ(stars.size(), 1u);
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(stars[0][1])));
    }
    EXPECT_GT(stems.size(), 1u) << "the alternates carry the same numbers";
    // The workbook draws where each alternate's answer stands.
    EXPECT_GT(std::set<char>(letters.begin(), letters.end()).size(), 1u) << letters;
    // The key: "ANSWERS:" and one line per alternate with the letter that was marked.
    const auto key = std::find(paragraphs.begin(), paragraphs.end(), "ANSWERS:");
    ASSERT_NE(key, paragraphs.end());
    for (int k = 1; k <= 5; ++k) {
      // A key line reads number, period, two spaces and the capital letter, for example "3.  B".
      EXPECT_EQ(*(key + k), std::to_string(k) + ".  " + letters[static_cast<std::size_t>(k - 1)]);
    }
    if (std::string(e.question) == "AN05a") {
      // The first alternate's stem keeps the two-blank sentence break inside the joined text.
      EXPECT_NE(alternates[0].stem.find(" of each month.  What is the monthly payment?"),
                std::string::npos)
          << alternates[0].stem;
    }
    // The same content in the other two formats.
    EXPECT_EQ(Text(base + ".docx"), text);
    const std::string rtf =
        packaging::testing::RtfText(platform::ReadWholeFile(DocPath(base + ".rtf")));
    // RTF is checked more loosely: each non-empty paragraph of the .doc must appear somewhere in
    // the extracted RTF text.
    for (const std::string& p : paragraphs) {
      if (!p.empty()) {
        EXPECT_NE(rtf.find(p), std::string::npos) << p;
      }
    }
  }
}

// The maker's documents, saved once more as the memory relief saves them, open again from the
// models their saves left, which must be what reading the files gives.
TEST_F(WebCTMakerTest, WhatTheRtfFilesCannotHoldIsNamedInTheLog) {
  // A chart in the stem of a question, as a testbank document brings one.
  const word::DocumentModel rich = word::ReadDocx(corvane::testing::RichQuestionDocx());
  // Scans back from the end of the story to the last object character, which is the chart copied
  // below.
  long chart = rich.story.Length() - 1;
  while (chart > 0 && rich.story.At(chart) != word::ch::kObject) --chart;
  const word::Fragment piece = rich.story.Copy(chart, chart + 1);
  auto request = EditedMaster({"FV01", "FV02"}, 2, [&](word::Document& m) {
    const std::u32string text(m.Data()->model.story.Text());
    // FV01's stem opens with "You deposit", so the chart goes into the first question of the
    // master.
    const long inside = static_cast<long>(text.find(U"You deposit"));
    m.Data()->model.story.InsertFragment(inside, piece);
  });
  // The maker runs on the edited master, whose saved model now carries the chart in FV01.
  webCTmaker(*context, *request, program.oTestBank);
  ASSERT_TRUE(Exists("FV01_2.rtf"));
  // Each alternate's chart is named once, against the file; the other question's file has none.
  // The lines wait with the request for the run to succeed; the maker writes no log of its own.
  EXPECT_EQ(request->OmissionLines(),
            std::vector<std::string>(2, "CORVOMITTED:FV01_2.rtf: a chart"));
  EXPECT_FALSE(Exists(generator::kDocumentLogFile));
}

TEST_F(WebCTMakerTest, ItsSavedFilesOpenAgainAsReadingThemGives) {
  // Covers a plain question, a set-up member and a second family, three alternates each.
  MakeSet({"FV01", "AN05am", "CB05bm"}, 3);
  const std::vector<std::string> files = {"exam1_webCT.doc", "FV01_3.doc",   "FV01_3.docx",
                                          "AN05a_3.doc",     "AN05a_3.docx", "CB05b_3.doc"};
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const std::string path = DocPath(name);
    word::Document doc = Open(name);
    // Adding a paragraph makes the close with kSaveChanges write new bytes for each file.
    doc.Content().InsertAfter("one more alternate\r");
    doc.Close(word::SaveOptions::kSaveChanges);
    const std::string bytes = platform::ReadWholeFile(path);
    // Looks up the model Word kept for these exact bytes. A null result means the save left no
    // model for them; otherwise that model must match what ReadDocx builds from the bytes.
    const word::DocumentModel* kept = Word().State().KnownModel(path, bytes);
    ASSERT_NE(kept, nullptr);
    corvane::testing::ExpectSameDocument(*kept, word::ReadDocx(bytes));
  }
}

TEST_F(WebCTMakerTest, ThePreparedMasterHoldsOneMarkedBookmarkPerQuestionAndNoSetUps) {
  // Three set-up members ending in m and one plain question, with one alternate each.
  MakeSet({"CB05cm", "AN05am", "AN05bm", "PV02"}, 1);
  word::Document master = Open("exam1_webCT.doc");
  std::vector<std::string> names;
  for (const word::Bookmark& b : master.Bookmarks()) names.push_back(b.Name());
  std::sort(names.begin(), names.end());
  // One bookmark per question, named without the trailing m.
  EXPECT_EQ(names, (std::vector<std::string>{"AN05a", "AN05b", "CB05c", "PV02"}));
  const std::string text = master.Content().Text();
  EXPECT_EQ(text.find(kSetUpSentence), std::string::npos);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::vector<std::string> p = Paragraphs(master.Bookmarks().Item(name).Range().Text());
    ASSERT_GE(p.size(), 2u);
    // In the master every paragraph still carries "/\", and the stem starts with alternate number
    // 1.
    EXPECT_EQ(p[0], "/\\Title: " + name);
    EXPECT_TRUE(p[1].starts_with("/\\1. ")) << p[1];
    if (name != "PV02") {
      // Members have their set-up joined in front of the stem by a period and two blanks. PV02 has
      // no set-up.
      EXPECT_NE(p[1].find(".  "), std::string::npos) << "set-up joined by two blanks: " << p[1];
    }
  }
  master.Close(word::SaveOptions::kDoNotSaveChanges);
  // Each member's file begins with its title and its own copy of the set-up.
  const std::vector<std::string> cb = Paragraphs(Text("CB05c_1.doc"));
  ASSERT_GE(cb.size(), 2u);
  EXPECT_EQ(cb[0], "Title: CB05c - 1");
  EXPECT_TRUE(cb[1].starts_with("1. ")) << cb[1];
  const std::vector<std::string> an = Paragraphs(Text("AN05b_1.doc"));
  ASSERT_GE(an.size(), 2u);
  EXPECT_EQ(an[0], "Title: AN05b - 1");
  EXPECT_TRUE(an[1].starts_with("1. Use the following information.")) << an[1];
}

TEST_F(WebCTMakerTest, ARefusedOrFailedRunLeavesNothingOpenAndQuestionSetModeOff) {
  // 0 and 101 lie outside 1 to 100, so each is refused with a message and writes no file.
  for (int alternates : {0, 101}) {
    host.ExpectMsgBox(ui::vbOK, "The number of alternates must be a whole number from 1 to 100.");
    MakeSet({"FV01"}, alternates);
    EXPECT_FALSE(Exists("FV01_" + std::to_string(alternates) + ".doc"));
  }
  // A master without its sheet line: a clear message, no files, no document left open.
  auto request = Make({.codes = {"FV01"}, .web_ct = true});
  word::Document master = Open("exam1_webCT.doc");
  // Replacing every xlAddress with xlPlace removes the sheet line the maker looks for.
  master.ActiveWindow().Selection().Find().Execute({.find_text = "xlAddress",
                                                    .wrap = word::FindWrap::kContinue,
                                                    .replace_with = "xlPlace",
                                                    .replace = word::ReplaceMode::kAll});
  master.Close(word::SaveOptions::kSaveChanges);
  request->NumberOfAlternates(2);
  host.ExpectMsgBox(ui::vbOK, "holds no \"xlAddress\" line");
  webCTmaker(*context, *request, program.oTestBank);
  EXPECT_FALSE(program.bWebCTMode);
  // The failure is reported under the maker's warning title, and it neither leaves files nor
  // leaves documents open.
  EXPECT_EQ(host.Boxes().back().title, "Corvane: warning from WebCTmaker");
  EXPECT_FALSE(Exists("FV01_2.doc"));
  EXPECT_EQ(Word().Documents().Count(), 0);
  // The next run of the same names works.
  MakeSet({"FV01"}, 2);
  EXPECT_TRUE(Exists("FV01_2.rtf"));
}

TEST_F(WebCTMakerTest, AnErrorThatFourRecalculationsDoNotRepairIsReportedOnlyWhenPrompting) {
  // =NA() errs on every recalculation, so no repair attempt succeeds.
  SetDemoFormula("FV01", "d4", "=NA()");
  // With prompting on, each of the two alternates reports the error in its own box, and the file
  // is still written.
  host.ExpectMsgBox(ui::vbOK, "Recalculation error for question FV01\r on version number 1");
  host.ExpectMsgBox(ui::vbOK, "Recalculation error for question FV01\r on version number 2");
  MakeSet({"FV01"}, 2, true);
  EXPECT_TRUE(Exists("FV01_2.doc"));
  const std::vector<std::string> captions = host.Captions();
  // The caption for attempt 5 shows that the attempts went past four.
  EXPECT_NE(std::find(captions.begin(), captions.end(),
                      "Found recalculation error in FV01... attempting fix #5"),
            captions.end());
  const std::size_t boxes = host.Boxes().size();
  // Without prompting, the same persistent error adds no box and the file is still written.
  MakeSet({"FV01"}, 3, false);
  EXPECT_EQ(host.Boxes().size(), boxes);
  EXPECT_TRUE(Exists("FV01_3.doc"));
}

TEST_F(WebCTMakerTest, PreparationSplitsOnlyFiveBlankChoicesAndKeepsOnlyRealMembers) {
  auto request = EditedMaster({"FV01", "FV02", "FV03", "PV01", "PV02"}, 2, [](word::Document& m) {
    word::Bookmarks marks = m.Bookmarks();
    // A choice joined by four blanks stays on its line; one joined by five is split again.
    for (const auto& [from, to] :
         {std::pair<const char*, const char*>{"^p/\\b.", "    b."}, {"^p/\\c.", "     c."}}) {
      m.ActiveWindow().Selection().Find().Execute({.find_text = from,
                                                   .wrap = word::FindWrap::kContinue,
                                                   .replace_with = to,
                                                   .replace = word::ReplaceMode::kAll});
    }
    // Names ending in "mm" or "om" are no members; a capital "M" is no set-up ending at all.
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"FV03", "FV03mm"},
                                   {"PV01", "PV01om"},
                                   {"PV02", "PV02M"}}) {
      marks.Add(to, marks.Item(from).Range());
      marks.Item(from).Delete();
    }
  });
  host.ExpectMsgBox(ui::vbOK, "These questions were left out of the question set: FV03mm, PV01om.");
  webCTmaker(*context, *request, program.oTestBank);
  EXPECT_FALSE(program.bWebCTMode);
  // Neither the full names nor the names shortened by one letter produce files for the left-out
  // questions.
  for (const char* gone : {"FV03mm_2.doc", "FV03m_2.doc", "PV01om_2.doc", "PV01o_2.doc"}) {
    EXPECT_FALSE(Exists(gone)) << gone;
  }
  const std::vector<std::string> capital = Paragraphs(Text("PV02M_2.doc"));
  ASSERT_FALSE(capital.empty());
  // The title keeps the capital M.
  EXPECT_EQ(capital[0], "Title: PV02M - 1");
  const std::vector<Alternate> fv01 = Alternates(Paragraphs(Text("FV01_2.doc")));
  ASSERT_EQ(fv01.size(), 2u);
  for (const Alternate& a : fv01) {
    // a. with b. behind four blanks, then c., d. and e., the note and the sheet line.
    ASSERT_EQ(a.rest.size(), 6u) << a.stem;
    EXPECT_NE(a.rest[0].find("    b. "), std::string::npos) << a.rest[0];
    EXPECT_TRUE(a.rest[1].starts_with("c. ") || a.rest[1].starts_with("*c. ")) << a.rest[1];
  }
  // Choices on one line end one per paragraph.
  for (const Alternate& a : Alternates(Paragraphs(Text("FV02_2.doc")))) {
    // Every choice of FV02 has its own paragraph, in order from a. to e., with or without the
    // star.
    ASSERT_GE(a.rest.size(), 5u) << a.stem;
    for (int k = 0; k < 5; ++k) {
      const std::string& p = a.rest[static_cast<std::size_t>(k)];
      EXPECT_EQ(p.substr(p.starts_with("*") ? 1 : 0, 2), std::string(1, "abcde"[k]) + ".") << p;
    }
  }
}

TEST_F(WebCTMakerTest, EachMemberOfOneFamilyGetsItsOwnCopyOfTheSharedSetUp) {
  MakeSet({"AN05am", "AN05bm"}, 1);
  std::string set_up;
  for (const char* file : {"AN05a_1.doc", "AN05b_1.doc"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> p = Paragraphs(Text(file));
    ASSERT_GE(p.size(), 2u);
    // The first ".  " marks where the shared set-up ends and the member's stem begins.
    const std::size_t joint = p[1].find(".  ");
    ASSERT_NE(joint, std::string::npos) << p[1];
    // The same set-up text in front of each member's own stem.
    if (set_up.empty()) set_up = p[1].substr(0, joint);
    EXPECT_EQ(p[1].substr(0, joint), set_up);
  }
  // Despite the shared set-up, the files differ because each holds its own stem.
  EXPECT_NE(Text("AN05a_1.doc"), Text("AN05b_1.doc"));
}

TEST_F(WebCTMakerTest, AFailureDuringTheAlternatesShowsItsMessageAndLeavesTheOrdinaryKeyMode) {
  struct Case {
    long number;
    const char* text;
  };
  // Out-of-memory gets its own explanatory text. Error 53 is shown as its number and the
  // description carried by the error.
  const Case cases[] = {
      {office::err::kOutOfMemory,
       "An error by Windows memory manager has occurred.\r\n\r\nUnfortunately, the requested tasks "
       "probably require more RAM than available.  Perhaps you need to add RAM to this computer "
       "or otherwise somehow free up memory if you want to accomplish the requested procedure."},
      {53, "error #: 53\rError: File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Throws when the caption of the second recalc distribution step appears, which is partway
    // through the three alternates.
    host.on_step = [&](const std::string& caption) {
      if (caption == "Distributing recalc#2......") throw office::Error(c.number, "File not found");
    };
    host.ExpectMsgBox(ui::vbOK);
    MakeSet({"FV01", "FV02"}, 3);
    host.on_step = nullptr;
    const ui::testing::BoxRecord& box = host.Boxes().back();
    EXPECT_EQ(box.title, "Corvane: warning from WebCTmaker");
    EXPECT_EQ(box.prompt, c.text);
    // A critical icon with only an OK button.
    EXPECT_EQ(box.buttons, ui::vbCritical | ui::vbOKOnly);
    // The progress form is unloaded after the failure.
    EXPECT_FALSE(context->frmPercentage.Loaded());
    // One box and nothing more: none of the failed run's documents is opened for the teacher.
    EXPECT_EQ(launched, std::vector<std::string>{});
    EXPECT_EQ(Word().Documents().Count(), 0);
    EXPECT_FALSE(Exists("FV01_3.docx"));
  }
  // The next document's key is the ordinary one.
  word::Document doc = Word().Documents().Add();
  doc.ActiveWindow().Selection().TypeText("Question 1\r{ANSWER: b}\r");
  doc.SaveAs(DocPath("after.doc"));
  doc.Close();
  auto request = Request({.name = "after.doc"});
  // In ordinary mode the key is headed "ANSWER KEY FOR", with no "ANSWERS:" list, which shows the
  // failed runs turned question-set mode off.
  request->MakeKey(*request);
  const std::string text = Text("after.doc");
  EXPECT_NE(text.find("ANSWER KEY FOR \"after\""), std::string::npos) << text;
  EXPECT_EQ(text.find("ANSWERS:"), std::string::npos) << text;
}

TEST_F(WebCTMakerTest, ARepairThatTheSecondDrawFixesTakesOneAttemptAndNoMessage) {
  // The draws of this seed make the cell err on the first draw of the alternate, not the second.
  program.excel_random_seed = 2;
  // The cell divides by zero when RAND is below 0.5 and shows 7 otherwise.
  SetDemoFormula("FV01", "d4", "=IF(RAND()<0.5,1/0,7)");
  MakeSet({"FV01"}, 1, true);
  const std::vector<std::string> captions = host.Captions();
  auto shown = [&](const std::string& caption) {
    return std::find(captions.begin(), captions.end(), caption) != captions.end();
  };
  // The first attempt is enough: no second caption, no box, and the output shows $7.00 with no
  // #DIV error.
  EXPECT_TRUE(shown("Found recalculation error in FV01... attempting fix #1"));
  EXPECT_FALSE(shown("Found recalculation error in FV01... attempting fix #2"));
  EXPECT_TRUE(host.Boxes().empty());
  const std::string text = Text("FV01_1.doc");
  EXPECT_EQ(text.find("#DIV"), std::string::npos) << text;
  EXPECT_NE(text.find("$7.00"), std::string::npos) << text;
}

TEST_F(WebCTMakerTest, WithoutProgressTheReliefChangesNoCaptionAndLeavesNothingToHide) {
  // Enough fields that the master is relieved within the run.
  const std::vector<std::string> codes = {"FV01", "FV02", "FV03", "PV01", "PV02", "PV03",
                                          "AN01", "AN02", "BD01", "BD02", "CB01", "CB02"};
  // Runs once with progress shown and once hidden, each with its own master name.
  for (const bool progress : {true, false}) {
    SCOPED_TRACE(progress);
    auto request =
        Make({.name = progress ? "shown.doc" : "quiet.doc", .codes = codes, .web_ct = true});
    request->NumberOfAlternates(6);
    request->ShowProgress(progress);
    // Each run starts with the progress form unloaded and no progress recorded, so the hidden
    // run's checks see only its own effects.
    context->frmPercentage.Unload();
    host.progress.clear();
    webCTmaker(*context, *request, program.oTestBank);
    EXPECT_FALSE(program.bWebCTMode);
    EXPECT_TRUE(Word().Options().SyncSaves()) << "the relief's saves left Word's saves unsynced";
    EXPECT_TRUE(Exists("FV01_6.rtf"));
    std::size_t reliefs = 0;
    for (const std::string& caption : host.Captions()) {
      // Relief captions are counted by prefix; with progress shown, at least one must appear.
      if (caption.starts_with("Clearing memory for ")) ++reliefs;
    }
    if (progress) {
      EXPECT_GT(reliefs, 0u);
    } else {
      // The hidden run must record no progress and leave the progress form unloaded.
      EXPECT_TRUE(host.progress.empty());
      EXPECT_FALSE(context->frmPercentage.Loaded());
    }
  }
}

}  // namespace
}  // namespace packaging
