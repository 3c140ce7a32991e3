/*
 * Tests the demo title that WriteDemoTitle writes into one folder while the paths inside it name a
 * second folder, where it will later be laid. The DemoTitle fixture writes the title, then fills a
 * workbook and draws it with kDemoDrawSeed, so cell texts can be compared with what the documents
 * show. Its tests cover the settings and titles files, the heading layout each document must have
 * for the catalog, the point files and catalogs, and each question's answer marker, choices and
 * sheet line. Every LINK field is also checked against the book. LaidDemoTitle then moves the
 * written folder to the laid one, so the links resolve against the real workbook file, with and
 * without a running spreadsheet application.
 */
#include "demo_title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "book_link_source.h"
#include "demo_workbook.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbook_link_source.h"
#include "office/word/model/field_code.h"
#include "office/word/model/styles.h"
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "program/excel_setup.h"
#include "program/macro_actions.h"
#include "support/temp_dir.h"
#include "testbank/catalog_update.h"
#include "testbank/point_files.h"

namespace tools {
namespace {

namespace word = office::word;
using corvane::testing::TempDir;

// The title written into one folder with its paths naming another, as lay_data_folder does, and
// the same draw of the workbook that the documents show.
class DemoTitle : public ::testing::Test {
 protected:
  // Members are initialised in declaration order (temp_, names_, written_, laid_, engine_, book_,
  // cells_), not in the order of this list. Reordering the fields below could make written_ read
  // temp_ before it exists, or bind book_ to an engine_ not yet built.
  DemoTitle()
      : written_(temp_.File("laying")),
        laid_(temp_.File("Corvane")),
        book_(engine_),
        cells_(FillDemoWorkbook(book_)) {
    // The files land under written_, while every path recorded inside them names laid_, which does
    // not exist yet.
    WriteDemoTitle(written_, laid_);
    // The tests compare document text with CellText, so they assume the documents show this very
    // draw. EXPECT rather than ASSERT reports a failed draw but still builds the fixture.
    EXPECT_TRUE(DrawWithoutErrors(book_, cells_, kDemoDrawSeed));
  }

  // Where the files really are before laying; after LaidDemoTitle renames written_, this path no
  // longer exists.
  std::string Folder() const { return platform::JoinPath(written_, names_.folder); }
  // The path every LINK must name; the file only exists there once LaidDemoTitle has moved the
  // folder.
  std::string LaidWorkbook() const {
    return platform::JoinPath(platform::JoinPath(laid_, names_.folder), names_.workbook);
  }
  word::Document Open(word::Application& app, const std::string& file) {
    return app.Documents().Open(platform::JoinPath(Folder(), file));
  }
  // Display text of one cell of the drawn in-memory book, not of any file on disk.
  std::string CellText(const DemoCellRef& ref) const {
    return book_.GetText(*book_.FindSheet(ref.sheet), ref.at);
  }
  // The settings file's document lines: file name and part codes, in file order.
  std::vector<std::pair<std::string, std::string>> DocumentLines() const {
    // Every line that is not an XL, CAT or DOCDIR setting or a comment counts as a document line.
    // The text before kSettingSeparator is the file name, and SettingValue gives the
    // space-separated part codes.
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& line :
         platform::ReadTextLines(platform::JoinPath(Folder(), names_.settings_file))) {
      if (line.starts_with("XL") || line.starts_with("CAT") || line.starts_with("DOCDIR") ||
          line.starts_with("#")) {
        continue;
      }
      out.push_back(
          {line.substr(0, line.find(platform::kSettingSeparator)), platform::SettingValue(line)});
    }
    return out;
  }

