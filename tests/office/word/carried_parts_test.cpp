// Copy and paste between documents carry what the copied text refers to in its package: the
// pictures' parts under relationship ids free in the target, the lists' definitions under numIds
// of their own, the notes renumbered; comments stay behind with their marks; a table copied from
// the middle of one row to the middle of another stays a table of the rows it touches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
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
#include "support/libreoffice.h"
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

  // Saves the document as name.docx and has LibreOffice convert it, which it refuses to do for a
  // file it cannot open.
  void ExpectLibreOfficeOpens(Document& doc, const std::string& name) {
    doc.SaveAs(dir.File(name + ".docx"));
    const std::string cmd = "cd '" + dir.Path() + "' && " +
                            corvane::testing::Soffice(dir.File("profile")) + " --convert-to odt " +
                            name + ".docx >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File(name + ".odt"))) << name;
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

// A source part that uses prefixes it never declares: those of the office formats are declared
// where the markup goes, markup of any other is left out, and the saved file opens.
TEST_F(CarriedPartsTest, MarkupOfPrefixesTheSourceNeverDeclaredIsDeclaredOrLeftOut) {
  const std::string ct = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  const std::string undeclared =
      std::string("<w:document ") + corvane::testing::kRichNamespaces +
      "><w:body><w:p><w:pPr><zz:keep zz:val=\"1\"/><w15:collapsed w:val=\"0\"/></w:pPr>"
      "<w:r zz:mark=\"1\"><w:rPr><zz:glow/><w14:ligatures w14:val=\"1\"/></w:rPr><w:t>Kept</w:t>"
      "</w:r><w:r><zz:odd><w:t>lost</w:t></zz:odd></w:r><w:r><w:footnoteReference w:id=\"1\"/>"
      "</w:r></w:p></w:body></w:document>";
  const std::string notes =
      std::string("<w:footnotes ") + corvane::testing::kRichNamespaces +
      "><w:footnote w:id=\"1\"><w:p><w:r><zz:odd/><w:t>Note</w:t></w:r></w:p></w:footnote>"
      "</w:footnotes>";
  Document target = word.Documents().Add();
  PasteWhole(MakeDocxWith(undeclared, {{"word/footnotes.xml", ct + "footnotes+xml", notes,
                                        "footnotes", "rId9"}}),
             target);
  EXPECT_EQ(Spelled(platform::DecodeUtf8(target.Content().Text())), "Kept#¶¶");
  const SavedPackage saved = Save(target);  // every prefix of the saved parts is declared
  EXPECT_THAT(saved.Footnotes(), ElementsAre("Note"));
  for (const char* part : {"word/document.xml", "word/footnotes.xml"}) {
    const std::string* xml = ooxml::FindPart(saved.Parts(), part);
    ASSERT_NE(xml, nullptr) << part;
    EXPECT_EQ(xml->find("zz:"), std::string::npos) << part;
  }
  EXPECT_EQ(saved.All("w14:ligatures").size(), 1u);
  EXPECT_EQ(saved.All("w15:collapsed").size(), 1u);

  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  ExpectLibreOfficeOpens(target, "prefixes");
}

TEST_F(CarriedPartsTest, AChainOfPartsIsCarriedWholeHoweverLong) {
  // A picture whose part relates to the next part, that to the next, and so on: deeper than a
  // walk that recursed along it could go.
  constexpr int kLength = 20'000;
  const auto name = [](int i) { return "word/media/p" + std::to_string(i) + ".bin"; };
  std::vector<corvane::testing::ExtraPart> parts;
  for (int i = 0; i < kLength; ++i) {
    parts.push_back({name(i), "application/octet-stream", "part " + std::to_string(i),
                     i == 0 ? "image" : "", "rId8"});
    if (i + 1 < kLength) {
      parts.push_back(
          {ooxml::RelsPartName(name(i)), "application/vnd.openxmlformats-package.relationships+xml",
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/image\" Target=\"p" +
               std::to_string(i + 1) + ".bin\"/></Relationships>",
           "", ""});
    }
  }
  Document target = word.Documents().Add();
  PasteWhole(MakeDocxWith(std::string("<w:document ") + corvane::testing::kRichNamespaces +
                              "><w:body><w:p>" + corvane::testing::PictureRun("rId8") +
                              "</w:p></w:body></w:document>",
                          parts),
             target);
  const SavedPackage saved = Save(target);
  ASSERT_THAT(saved.Pictures(), ElementsAre("part 0"));
  std::map<std::string, const std::string*> by_name;
  for (const auto& [part, bytes] : saved.Parts()) by_name[part] = &bytes;
  for (int i = 0; i < kLength; ++i) {
    SCOPED_TRACE(name(i));
    ASSERT_TRUE(by_name.count(name(i)));
    EXPECT_EQ(*by_name[name(i)], "part " + std::to_string(i));
    const auto rels = by_name.find(ooxml::RelsPartName(name(i)));
    if (i + 1 == kLength) {
      EXPECT_EQ(rels, by_name.end());
      continue;
    }
    ASSERT_NE(rels, by_name.end());
    EXPECT_NE(rels->second->find("Target=\"p" + std::to_string(i + 1) + ".bin\""),
              std::string::npos);
  }
}

// Two part names that differ only in case name one part to a reader of the package.
TEST_F(CarriedPartsTest, PastedPartsTakeNamesNoPartHasInAnyCase) {
  const auto picture_docx = [](const std::vector<std::string>& names) {
    std::string body;
    std::vector<corvane::testing::ExtraPart> parts;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string id = "rId" + std::to_string(i + 8);
      body += "<w:p>" + corvane::testing::PictureRun(id) + "</w:p>";
      parts.push_back({"word/media/" + names[i], "image/png", names[i], "image", id});
    }
    return MakeDocxWith(std::string("<w:document ") + corvane::testing::kRichNamespaces +
                            "><w:body>" + body + "</w:body></w:document>",
                        parts);
  };
  Document target = word.Documents().Open(dir.WriteFile("target.docx", picture_docx({"a.png"})));
  // Of one source, names that differ only in case; then the target's own part under another case.
  PasteWhole(picture_docx({"A.png", "B.png", "b.PNG"}), target);
  PasteWhole(picture_docx({"a.png"}), target);
  const SavedPackage saved = Save(target);
  EXPECT_THAT(saved.Pictures(), ElementsAre("a.png", "A.png", "B.png", "b.PNG", "a.png"));
  std::set<std::string> folded;
  for (const auto& [name, bytes] : saved.Parts()) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folded.insert(lower).second) << name;
  }
  EXPECT_EQ(folded.count("word/media/a.png") + folded.count("word/media/a_2.png") +
                folded.count("word/media/b.png") + folded.count("word/media/b_2.png"),
            4u);

  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  ExpectLibreOfficeOpens(target, "cases");
}

}  // namespace
}  // namespace office::word
