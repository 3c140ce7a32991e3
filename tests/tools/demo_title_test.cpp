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
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "program/excel_setup.h"
#include "program/macro_actions.h"
#include "support/temp_dir.h"

namespace tools {
namespace {

namespace word = office::word;
using corvane::testing::TempDir;

// The title written into one folder with its paths naming another, as lay_data_folder does, and
// the same draw of the workbook that the documents show.
class DemoTitle : public ::testing::Test {
 protected:
  DemoTitle()
      : written_(temp_.File("laying")),
        laid_(temp_.File("Corvane")),
        book_(engine_),
        cells_(FillDemoWorkbook(book_)) {
    WriteDemoTitle(written_, laid_);
    EXPECT_TRUE(DrawWithoutErrors(book_, cells_, kDemoDrawSeed));
  }

  std::string Folder() const { return platform::JoinPath(written_, names_.folder); }
  std::string LaidWorkbook() const {
    return platform::JoinPath(platform::JoinPath(laid_, names_.folder), names_.workbook);
  }
  word::Document Open(word::Application& app, const std::string& file) {
    return app.Documents().Open(platform::JoinPath(Folder(), file));
  }
  std::string CellText(const DemoCellRef& ref) const {
    return book_.GetText(*book_.FindSheet(ref.sheet), ref.at);
  }
  // The settings file's document lines: file name and part codes, in file order.
  std::vector<std::pair<std::string, std::string>> DocumentLines() const {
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
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = platform::ReadTextLines(path);
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("#") || line.find("/\\") != std::string::npos) << line;
  }
  EXPECT_EQ(platform::LastSettingValue(lines, "XL"), names_.workbook);
  EXPECT_EQ(platform::LastSettingValue(lines, "CAT"), names_.catalog);
  EXPECT_EQ(platform::LastSettingValue(lines, "DOCDIR"),
            platform::JoinPath(laid_, "UserDocuments"));
  const auto docs = DocumentLines();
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
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4) << file;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 4) << file;
  }
}

// Headings: part headings hold "Part " and their part code, question headings begin with a code
// that names a bookmark starting at the heading, only user questions hold "TQ", and the last
// heading is "END OF DOCUMENT". Families have their set-up bookmark outside any heading.
TEST_F(DemoTitle, HeadingsAndBookmarksFollowTheTestbankConventions) {
  word::Application app;
  std::map<std::string, int> family_members;  // by set-up bookmark
  for (const auto& [file, codes] : DocumentLines()) {
    word::Document doc = Open(app, file);
    std::vector<std::string> part_codes;
    std::vector<std::string> question_codes;
    std::string last_heading;
    word::Paragraphs paragraphs = doc.Paragraphs();
    for (long i = 1; i <= paragraphs.Count(); ++i) {
      word::Paragraph p = paragraphs.Item(i);
      if (p.OutlineLevel() >= 10) continue;
      std::string text = p.Range().Text();
      text.pop_back();  // the paragraph mark
      last_heading = text;
      if (text == "END OF DOCUMENT") continue;
      if (text.starts_with("Part ")) {
        part_codes.push_back(text.substr(5, 2));
        EXPECT_EQ(text.find("TQ") != std::string::npos, text.substr(5, 2) == "TQ") << text;
        continue;
      }
      const std::string code = text.substr(0, text.find(' '));
      question_codes.push_back(code);
      EXPECT_EQ(platform::AsciiLower(text).find("part "), std::string::npos) << text;
      EXPECT_EQ(platform::AsciiLower(text).find("tq") != std::string::npos, code.starts_with("TQ"))
          << text;
      ASSERT_TRUE(doc.Bookmarks().Exists(code)) << file << " " << code;
      EXPECT_EQ(doc.Bookmarks().Item(code).Start(), p.Range().Start()) << code;
      if (code.back() == 'm') {
        const std::string set_up = code.substr(0, code.size() - 2) + "m";
        ASSERT_TRUE(doc.Bookmarks().Exists(set_up)) << code;
        EXPECT_LT(doc.Bookmarks().Item(set_up).End(), p.Range().End());
        ++family_members[set_up];
      }
    }
    EXPECT_EQ(last_heading, "END OF DOCUMENT") << file;
    std::istringstream listed(codes);
    for (std::string part; listed >> part;) {
      EXPECT_NE(std::find(part_codes.begin(), part_codes.end(), part), part_codes.end())
          << file << " lacks part " << part;
      EXPECT_TRUE(std::any_of(question_codes.begin(), question_codes.end(),
                              [&](const std::string& c) { return c.starts_with(part); }))
          << file << " has no question of part " << part;
    }
    for (const std::string& code : question_codes) {
      EXPECT_NE(codes.find(code.substr(0, 2)), std::string::npos) << code << " not listed";
    }
  }
  EXPECT_GE(std::count_if(family_members.begin(), family_members.end(),
                          [](const auto& family) { return family.second >= 3; }),
            2);
}