  TempDir temp_;
  DemoTitleNames names_;
  std::string written_, laid_;
  office::excel::CalcEngine engine_;
  office::excel::Book book_;
  DemoWorkbookCells cells_;
};

TEST_F(DemoTitle, SettingsFileListsTheUserQuestionsFirstThenNamesWorkbookCatalogAndFolder) {
  const std::string path = platform::JoinPath(Folder(), names_.settings_file);
  const std::string bytes = TempDir::ReadFile(path);
  // The file must end with CRLF, including its last line.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = platform::ReadTextLines(path);
  for (const std::string& line : lines) {
    // Each line that is not a comment carries the "/\" separator between key and value.
    EXPECT_TRUE(line.starts_with("#") || line.find("/\\") != std::string::npos) << line;
  }
  // LastSettingValue takes the last line with the key, so a later duplicate would win.
  EXPECT_EQ(platform::LastSettingValue(lines, "XL"), names_.workbook);
  EXPECT_EQ(platform::LastSettingValue(lines, "CAT"), names_.catalog);
  // The user-documents folder is under laid_, not written_, like every other recorded path.
  EXPECT_EQ(platform::LastSettingValue(lines, "DOCDIR"),
            platform::JoinPath(laid_, "UserDocuments"));
  const auto docs = DocumentLines();
  // The first document's codes are exactly "TQ", so the user-questions document comes before the
  // others.
  ASSERT_GE(docs.size(), 3u);
  EXPECT_EQ(docs.front().second, "TQ");
  for (const auto& [file, codes] : docs) {
    EXPECT_TRUE(std::filesystem::exists(platform::JoinPath(Folder(), file))) << file;
  }
}

TEST_F(DemoTitle, TitlesFileAndLastTitleFileNameTheTitleWhereItIsLaid) {
  const std::vector<std::string> expected = {
      "TITLE/\\" + names_.title, "TESTBANKDIR/\\" + platform::JoinPath(laid_, names_.folder),
      "INIFILE/\\" + names_.settings_file, "STITLECODE/\\" + names_.title_code};
  for (const char* file : {"Corvane.ini", "CorvaneTitleLastUsed.txt"}) {
    const std::string path = platform::JoinPath(written_, file);
    EXPECT_EQ(platform::ReadTextLines(path), expected) << file;
    const std::string bytes = TempDir::ReadFile(path);
    // With four LF and four CR, each of the four lines, the last included, ends in CRLF, and no
    // stray CR sits inside a line.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4) << file;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 4) << file;
  }
}

// Every document's headings: a title heading first (Heading 1) naming the title and holding no
// "Part ", "TQ" or "end of document"; part headings (Heading 1) "Part <code> <name>" without a
// colon, each before its part's questions; question headings (Heading 2) beginning with a code
// that names a bookmark starting at the heading; "TQ" only in the user-questions document, the
// first; "END OF DOCUMENT" last, and no other headings. Set-up passages are body text with the
// space before them that a question heading has, and families have their set-up bookmark.
TEST_F(DemoTitle, EveryDocumentHasTheHeadingLayoutTheCatalogReads) {
  word::Application app;
  // Counts members per set-up bookmark across all documents; the check after the loop needs at
  // least two families with three or more members.
  std::map<std::string, int> family_members;  // by set-up bookmark
  bool first_document = true;
  for (const auto& [file, codes] : DocumentLines()) {
    word::Document doc = Open(app, file);
    // Word range text marks cell ends with '\a', so its absence shows the document holds no table.
    EXPECT_EQ(doc.Content().Text().find('\a'), std::string::npos) << file << " holds a table";
    // The space before given by the style at kHeading1 - 1; set-up passages must match it.
    const double question_space =
        doc.Styles().Item(word::builtin_style::kHeading1 - 1).ParagraphFormat().SpaceBefore();
    struct Heading {
      std::string text;
      long level;
      word::Paragraph paragraph;
    };
    std::vector<Heading> headings;
    word::Paragraphs paragraphs = doc.Paragraphs();
    for (long i = 1; i <= paragraphs.Count(); ++i) {
      word::Paragraph p = paragraphs.Item(i);
      // Outline level 10 is body text; only headings are collected.
      if (p.OutlineLevel() >= 10) continue;
      std::string text = p.Range().Text();
      // Dropping the '\r' lets the heading texts be compared and measured without the paragraph
      // mark.
      text.pop_back();  // the paragraph mark
      headings.push_back({text, p.OutlineLevel(), p});
    }
    // At least a title heading, one part, one question and END OF DOCUMENT.
    ASSERT_GE(headings.size(), 4u) << file;
    const std::string title = platform::AsciiLower(headings.front().text);
    EXPECT_EQ(headings.front().level, 1) << file;
    EXPECT_TRUE(headings.front().text.starts_with(names_.title + " - ")) << headings.front().text;
    for (const char* word : {"part ", "tq", "end of document"}) {
      EXPECT_EQ(title.find(word), std::string::npos) << headings.front().text;
    }
    EXPECT_EQ(headings.back().text, "END OF DOCUMENT") << file;
    EXPECT_EQ(headings.back().level, 1) << file;

    std::vector<std::string> part_codes;
    std::vector<std::string> question_codes;
    std::string part;  // the code of the part heading last seen
    // Starts true so that the first part heading passes. Each later part heading then checks that
    // the part before it got at least one question.
    bool part_has_question = true;
    // Skips the title heading (index 0) and END OF DOCUMENT (the last).
    for (std::size_t h = 1; h + 1 < headings.size(); ++h) {
      const Heading& heading = headings[h];
      const std::string text = heading.text;
      const std::string lower = platform::AsciiLower(text);
      if (heading.level == 1) {
        // The code is the two characters at positions 5 and 6, then a space, and size > 8 needs a
        // name of at least one character. For example, "Part AN Annuities" gives part "AN".
        ASSERT_TRUE(text.starts_with("Part ") && text.size() > 8 && text[7] == ' ') << text;
        EXPECT_TRUE(part_has_question) << "a part without questions before " << text;
        part = text.substr(5, 2);
        part_codes.push_back(part);
        part_has_question = false;
        EXPECT_EQ(text.find(':'), std::string::npos) << text;
        // 75 for part headings; question headings get 83, the width the point files pad them to.
        EXPECT_LE(text.size(), 75u) << text;
        // Case-insensitive: "tq" appears in a part heading exactly when the part is TQ.
        EXPECT_EQ(lower.find("tq") != std::string::npos, part == "TQ") << text;
        EXPECT_EQ(lower.find("end of document"), std::string::npos) << text;
        continue;
      }
      ASSERT_EQ(heading.level, 2) << text;
      // The code is the text up to the first space; a heading with no space is all code.
      const std::string code = text.substr(0, text.find(' '));
      ASSERT_FALSE(part.empty()) << "question before any part: " << text;
      EXPECT_TRUE(code.starts_with(part)) << text;
      part_has_question = true;
      question_codes.push_back(code);
      EXPECT_LE(text.size(), 83u) << text;
      EXPECT_EQ(lower.find("part "), std::string::npos) << text;
      EXPECT_EQ(lower.find("end of document"), std::string::npos) << text;
      EXPECT_EQ(lower.find("tq") != std::string::npos, code.starts_with("TQ")) << text;
      EXPECT_EQ(text.find("TQ") != std::string::npos, code.starts_with("TQ")) << text;
      ASSERT_TRUE(doc.Bookmarks().Exists(code)) << file << " " << code;
      // The question's bookmark must begin exactly at its heading paragraph.
      EXPECT_EQ(doc.Bookmarks().Item(code).Start(), heading.paragraph.Range().Start()) << code;
      // A family member's code ends in 'm'. Its set-up code drops the last two characters and adds
      // "m", so "AN05am" gives "AN05" plus "m", that is "AN05m".
      if (code.back() == 'm') {
        const std::string set_up = code.substr(0, code.size() - 2) + "m";
        ASSERT_TRUE(doc.Bookmarks().Exists(set_up)) << code;
        const word::Range passage = doc.Bookmarks().Item(set_up).Range();
        // The set-up passage ends before the member's heading ends, so it sits ahead of the
        // member.
        EXPECT_LT(passage.End(), heading.paragraph.Range().End());
        EXPECT_EQ(passage.Paragraphs().Item(1).Format().SpaceBefore(), question_space) << set_up;
        ++family_members[set_up];
      }
    }
    // The last part of the document also needs a question.
    EXPECT_TRUE(part_has_question) << file;
    // The user questions are the first document's, and only its headings hold "TQ".
    EXPECT_EQ(std::count(part_codes.begin(), part_codes.end(), "TQ"), first_document ? 1 : 0)
        << file;
    first_document = false;
    // Each code listed in the settings line needs a part heading in this document.
    std::istringstream listed(codes);
    for (std::string code; listed >> code;) {
      EXPECT_NE(std::find(part_codes.begin(), part_codes.end(), code), part_codes.end())
          << file << " lacks part " << code;
    }
    for (const std::string& code : question_codes) {
      // A substring search in the raw codes string, not a token match.
      EXPECT_NE(codes.find(code.substr(0, 2)), std::string::npos) << code << " not listed";
    }
  }
  EXPECT_GE(std::count_if(family_members.begin(), family_members.end(),
                          [](const auto& family) { return family.second >= 3; }),
            2);
}

// The headings of a document of the folder, or all paragraphs of a catalog, as texts.
std::vector<std::string> ParagraphTexts(const std::string& path, bool headings_only) {
  // A fresh application for each call, so nothing stays open between files.
  word::Application app;
  word::Document doc = app.Documents().Open(path);
  std::vector<std::string> out;
  word::Paragraphs paragraphs = doc.Paragraphs();
  for (long i = 1; i <= paragraphs.Count(); ++i) {
    word::Paragraph p = paragraphs.Item(i);
    // Body text is skipped only for documents; catalogs keep every paragraph.
    if (headings_only && p.OutlineLevel() >= 10) continue;
    std::string text = p.Range().Text();
    text.pop_back();
    out.push_back(text);
  }
  return out;
}

// The catalogued demo title: its point files list the six parts, the user questions first, with
// every question in order; the catalogs hold every heading; a run over the user questions alone
// leaves everything else byte for byte.
TEST_F(DemoTitle, CatalogListsEveryPartAndQuestionInOrder) {
  // Builds the catalogs and point files that the checks below read.
  CatalogDemoTitle(written_);
  const std::string code = names_.title_code;
  const testbank::PFile points(Folder(), code);
  std::vector<std::string> parts, expected_parts, questions, expected_questions;
  // Part records are read from index 2 up to count + 1.
  for (std::int16_t k = 2; k <= points.nUParts() + 1; ++k) {
    parts.push_back(points.gUPart(k));
    const auto range = points.qURange(k);
    ASSERT_EQ(range.size(), 3u) << points.gUPart(k);
    // The range's second and third fields are each raised by one to bound the question indices
    // passed to the getter.
    for (int q = std::stoi(range[1]) + 1; q <= std::stoi(range[2]) + 1; ++q) {
      questions.push_back(points.gTQues(static_cast<std::int16_t>(q)));
    }
  }
  for (std::int16_t k = 2; k <= points.nParts() + 1; ++k) {
    parts.push_back(points.gPart(k));
    const auto range = points.qRange(k);
    ASSERT_EQ(range.size(), 3u) << points.gPart(k);
    for (int q = std::stoi(range[1]) + 1; q <= std::stoi(range[2]) + 1; ++q) {
      questions.push_back(points.gQues(static_cast<std::int16_t>(q)));
    }
  }
  // The counters start at 1 and are pre-incremented, so the first part and the first question are
  // numbered 2, matching the loops above. User and main records count separately.
  int user_record = 1, record = 1;
  int user_question = 1, question = 1;
  for (const DemoDocument& doc : DemoDocuments()) {
    for (const DemoPart& part : doc.parts) {
      const bool user = part.code == "TQ";
      // Headings reach the point files with their paragraph marks.
      expected_parts.push_back("Part " + part.code + " " + part.title + "\r--" +
                               std::to_string(user ? ++user_record : ++record));
      for (const DemoQuestion& q : part.questions) {
        // Set-up passages have no heading of their own in the point files.
        if (q.IsSetUp()) continue;
        const std::string heading = q.code + " " + q.title + "\r";
        // Pads the heading, mark included, with spaces to 83 characters before "--" and the
        // number. A 20-character heading gets 63 spaces. The heading must be at most 83
        // characters, or the subtraction wraps.
        expected_questions.push_back(heading + std::string(83 - heading.size(), ' ') + "--" +
                                     std::to_string(user ? ++user_question : ++question));
      }
    }
  }
  EXPECT_EQ(parts, expected_parts);
  // Six parts, TQ among them.
  EXPECT_EQ(parts.size(), 6u);
  EXPECT_EQ(questions, expected_questions);

  std::vector<std::string> main_catalog;
  const auto documents = DocumentLines();
  // The main catalog covers the documents after the first, in settings order, ending with a blank
  // paragraph and CATALOG COMPLETE.
  for (std::size_t i = 1; i < documents.size(); ++i) {
    for (const std::string& heading :
         ParagraphTexts(platform::JoinPath(Folder(), documents[i].first), true)) {
      main_catalog.push_back(heading);
    }
  }
  main_catalog.insert(main_catalog.end(), {"", "CATALOG COMPLETE"});
  EXPECT_EQ(ParagraphTexts(platform::JoinPath(Folder(), names_.catalog), false), main_catalog);
  // The user catalog is built from the first document alone.
  std::vector<std::string> user_catalog =
      ParagraphTexts(platform::JoinPath(Folder(), documents[0].first), true);
  user_catalog.insert(user_catalog.end(), {"", "CATALOG COMPLETE"});
  const std::string user_catalog_file = platform::JoinPath(Folder(), code + "TQcatalog.doc");
  EXPECT_EQ(ParagraphTexts(user_catalog_file, false), user_catalog);

  // The user questions alone.
  auto bytes = [&](const std::string& name) {
    return TempDir::ReadFile(platform::JoinPath(Folder(), name));
  };
  // The main catalog and the main point files are captured before the run, because a
  // user-questions-only update must leave them byte for byte.
  const std::vector<std::string> kept = {names_.catalog, code + "QPoint.txt", code + "PPoint.txt"};
  std::vector<std::string> before;
  for (const std::string& name : kept) before.push_back(bytes(name));
  // TQPoint is already current, so the run must also write it back unchanged.
  const std::string user_questions = bytes(code + "TQPoint.txt");
  testbank::TestBankCollection bank;
  bank.TestBankDir(Folder());
  bank.IniFileName(names_.settings_file);
  bank.LoadIniData();
  // Answers every prompt without interaction: it goes on past format warnings and declines
  // printing. A refusal or a replace offer fails the test, since a freshly catalogued title should
  // reach neither.
  struct NoPrompts : testbank::CatalogPrompts {
    void Progress(const std::string&, float) override {}
    bool FormatWarning(const std::string&) override { return true; }
    bool OfferPrint(const std::string&) override { return false; }
    void RefuseCatalog(const std::string&) override { ADD_FAILURE(); }
    bool ReplaceNonCatalog(const std::string&) override {
      ADD_FAILURE();
      return false;
    }
  } prompts;
  word::Application app;
  // kUserQuestions limits the run to the user-questions document and its catalog.
  testbank::UpdateCatalog(app, bank, {Folder(), code, names_.catalog, code + "TQcatalog.doc"},
                          testbank::CatalogScope::kUserQuestions, prompts);
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(bytes(kept[i]), before[i]) << kept[i];
  EXPECT_EQ(bytes(code + "TQPoint.txt"), user_questions);
}

// Inside each question: one hidden answer marker paragraph whose letter, a link, names the choice
// that shows the answer, five choices after the hidden marker "/\" in either layout, and a hidden
// last paragraph "xlAddress" and the part's sheet.
TEST_F(DemoTitle, QuestionsCarryTheirMarkersChoicesAndSheet) {
  word::Application app;
  std::set<ChoiceLayout> layouts;
  for (const DemoDocument& demo : DemoDocuments()) {
    word::Document doc = Open(app, demo.file_name);
    const std::string all = doc.Content().Text();
    // Scans the whole text. After "{ANSWER:" (8 characters) any spaces are skipped, and the next
    // character must be a letter from A to E.
    for (std::size_t at = all.find("{ANSWER:"); at != std::string::npos;
         at = all.find("{ANSWER:", at + 1)) {
      std::size_t letter = at + 8;
      while (all[letter] == ' ') ++letter;
      EXPECT_TRUE(all[letter] >= 'A' && all[letter] <= 'E') << demo.file_name << " " << at;
    }
    for (const DemoPart& part : demo.parts) {
      for (const DemoQuestion& q : part.questions) {
        std::vector<std::string> texts;
        std::vector<word::Paragraph> paragraphs;
        // Paragraphs of the question's bookmark, with the texts keeping their '\r'.
        const word::Paragraphs listed = doc.Bookmarks().Item(q.code).Range().Paragraphs();
        for (long i = 1; i <= listed.Count(); ++i) {
          paragraphs.push_back(listed.Item(i));
          texts.push_back(paragraphs.back().Range().Text());
        }
        if (q.IsSetUp()) {
          // A set-up bookmark holds its one paragraph; the hidden sheet line follows outside it.
          ASSERT_EQ(texts.size(), 1u) << q.code;
          const long end = doc.Bookmarks().Item(q.code).End();
          // The collapsed range at the bookmark end selects the paragraph right after the
          // bookmark.
          const word::Range after = doc.Range(end, end).Paragraphs().Item(1).Range();
          EXPECT_EQ(after.Text(), "xlAddress " + part.sheet + "\r") << q.code;
          EXPECT_EQ(after.Font().Hidden(), true) << q.code;
          continue;
        }
        ASSERT_EQ(texts.back(), "xlAddress " + part.sheet + "\r") << q.code;
        EXPECT_EQ(paragraphs.back().Range().Font().Hidden(), true) << q.code;
        // The first paragraph beginning "{ANSWER: "; the count below requires it to be the only
        // paragraph holding "{ANSWER:".
        const auto marker = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
          return t.starts_with("{ANSWER: ");
        });
        ASSERT_NE(marker, texts.end()) << q.code;
        EXPECT_EQ(std::count_if(
                      texts.begin(), texts.end(),
                      [](const std::string& t) { return t.find("{ANSWER:") != std::string::npos; }),
                  1)
            << q.code;
        const word::Paragraph& marker_paragraph = paragraphs[marker - texts.begin()];
        EXPECT_EQ(marker_paragraph.Range().Font().Hidden(), true) << q.code;
        // The single field is the link that supplies the letter.
        EXPECT_EQ(marker_paragraph.Range().Fields().Count(), 1) << q.code;
        // The choices start on the next paragraph; the one after "<letter>. " shows the answer.
        const char key = (*marker)[9];
        std::string choices;
        // Concatenates the consecutive paragraphs after the marker that begin "/\", each keeping
        // its '\r'.
        for (auto it = marker + 1; it != texts.end() && it->starts_with("/\\"); ++it) {
          choices += *it;
          // Students see the letter, not the marker before it.
          const long start = paragraphs[it - texts.begin()].Range().Start();
          // The two marker characters are hidden and the letter after them is visible.
          EXPECT_EQ(doc.Range(start, start + 2).Font().Hidden(), true) << q.code;
          EXPECT_EQ(doc.Range(start + 2, start + 3).Font().Hidden(), false) << q.code;
        }
        ASSERT_TRUE(choices.starts_with("/\\a. ")) << q.code;
        // The key letter is lowered, so 'C' looks for "c. "; in the one-line layout all choices
        // share one paragraph.
        const std::size_t shown =
            choices.find(std::string(1, static_cast<char>(key - 'A' + 'a')) + ". ");
        ASSERT_NE(shown, std::string::npos) << q.code;
        const std::string answer = CellText(cells_.At(q.code, q.answer));
        // The cell text must follow "x. " at once. The check that comes next, a space or '\r'
        // after it, stops "1,234" from matching inside "1,2345".
        EXPECT_EQ(choices.substr(shown + 3, answer.size()), answer) << q.code;
        const std::string after_answer = choices.substr(shown + 3 + answer.size(), 1);
        EXPECT_TRUE(after_answer == " " || after_answer == "\r") << q.code;
        // Five spaces before "b. " mean one line, and "e. " on its own paragraph means separate
        // lines. Anything else becomes ChoiceLayout{-1}, which fails the comparison.
        const ChoiceLayout layout =
            choices.find("     b. ") != std::string::npos   ? ChoiceLayout::kOneLine
            : choices.find("\r/\\e. ") != std::string::npos ? ChoiceLayout::kSeparateLines
                                                            : ChoiceLayout{-1};
        EXPECT_EQ(layout, q.layout) << q.code;
        layouts.insert(layout);
      }
    }
  }
  // The demo must use both layouts somewhere.
  EXPECT_EQ(layouts.size(), 2u);
}

