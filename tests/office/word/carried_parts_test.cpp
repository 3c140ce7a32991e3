// Copy and paste between documents carry what the copied text refers to in its package: the
// pictures' parts under relationship ids free in the target, the lists' definitions under numIds
// of their own, the notes renumbered; comments stay behind with their marks; a table copied from
// the middle of one row to the middle of another stays a table of the rows it touches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "office/common/ooxml_package.h"
#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/selection.h"
#include "office/word/rich_question.h"
#include "office/word/saved_package.h"
#include "platform/error.h"
#include "platform/utf8.h"
#include "support/temp_dir.h"
#include "support/xml_namespaces.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocxWith;
using corvane::testing::RichQuestion;
using corvane::testing::RichQuestionDocx;
using corvane::testing::SavedPackage;
using corvane::testing::Spelled;
using corvane::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CarriedPartsTest : public ::testing::Test {
 protected:
  // Copies the whole of a package's document and pastes it at the end of the target.
  void PasteWhole(const std::string& package, Document& target) {
    Document source = word.Documents().Open(
        dir.WriteFile("source" + std::to_string(++sources) + ".docx", package));
    source.Content().Select();
    word.Selection().Copy();
    source.Close();
    target.Activate();
    word.Selection().EndKey(Unit::kStory);
    word.Selection().Paste();
  }
  SavedPackage Save(Document& doc) {
    const std::string path = dir.File("saved" + std::to_string(++saves) + ".docx");
    doc.SaveAs(path);
    EXPECT_THAT(corvane::testing::PackageNamespaceFaults(TempDir::ReadFile(path)), IsEmpty());
    return SavedPackage(TempDir::ReadFile(path));
  }

  TempDir dir;
  Application word;
  int sources = 0, saves = 0;
};

TEST_F(CarriedPartsTest, PicturesOfSourcesSharingARelationshipIdKeepTheirOwnBytes) {
  const std::string own = MakeDocxWith(
      std::string("<w:document ") + corvane::testing::kRichNamespaces + "><w:body><w:p>" +
          corvane::testing::PictureRun("rId8") + "</w:p></w:body></w:document>",
      {{"word/media/image1.png", "image/png", "own", "image", "rId8"}});
  Document target = word.Documents().Open(dir.WriteFile("target.docx", own));
  PasteWhole(RichQuestionDocx({.picture = "first"}), target);
  PasteWhole(RichQuestionDocx({.picture = "second"}), target);
  PasteWhole(RichQuestionDocx({.picture = "first"}), target);  // the same bytes again
  const SavedPackage saved = Save(target);
  EXPECT_THAT(saved.Pictures(), ElementsAre("own", "first", "second", "first"));
  std::vector<std::string> media;
  for (const auto& [name, bytes] : saved.Parts())
    if (name.starts_with("word/media/")) media.push_back(name);
  EXPECT_EQ(media.size(), 3u) << "the same picture twice is one part";

  // Into a new document, whose package has no relationships of its own yet.
  Document fresh = word.Documents().Add();
  PasteWhole(RichQuestionDocx({.picture = "first"}), fresh);
  EXPECT_THAT(Save(fresh).Pictures(), ElementsAre("first"));
}

TEST_F(CarriedPartsTest, ListsOfTwoSourcesKeepTheirOwnDefinitions) {
  Document target = word.Documents().Add();
  PasteWhole(RichQuestionDocx(), target);
  PasteWhole(RichQuestionDocx({.list_format = "bullet", .list_text = "o"}), target);
  // A paragraph numbered through its style, which the target lacks.
  const std::string ct = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  PasteWhole(
      MakeDocxWith(std::string("<w:document ") + corvane::testing::kRichNamespaces +
                       "><w:body><w:p><w:pPr><w:pStyle w:val=\"ListRoman\"/></w:pPr><w:r>"
                       "<w:t>Styled</w:t></w:r></w:p></w:body></w:document>",
                   {{"word/numbering.xml", ct + "numbering+xml",
                     corvane::testing::NumberingPart("upperRoman", "%1."), "numbering", "rId9"},
                    {"word/styles.xml", ct + "styles+xml",
                     std::string("<w:styles ") + corvane::testing::kRichNamespaces +
                         "><w:style w:type=\"paragraph\" w:styleId=\"ListRoman\"><w:name "
                         "w:val=\"List Roman\"/><w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr>"
                         "</w:pPr></w:style></w:styles>",
                     "styles", "rId10"}}),
      target);
  // Each paste is a list of its own: its numbers start again, and the bullets stay bullets.
  const SavedPackage saved = Save(target);
  EXPECT_THAT(saved.ListFormats(),
              ElementsAre("decimal 1", "decimal 1", "bullet 2", "bullet 2", "upperRoman 3"));
  const std::vector<std::string> nsids = saved.ListNsids();
  EXPECT_EQ(std::set<std::string>(nsids.begin(), nsids.end()).size(), 3u)
      << "lists of one source's nsid are told apart";
}

