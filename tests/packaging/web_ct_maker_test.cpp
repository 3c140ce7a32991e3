#include "packaging/web_ct_maker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "platform/file_io.h"
#include "request_fixture.h"
#include "rtf_text.h"

namespace packaging {
namespace {

namespace fs = std::filesystem;
using generator::testing::RequestSettings;
using generator::testing::RequestTest;
namespace word = office::word;

constexpr const char* kSetUpSentence = "The following set-up pertains to the next few questions";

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
  std::string stem;
  std::vector<std::string> rest;
};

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
    auto request = Make({.codes = codes, .prompt = prompt, .web_ct = true});
    request->NumberOfAlternates(alternates);
    webCTmaker(*context, *request, program.oTestBank);
    EXPECT_FALSE(program.bWebCTMode);
    return request;
  }
  std::string Text(const std::string& name) {
    word::Document doc = Open(name);
    std::string text = doc.Content().Text();
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
    return text;
  }
};

TEST_F(WebCTMakerTest, EachQuestionGetsNumberedMarkedAndKeyedAlternatesInThreeFormats) {
  auto request = MakeSet({"FV01", "FV02", "AN05am"}, 5);
  EXPECT_EQ(request->ReturnCode(), "");
  EXPECT_EQ(Word().Documents().Count(), 0);
  EXPECT_FALSE(Exists("AN05am_5.doc"));
  struct Expected {
    const char* question;
    const char* correct;  // "" where the workbook draws it
    const char* stem_start;
  };
  const Expected expected[] = {
      {"FV01", "c.", "You deposit "},
      {"FV02", "", "A savings bond of "},
      {"AN05a", "d.", "Use the following information for the next three questions. "},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.question);
    const std::string base = std::string(e.question) + "_5";
    for (const char* ext : {".doc", ".docx", ".rtf"}) EXPECT_TRUE(Exists(base + ext)) << ext;
    const std::string text = Text(base + ".doc");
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
      EXPECT_TRUE(a.stem.starts_with(number + ". " + e.stem_start)) << a.stem;
      stems.insert(a.stem.substr(number.size()));
      std::vector<std::string> stars;
      int choices = 0;
      for (const std::string& p : a.rest) {
        const std::string bare = p.starts_with("*") ? p.substr(1) : p;
        if (bare.size() > 1 && bare[1] == '.' &&
            std::string("abcde").find(bare[0]) != std::string::npos) {
          ++choices;
        }
        if (p.starts_with("*")) stars.push_back(p.substr(0, 3));
      }
      EXPECT_EQ(choices, 5);
      ASSERT_EQ(stars.size(), 1u);
      if (*e.correct) EXPECT_EQ(stars[0], std::string("*") + e.correct);
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(stars[0][1])));
    }
    EXPECT_GT(stems.size(), 1u) << "the alternates carry the same numbers";
    // The key: "ANSWERS:" and one line per alternate with the letter that was marked.
    const auto key = std::find(paragraphs.begin(), paragraphs.end(), "ANSWERS:");
    ASSERT_NE(key, paragraphs.end());
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(*(key + k), std::to_string(k) + ".  " + letters[static_cast<std::size_t>(k - 1)]);
    }
    if (std::string(e.question) == "AN05a") {
      EXPECT_NE(alternates[0].stem.find(" of each month.  What is the monthly payment?"),
                std::string::npos)
          << alternates[0].stem;
    }
    // The same content in the other two formats.
    EXPECT_EQ(Text(base + ".docx"), text);
    const std::string rtf =
        packaging::testing::RtfText(platform::ReadWholeFile(DocPath(base + ".rtf")));
    for (const std::string& p : paragraphs) {
      if (!p.empty()) EXPECT_NE(rtf.find(p), std::string::npos) << p;
    }
  }
}

TEST_F(WebCTMakerTest, ThePreparedMasterHoldsOneMarkedBookmarkPerQuestionAndNoSetUps) {
  MakeSet({"CB05cm", "AN05am", "AN05bm", "PV02"}, 1);
  word::Document master = Open("exam1_webCT.doc");
  std::vector<std::string> names;
  for (const word::Bookmark& b : master.Bookmarks()) names.push_back(b.Name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AN05a", "AN05b", "CB05c", "PV02"}));
  const std::string text = master.Content().Text();
  EXPECT_EQ(text.find(kSetUpSentence), std::string::npos);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::vector<std::string> p = Paragraphs(master.Bookmarks().Item(name).Range().Text());
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0], "/\\Title: " + name);
    EXPECT_TRUE(p[1].starts_with("/\\1. ")) << p[1];
    if (name != "PV02") {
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
  EXPECT_TRUE(an[1].starts_with("1. Use the following information for the next three questions."))
      << an[1];
}

TEST_F(WebCTMakerTest, ARefusedOrFailedRunLeavesNothingOpenAndQuestionSetModeOff) {
  for (int alternates : {0, 101}) {
    host.ExpectMsgBox(ui::vbOK, "The number of alternates must be a whole number from 1 to 100.");
    MakeSet({"FV01"}, alternates);
    EXPECT_FALSE(Exists("FV01_" + std::to_string(alternates) + ".doc"));
  }
  // A master without its sheet line: a clear message, no files, no document left open.
  auto request = Make({.codes = {"FV01"}, .web_ct = true});
  word::Document master = Open("exam1_webCT.doc");
  master.ActiveWindow().Selection().Find().Execute({.find_text = "xlAddress",
                                                    .wrap = word::FindWrap::kContinue,
                                                    .replace_with = "xlPlace",
                                                    .replace = word::ReplaceMode::kAll});
  master.Close(word::SaveOptions::kSaveChanges);
  request->NumberOfAlternates(2);
  host.ExpectMsgBox(ui::vbOK, "holds no \"xlAddress\" line");
  webCTmaker(*context, *request, program.oTestBank);
  EXPECT_FALSE(program.bWebCTMode);
  EXPECT_EQ(host.Boxes().back().title, "Corvane: warning from WebCTmaker");
  EXPECT_FALSE(Exists("FV01_2.doc"));
  EXPECT_EQ(Word().Documents().Count(), 0);
  // The next run of the same names works.
  MakeSet({"FV01"}, 2);
  EXPECT_TRUE(Exists("FV01_2.rtf"));
}

TEST_F(WebCTMakerTest, AnErrorThatFourRecalculationsDoNotRepairIsReportedOnlyWhenPrompting) {
  SetDemoFormula("FV01", "d4", "=NA()");
  host.ExpectMsgBox(ui::vbOK, "Recalculation error for question FV01\r on version number 1");
  host.ExpectMsgBox(ui::vbOK, "Recalculation error for question FV01\r on version number 2");
  MakeSet({"FV01"}, 2, true);
  EXPECT_TRUE(Exists("FV01_2.doc"));
  const std::vector<std::string> captions = host.Captions();
  EXPECT_NE(std::find(captions.begin(), captions.end(),
                      "Found recalculation error in FV01... attempting fix #5"),
            captions.end());
  const std::size_t boxes = host.Boxes().size();
  MakeSet({"FV01"}, 3, false);
  EXPECT_EQ(host.Boxes().size(), boxes);
  EXPECT_TRUE(Exists("FV01_3.doc"));
}

}  // namespace
}  // namespace packaging