// Every field is a LINK into the laid workbook naming a cell of the book, and shows that cell's
// display text already; an update through the book changes nothing.
TEST_F(DemoTitle, EveryLinkNamesACellOfTheWorkbookAndShowsItsText) {
  word::Application app;
  // Answers links from the in-memory book under the laid path, so no workbook file is needed.
  BookLinkSource source(book_, LaidWorkbook());
  app.SetLinkSource(&source);
  long links = 0;
  for (const DemoDocument& demo : DemoDocuments()) {
    word::Document doc = Open(app, demo.file_name);
    std::vector<std::string> results;
    for (word::Field field : doc.Fields()) {
      const auto request = word::ParseLinkCode(field.Code().Text());
      // Every field must parse as a LINK; any other field kind stops the test.
      ASSERT_TRUE(request.has_value()) << field.Code().Text();
      EXPECT_EQ(request->file, LaidWorkbook());
      const auto cell = ParseCellItem(request->item);
      ASSERT_TRUE(cell.has_value()) << request->item;
      const auto sheet = book_.FindSheet(cell->sheet);
      ASSERT_TRUE(sheet.has_value()) << request->item;
      EXPECT_TRUE(book_.HasFormula(*sheet, cell->at)) << request->item;
      EXPECT_EQ(field.Result().Text(), book_.GetText(*sheet, cell->at)) << request->item;
      results.push_back(field.Result().Text());
      ++links;
    }
    // Update returning 0 means no field failed, and the results must then be identical to the
    // texts already saved.
    EXPECT_EQ(doc.Fields().Update(), 0) << demo.file_name;
    std::vector<std::string> updated;
    for (word::Field field : doc.Fields()) updated.push_back(field.Result().Text());
    EXPECT_EQ(updated, results) << demo.file_name;
  }
  EXPECT_GT(links, 100);
}

