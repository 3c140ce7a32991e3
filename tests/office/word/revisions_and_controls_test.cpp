// Tracked insertions, deletions and moves, and content controls around runs and around
// paragraphs: opened, edited elsewhere and saved, they are written back as they were read, their
// shown text is the story's (found and copied), and deleted text is not shown.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "office/common/ooxml_package.h"
#include "office/common/ooxml_xml.h"
#include "office/common/zip_package.h"
#include "office/word/docx_builder.h"
#include "office/word/object_model/word.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::TempDir;

constexpr const char* kIns =
    "<w:ins w:id=\"11\" w:author=\"T. Ward\" w:date=\"2024-03-01T10:00:00Z\">";
constexpr const char* kDel =
    "<w:del w:id=\"12\" w:author=\"T. Ward\" w:date=\"2024-03-01T10:01:00Z\">";
constexpr const char* kRunControl =
    "<w:sdt><w:sdtPr><w:alias w:val=\"Rate\"/><w:tag w:val=\"rate\"/><w:id w:val=\"401\"/>"
    "</w:sdtPr><w:sdtEndPr><w:rPr><w:b/></w:rPr></w:sdtEndPr><w:sdtContent>";
constexpr const char* kBlockControl =
    "<w:sdt><w:sdtPr><w:alias w:val=\"Stem\"/><w:id w:val=\"402\"/></w:sdtPr><w:sdtContent>";

std::string Run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Paragraphs: a plain one the test edits, then one with an insertion, a deletion, a move and a
// control around runs, then a control around two paragraphs, then one with an insertion and a
// control but no objects (written as text rather than as elements), then a plain last one.
std::string Body() {
  return "<w:p>" + Run("Edit here.") + "</w:p><w:p>" + Run("Rates ") + kIns + Run("rose ") +
         "<w:r><w:rPr><w:i/></w:rPr><w:t>sharply</w:t></w:r></w:ins>" + kDel +
         "<w:r><w:delText xml:space=\"preserve\"> and fell</w:delText></w:r></w:del>" +
         "<w:moveFrom w:id=\"13\" w:author=\"T. Ward\"><w:r><w:delText>moved</w:delText></w:r>"
         "</w:moveFrom>" +
         Run(" at ") + kRunControl + Run("5.25%") + "</w:sdtContent></w:sdt>" +
         "<w:moveTo w:id=\"14\" w:author=\"T. Ward\">" + Run(" moved") + "</w:moveTo></w:p>" +
         kBlockControl + "<w:p>" + Run("First of the control.") + "</w:p><w:p>" +
         Run("Second of the control.") + "</w:p></w:sdtContent></w:sdt><w:p>" + Run("Then ") +
         "<w:ins w:id=\"15\" w:author=\"T. Ward\">" + Run("more") + "</w:ins>" + kRunControl +
         Run(" text") + "</w:sdtContent></w:sdt></w:p><w:p>" + Run("Last.") + "</w:p>";
}

class RevisionsAndControls : public ::testing::Test {
 protected:
  RevisionsAndControls() { app.Options().UpdateLinksAtOpen(false); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The document part of a saved file, parsed.
  void Saved(const std::string& path, pugi::xml_document& doc) {
    const ZipParts parts = ReadZip(platform::ReadWholeFile(path), 1);
    ASSERT_TRUE(doc.load_string(ooxml::FindPart(parts, "word/document.xml")->c_str()));
  }
  // The text of an element's w:t descendants; of its w:delText ones too when asked.
  static std::string TextOf(const pugi::xml_node& n, const char* element = "w:t") {
    std::string text;
    for (const pugi::xpath_node& t : n.select_nodes((std::string(".//") + element).c_str()))
      text += t.node().child_value();
    return text;
  }

  TempDir dir;
  Application app;
};

// The deletion and the move's old place stand as one object character each, as a picture does,
// their text not shown.
TEST_F(RevisionsAndControls, ShownTextHoldsInsertionsAndControlsButNoDeletions) {
  Document doc = app.Documents().Open(Write("a.docx", MakeDocx(Body())));
  EXPECT_EQ(doc.Content().Text(),
            "Edit here.\rRates rose sharply\x01\x01 at 5.25% moved\rFirst of the control.\r"
            "Second of the control.\rThen more text\rLast.\r");
  // Found and copied as any text.
  Range rate = doc.Content();
  ASSERT_TRUE(rate.Find().Execute({.find_text = "5.25%"}));
  EXPECT_EQ(rate.Text(), "5.25%");
  EXPECT_FALSE(doc.Content().Find().Execute({.find_text = "fell"})) << "deleted text is not shown";
  Range sharply = doc.Content();
  ASSERT_TRUE(sharply.Find().Execute({.find_text = "sharply"}));
  EXPECT_EQ(sharply.Font().Italic(), true);
  // Copied and pasted, the inserted text comes along.
  sharply.Select();
  app.Selection().Copy();
  doc.Range(doc.Content().End() - 1, doc.Content().End() - 1).Select();
  app.Selection().Paste();
  EXPECT_EQ(doc.Paragraphs().Item(6).Range().Text(), "Last.sharply\r");
  doc.Close(SaveOptions::kDoNotSaveChanges);
}

TEST_F(RevisionsAndControls, SurviveAnEditElsewhereAndASave) {
  const std::string path = Write("a.docx", MakeDocx(Body()));
  Document doc = app.Documents().Open(path);
  doc.Paragraphs().Item(1).Range().InsertBefore("Edited. ");
  doc.Paragraphs().Item(6).Range().InsertBefore("Also ");
  doc.Save();
  doc.Close();
  pugi::xml_document saved;
  Saved(path, saved);
  const pugi::xml_node body = saved.document_element().child("w:body");
  const std::vector<pugi::xml_node> paragraphs = [&] {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node p : body.children("w:p")) out.push_back(p);
    return out;
  }();
  ASSERT_EQ(paragraphs.size(), 4u);  // the other two are inside the block control
  EXPECT_EQ(TextOf(paragraphs[0]), "Edited. Edit here.");
  EXPECT_EQ(TextOf(paragraphs[3]), "Also Last.");
  const pugi::xml_node then = paragraphs[2];
  EXPECT_STREQ(then.child("w:ins").attribute("w:id").value(), "15");
  EXPECT_EQ(TextOf(then.child("w:ins")), "more");
  EXPECT_EQ(TextOf(then.child("w:sdt").child("w:sdtContent")), " text");