TEST_F(CarriedPartsTest, AFootnotePastedTwiceIsTwoNotesAndCommentsStayBehind) {
  Document target = word.Documents().Add();
  PasteWhole(RichQuestionDocx({.note = "First source."}), target);
  PasteWhole(RichQuestionDocx({.note = "First source."}), target);
  PasteWhole(RichQuestionDocx({.note = "Second source."}), target);
  const SavedPackage saved = Save(target);
  EXPECT_THAT(saved.Footnotes(), ElementsAre("First source.", "First source.", "Second source."));
  std::vector<std::string> ids;
  for (const pugi::xml_node ref : saved.All("w:footnoteReference"))
    ids.push_back(ref.attribute("w:id").value());
  EXPECT_THAT(ids, ElementsAre("1", "2", "3"));
  EXPECT_THAT(saved.All("w:commentReference"), IsEmpty());
  EXPECT_THAT(saved.All("w:commentRangeStart"), IsEmpty());
  EXPECT_EQ(ooxml::FindPart(saved.Parts(), "word/comments.xml"), nullptr);
  // The note's reference stays in the text; the comment's marks go.
  EXPECT_THAT(Spelled(platform::DecodeUtf8(target.Content().Text())),
              ::testing::HasSubstr("Stem with a note# and a comment¶"));
}

TEST_F(CarriedPartsTest, ReferencesWhoseTargetsTheSourceLacksAreDropped) {
  // A damaged source: its note, list and picture are named but not there.
  const std::string damaged =
      MakeDocxWith(std::string("<w:document ") + corvane::testing::kRichNamespaces +
                       "><w:body><w:p><w:r><w:t>Stem</w:t></w:r>"
                       "<w:r><w:footnoteReference w:id=\"4\"/></w:r></w:p>" +
                       corvane::testing::NumberedParagraph("7", "Item") + "<w:p>" +
                       corvane::testing::PictureRun("rId8") + "</w:p></w:body></w:document>",
                   {});
  Document target = word.Documents().Add();
  PasteWhole(damaged, target);
  const SavedPackage saved = Save(target);
  EXPECT_THAT(saved.All("w:footnoteReference"), IsEmpty());
  EXPECT_THAT(saved.All("w:numId"), IsEmpty());
  ASSERT_EQ(saved.All("a:blip").size(), 1u);
  EXPECT_FALSE(saved.All("a:blip")[0].attribute("r:embed")) << "no id the target could own";
}

TEST_F(CarriedPartsTest, IncludeTextBringsThePartsOfWhatItIncludes) {
  const std::string bank = dir.WriteFile("bank.docx", RichQuestionDocx({.picture = "included"}));
  Document doc = word.Documents().Add();
  doc.Fields().Add(doc.Range(), field_type::kIncludeText, "\"" + bank + "\"");
  const SavedPackage saved = Save(doc);
  EXPECT_THAT(saved.Pictures(), ElementsAre("included"));
  EXPECT_THAT(saved.Footnotes(), ElementsAre("Cash flows are at year end."));
  EXPECT_THAT(saved.ListFormats(), ElementsAre("decimal 1", "decimal 1"));
}

// The story position of a place in a range's text, where the end of each cell and row reads as
// "\r\a" and is one character of the story.
long StoryPosition(const std::string& text, std::size_t at) {
  long pos = static_cast<long>(at);
  for (std::size_t i = text.find("\r\a"); i < at; i = text.find("\r\a", i + 1)) --pos;
  return pos;
}