// The title once laid where its paths point: its workbook file answers every LINK with the text
// the documents already show, and a recalculation in a running spreadsheet application gives the
// documents new numbers.
class LaidDemoTitle : public DemoTitle {
 protected:
  // Runs after the base constructor has written the title. Afterwards the files live only under
  // laid_, so use LaidFolder, not Folder.
  LaidDemoTitle() { std::filesystem::rename(written_, laid_); }

  // Every LINK result of every document, in order.
  static std::vector<std::string> Results(word::Application& app, const std::string& folder) {
    std::vector<std::string> results;
    for (const DemoDocument& demo : DemoDocuments()) {
      word::Document doc = app.Documents().Open(platform::JoinPath(folder, demo.file_name));
      // Closing without saving keeps the files as written, so each call starts from the same
      // documents.
      EXPECT_EQ(doc.Fields().Update(), 0) << demo.file_name;
      for (word::Field field : doc.Fields()) results.push_back(field.Result().Text());
      doc.Close(word::SaveOptions::kDoNotSaveChanges);
    }
    return results;
  }
  std::string LaidFolder() const { return platform::JoinPath(laid_, names_.folder); }

  // A spreadsheet application with the program's add-in installed through a loader workbook.
  static void InstallAddIn(office::excel::Application& xl) {
    office::excel::Workbook loader = xl.Workbooks().Add();
    // A defined name on a throwaway workbook holds the install string, and Run executes it; the
    // loader is closed unsaved.
    loader.Names().Add("corv_addin", "=\"" + std::string(program::kInstallCorvaneAddIn) + "\"");
    xl.Run("corv_addin");
    loader.Close(false);
  }
};