  const pugi::xml_node p = paragraphs[1];
  struct Expected {
    const char* element;
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* text;
    const char* deleted;
  };
  const Expected wrappers[] = {
      {"w:ins",
       {{"w:id", "11"}, {"w:author", "T. Ward"}, {"w:date", "2024-03-01T10:00:00Z"}},
       "rose sharply",
       ""},
      {"w:del", {{"w:id", "12"}, {"w:date", "2024-03-01T10:01:00Z"}}, "", " and fell"},
      {"w:moveFrom", {{"w:id", "13"}}, "", "moved"},
      {"w:moveTo", {{"w:id", "14"}}, " moved", ""},
      {"w:sdt", {}, "5.25%", ""},
  };
  for (const Expected& e : wrappers) {
    const pugi::xml_node n = p.child(e.element);
    ASSERT_TRUE(n) << e.element;
    for (const auto& [name, value] : e.attributes) {
      EXPECT_STREQ(n.attribute(name).value(), value) << e.element << " " << name;
    }
    EXPECT_EQ(TextOf(n), e.text) << e.element;
    EXPECT_EQ(TextOf(n, "w:delText"), e.deleted) << e.element;
  }
  EXPECT_TRUE(p.child("w:ins").select_node("w:r/w:rPr/w:i")) << "the run keeps its format inside";
  const pugi::xml_node control = p.child("w:sdt");
  EXPECT_STREQ(control.child("w:sdtPr").child("w:alias").attribute("w:val").value(), "Rate");
  EXPECT_STREQ(control.child("w:sdtPr").child("w:id").attribute("w:val").value(), "401");
  EXPECT_TRUE(control.child("w:sdtEndPr").child("w:rPr").child("w:b"));
  // In the order they were read.
  std::vector<std::string> order;
  for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
    if (std::string(c.name()) != "w:pPr") order.push_back(c.name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"w:r", "w:ins", "w:del", "w:moveFrom", "w:r", "w:sdt",
                                             "w:moveTo"}));

  // Written as text, the part is what printing its elements gives.
  const std::string part =
      *ooxml::FindPart(ReadZip(platform::ReadWholeFile(path), 1), "word/document.xml");
  EXPECT_EQ(ooxml::PartXml(saved), part);

  const pugi::xml_node block = body.child("w:sdt");
  ASSERT_TRUE(block);
  EXPECT_STREQ(block.child("w:sdtPr").child("w:alias").attribute("w:val").value(), "Stem");
  EXPECT_EQ(TextOf(block.child("w:sdtContent")), "First of the control.Second of the control.");
  EXPECT_EQ(std::distance(block.child("w:sdtContent").children("w:p").begin(),
                          block.child("w:sdtContent").children("w:p").end()),
            2);
  EXPECT_EQ(block.previous_sibling("w:p"), paragraphs[1]);
  EXPECT_EQ(block.next_sibling("w:p"), paragraphs[2]);

  // Opened again, the same text.
  Document again = app.Documents().Open(path);
  EXPECT_EQ(again.Content().Text(),
            "Edited. Edit here.\rRates rose sharply\x01\x01 at 5.25% moved\rFirst of the control.\r"
            "Second of the control.\rThen more text\rAlso Last.\r");
  again.Close();
}

// A word replaced with changes tracked: the insertion is written in two places, either side of the
// deletion between them, each around its own text.
TEST_F(RevisionsAndControls, AnInsertionInterruptedByADeletionReopensAfterIt) {
  const std::string path =
      Write("a.docx", MakeDocx("<w:p>" + std::string(kIns) + word::Run("new") + "</w:ins>" + kDel +
                               "<w:r><w:delText>old</w:delText></w:r></w:del>" + kIns +
                               word::Run(" words") + "</w:ins>" + word::Run(" stay.") + "</w:p>"));
  Document doc = app.Documents().Open(path);
  doc.SaveAs(dir.File("b.docx"));
  doc.Close();
  pugi::xml_document saved;
  Saved(dir.File("b.docx"), saved);
  const pugi::xml_node p = saved.document_element().child("w:body").child("w:p");
  std::vector<std::string> order, texts;
  for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
    if (std::string(c.name()) == "w:pPr") continue;
    order.push_back(c.name());
    texts.push_back(TextOf(c) + TextOf(c, "w:delText"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"w:ins", "w:del", "w:ins", "w:r"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"new", "old", " words", " stay."}));
}

}  // namespace
}  // namespace office::word