// Inside each question: one hidden answer marker paragraph whose letter (a link or not) names the
// choice that shows the answer, five choices after "/\" in either layout, and a hidden last
// paragraph "xlAddress" and the part's sheet.
TEST_F(DemoTitle, QuestionsCarryTheirMarkersChoicesAndSheet) {
  word::Application app;
  std::set<ChoiceLayout> layouts;
  std::set<bool> linked_keys;
  for (const DemoDocument& demo : DemoDocuments()) {
    word::Document doc = Open(app, demo.file_name);
    const std::string all = doc.Content().Text();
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
        const word::Paragraphs listed = doc.Bookmarks().Item(q.code).Range().Paragraphs();
        for (long i = 1; i <= listed.Count(); ++i) {
          paragraphs.push_back(listed.Item(i));
          texts.push_back(paragraphs.back().Range().Text());
        }
        ASSERT_EQ(texts.back(), "xlAddress " + part.sheet + "\r") << q.code;
        EXPECT_EQ(paragraphs.back().Range().Font().Hidden(), true) << q.code;
        if (q.IsSetUp()) continue;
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
        linked_keys.insert(marker_paragraph.Range().Fields().Count() > 0);
        // The choices start on the next paragraph; the one after "<letter>. " shows the answer.
        const char key = (*marker)[9];
        std::string choices;
        for (auto it = marker + 1; it != texts.end() && it->starts_with("/\\"); ++it) {
          choices += *it;
        }
        ASSERT_TRUE(choices.starts_with("/\\a. ")) << q.code;
        const std::size_t shown =
            choices.find(std::string(1, static_cast<char>(key - 'A' + 'a')) + ". ");
        ASSERT_NE(shown, std::string::npos) << q.code;
        const std::string answer = CellText(cells_.At(q.code, q.answer));
        EXPECT_EQ(choices.substr(shown + 3, answer.size()), answer) << q.code;
        const std::string after_answer = choices.substr(shown + 3 + answer.size(), 1);
        EXPECT_TRUE(after_answer == " " || after_answer == "\r") << q.code;
        const ChoiceLayout layout =
            choices.find("     b. ") != std::string::npos   ? ChoiceLayout::kOneLine
            : choices.find("\r/\\e. ") != std::string::npos ? ChoiceLayout::kSeparateLines
                                                            : ChoiceLayout{-1};
        EXPECT_EQ(layout, q.layout) << q.code;
        layouts.insert(layout);
      }
    }
  }
  EXPECT_EQ(layouts.size(), 2u);
  EXPECT_EQ(linked_keys.size(), 2u);
}

// Every field is a LINK into the laid workbook naming a cell of the book, and shows that cell's
// display text already; an update through the book changes nothing.
TEST_F(DemoTitle, EveryLinkNamesACellOfTheWorkbookAndShowsItsText) {
  word::Application app;
  BookLinkSource source(book_, LaidWorkbook());
  app.SetLinkSource(&source);
  long links = 0;
  for (const DemoDocument& demo : DemoDocuments()) {
    word::Document doc = Open(app, demo.file_name);
    std::vector<std::string> results;
    for (word::Field field : doc.Fields()) {
      const auto request = word::ParseLinkCode(field.Code().Text());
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
  LaidDemoTitle() { std::filesystem::rename(written_, laid_); }

  // Every LINK result of every document, in order.
  static std::vector<std::string> Results(word::Application& app, const std::string& folder) {
    std::vector<std::string> results;
    for (const DemoDocument& demo : DemoDocuments()) {
      word::Document doc = app.Documents().Open(platform::JoinPath(folder, demo.file_name));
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
  source.Watch(xl);
  word::Application app;
  app.SetLinkSource(&source);
  const std::vector<std::string> before = Results(app, LaidFolder());
  xl.Calculate();
  const std::vector<std::string> after = Results(app, LaidFolder());
  ASSERT_EQ(after.size(), before.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_GT(changed, before.size() / 2);
  EXPECT_EQ(Results(app, LaidFolder()), after);  // a second update without a recalculation
}

TEST_F(LaidDemoTitle, TheWorkbookNeedsTheProgramsAddIn) {
  office::excel::Application without(program::ExcelSetup(""));
  without.Workbooks().Open(LaidWorkbook());
  without.Calculate();
  EXPECT_EQ(without.Worksheets()("Parameters").Range("B4").Text(), "#NAME?");

  office::excel::Application with(program::ExcelSetup(""));
  InstallAddIn(with);
  with.Workbooks().Open(LaidWorkbook());
  with.Calculate();
  const std::string real_rate = with.Worksheets()("Parameters").Range("B4").Text();
  EXPECT_NE(real_rate.find('%'), std::string::npos) << real_rate;
}

}  // namespace
}  // namespace tools