TEST_F(LaidDemoTitle, TheWorkbookFileAnswersEveryLinkWithTheTextShown) {
  std::vector<std::string> shown;
  {
    word::Application app;
    for (const DemoDocument& demo : DemoDocuments()) {
      word::Document doc = app.Documents().Open(platform::JoinPath(LaidFolder(), demo.file_name));
      for (word::Field field : doc.Fields()) shown.push_back(field.Result().Text());
    }
  }
  // Reads the workbook file itself rather than the in-memory book.
  office::excel::WorkbookLinkSource source;
  word::Application app;
  app.SetLinkSource(&source);
  EXPECT_EQ(Results(app, LaidFolder()), shown);
}

TEST_F(LaidDemoTitle, ARecalculationGivesTheDocumentsNewNumbers) {
  office::excel::Application xl(program::ExcelSetup(""));
  InstallAddIn(xl);
  office::excel::Workbook workbook = xl.Workbooks().Open(LaidWorkbook());
  office::excel::WorkbookLinkSource source;
  // Watch lets the links read the running application's current values, so a recalculation shows
  // up in the next update.
  source.Watch(xl);
  word::Application app;
  app.SetLinkSource(&source);
  const std::vector<std::string> before = Results(app, LaidFolder());
  xl.Calculate();
  const std::vector<std::string> after = Results(app, LaidFolder());
  ASSERT_EQ(after.size(), before.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  // More than half of the results must differ after the new draw.
  EXPECT_GT(changed, before.size() / 2);
  EXPECT_EQ(Results(app, LaidFolder()), after);  // a second update without a recalculation
}

TEST_F(LaidDemoTitle, TheWorkbookNeedsTheProgramsAddIn) {
  office::excel::Application without(program::ExcelSetup(""));
  without.Workbooks().Open(LaidWorkbook());
  without.Calculate();
  // Without the add-in, the parameter cell's formula cannot resolve, and Excel shows #NAME?.
  EXPECT_EQ(without.Worksheets()("Parameters").Range("B4").Text(), "#NAME?");

  office::excel::Application with(program::ExcelSetup(""));
  InstallAddIn(with);
  with.Workbooks().Open(LaidWorkbook());
  with.Calculate();
  const std::string real_rate = with.Worksheets()("Parameters").Range("B4").Text();
  // With the add-in, the same cell shows a percentage.
  EXPECT_NE(real_rate.find('%'), std::string::npos) << real_rate;
}

}  // namespace
}  // namespace tools