// The rich question's table, copied from a position to another, pasted into "Lead-in tail" (a
// range's text shows the end of a cell or row as "¶¤").
TEST_F(CarriedPartsTest, ATableCopiedFromMidRowToMidRowIsTheRowsItTouches) {
  struct Case {
    const char* from;  // the copy starts after this text's first character
    const char* to;    // and ends after its first character
    const char* pasted;
  };
  const Case cases[] = {
      {"Cash flow", "100", "Lead-in¶Year¶¤Cash flow¶¤¶¤Merged¶¤¶¤1¶¤100¶¤¶¤tail¶"},
      {"Year", "Merged", "Lead-in¶Year¶¤Cash flow¶¤¶¤Merged¶¤¶¤tail¶"},
      {"Second statement", "Cash flow", "Lead-inecond statement¶#¶Year¶¤Cash flow¶¤¶¤tail¶"},
      // from outside the table into its first cell, holding no cell mark
      {"Second statement", "Year", "Lead-inecond statement¶#¶Year¶¤Cash flow¶¤¶¤tail¶"},
      {"Merged", "After the table", "Lead-in¶Merged¶¤¶¤1¶¤100¶¤¶¤Atail¶"},
      {"Cash flow", "flow", "Lead-inash ftail¶"},  // within one cell: text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + std::string(" to ") + c.to);
    Document source = word.Documents().Open(dir.WriteFile("table.docx", RichQuestionDocx()));
    const std::string text = source.Content().Text();
    const long from = StoryPosition(text, text.find(c.from) + 1);
    const long to = StoryPosition(text, text.find(c.to) + 1);
    source.Range(from, to).Select();
    word.Selection().Copy();
    source.Close();
    Document target = word.Documents().Add();
    target.Content().InsertAfter("Lead-in tail");
    target.Range(7, 8).Select();
    word.Selection().Paste();
    EXPECT_EQ(Spelled(platform::DecodeUtf8(target.Content().Text())), c.pasted);
    const SavedPackage saved = Save(target);
    const auto tables = saved.All("w:tbl");
    if (std::string(c.pasted).find("¤") == std::string::npos) {
      EXPECT_THAT(tables, IsEmpty());
    } else {
      ASSERT_EQ(tables.size(), 1u);
      std::vector<std::string> widths;
      for (const pugi::xml_node col : tables[0].child("w:tblGrid").children("w:gridCol"))
        widths.push_back(col.attribute("w:w").value());
      EXPECT_THAT(widths, ElementsAre("2000", "3000"));
      EXPECT_EQ(saved.All("w:gridSpan").size(),
                std::string(c.pasted).find("Merged") == std::string::npos ? 0u : 1u);
    }
    target.Close(SaveOptions::kDoNotSaveChanges);
  }
}

TEST_F(CarriedPartsTest, APrefixNamedInAnAttributeValueIsDeclaredWhereverTheMarkupGoes) {
  const std::string choice =
      std::string("<w:document ") + corvane::testing::kRichNamespaces +
      " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:w16du=\"http://schemas.microsoft.com/office/word/2023/wordml/word16du\" "
      "xmlns:k=\"urn:example:kept\"><w:body><w:p><w:r><mc:AlternateContent><mc:Choice "
      "Requires=\"w16du\"><w:t>new</w:t></mc:Choice><mc:Fallback><w:t>old</w:t></mc:Fallback>"
      "</mc:AlternateContent></w:r><w:r><w:sym w:font=\"Symbol\" w:char=\"F061\" "
      "mc:Ignorable=\"k\"/></w:r></w:p></w:body></w:document>";
  Document target = word.Documents().Add();
  PasteWhole(MakeDocxWith(choice, {}), target);
  const SavedPackage saved = Save(target);
  const std::string* document = ooxml::FindPart(saved.Parts(), "word/document.xml");
  ASSERT_NE(document, nullptr);
  EXPECT_NE(document->find(
                "xmlns:w16du=\"http://schemas.microsoft.com/office/word/2023/wordml/word16du\""),
            std::string::npos);
  EXPECT_NE(document->find("xmlns:k=\"urn:example:kept\""), std::string::npos);
}

}  // namespace
}  // namespace office::word
