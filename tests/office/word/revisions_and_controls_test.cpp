// Tracked insertions, deletions and moves, and content controls around runs and around
// paragraphs: opened, edited elsewhere and saved, they are written back as they were read, their
// shown text is the story's (found and copied), and deleted text is not shown.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "office/common/ooxml_package.h"
#include "office/common/ooxml_xml.h"
#include "office/common/zip_package.h"
#include "office/word/docx_builder.h"
#include "office/word/object_model/word.h"
#include "platform/file_io.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"
#include "support/xml_namespaces.h"

namespace office::word {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::MakeDocx;
using corvane::testing::PackageNamespaceFaults;
using corvane::testing::Soffice;
using corvane::testing::TempDir;

// Opening tag of a tracked insertion with id 11, author and date; the caller closes it with
// </w:ins>. The save test expects all three attributes back unchanged on the paragraph's first
// w:ins.
constexpr const char* kIns =
    "<w:ins w:id=\"11\" w:author=\"T. Ward\" w:date=\"2024-03-01T10:00:00Z\">";
// Opening tag of a tracked deletion with id 12; the caller closes it, and the runs inside must
// hold w:delText rather than w:t.
constexpr const char* kDel =
    "<w:del w:id=\"12\" w:author=\"T. Ward\" w:date=\"2024-03-01T10:01:00Z\">";
// Opens a run-level content control (alias Rate, id 401) whose w:sdtEndPr makes its end bold;
// callers close it with </w:sdtContent></w:sdt>. Body uses it twice: in the wrapper paragraph and
// in the "Then" paragraph.
constexpr const char* kRunControl =
    "<w:sdt><w:sdtPr><w:alias w:val=\"Rate\"/><w:tag w:val=\"rate\"/><w:id w:val=\"401\"/>"
    "</w:sdtPr><w:sdtEndPr><w:rPr><w:b/></w:rPr></w:sdtEndPr><w:sdtContent>";
// Opens a control that wraps whole paragraphs (alias Stem, id 402), with no end properties; Body
// closes it after two paragraphs.
constexpr const char* kBlockControl =
    "<w:sdt><w:sdtPr><w:alias w:val=\"Stem\"/><w:id w:val=\"402\"/></w:sdtPr><w:sdtContent>";

// xml:space="preserve" keeps leading and trailing spaces such as those of " at " when the file is
// read. The text goes in without escaping, so it must not hold markup characters.
std::string Run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Author and date shared by every tracked change in TrackedBody. The leading space lets it follow
// another attribute directly.
constexpr const char* kBy = " w:author=\"T. Ward\" w:date=\"2024-03-02T09:00:00Z\"";

// Tracked format changes of a paragraph, a run and the section; a move whose old place is inside a
// paragraph and whose new place is marked between paragraphs, the halves paired by name; content
// controls around a table row and around a cell.
std::string TrackedBody() {
  // Both move halves carry w:name "move1", and each half's start and end marks share one id (22
  // and 25), which the test checks after saving. The table's first row sits in a row control (501)
  // whose second cell sits in a cell control (502). The second row is plain. "Last." is the
  // paragraph the test edits, and the sectPr closes the body.
  return std::string("<w:p><w:pPr><w:jc w:val=\"center\"/><w:pPrChange w:id=\"21\"") + kBy +
         "><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:pPrChange></w:pPr>"
         "<w:moveFromRangeStart w:id=\"22\" w:name=\"move1\"" +
         kBy + "/><w:moveFrom w:id=\"23\"" + kBy +
         "><w:r><w:t>gone</w:t></w:r></w:moveFrom><w:moveFromRangeEnd w:id=\"22\"/>"
         "<w:r><w:rPr><w:b/><w:rPrChange w:id=\"24\"" +
         kBy + "><w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr><w:t>Bold now</w:t></w:r></w:p>" +
         "<w:moveToRangeStart w:id=\"25\" w:name=\"move1\"" + kBy + "/><w:p><w:moveTo w:id=\"26\"" +
         kBy + ">" + Run("gone") + "</w:moveTo></w:p><w:moveToRangeEnd w:id=\"25\"/>" +
         "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol "
         "w:w=\"2000\"/></w:tblGrid>"
         "<w:sdt><w:sdtPr><w:alias w:val=\"Row\"/><w:id w:val=\"501\"/></w:sdtPr><w:sdtContent>"
         "<w:tr><w:tc><w:p>" +
         Run("r1c1") +
         "</w:p></w:tc><w:sdt><w:sdtPr><w:alias w:val=\"Cell\"/><w:id w:val=\"502\"/></w:sdtPr>"
         "<w:sdtContent><w:tc><w:p>" +
         Run("r1c2") +
         "</w:p></w:tc></w:sdtContent></w:sdt></w:tr></w:sdtContent></w:sdt><w:tr><w:tc><w:p>" +
         Run("r2c1") + "</w:p></w:tc><w:tc><w:p>" + Run("r2c2") +
         "</w:p></w:tc></w:tr></w:tbl><w:p>" + Run("Last.") +
         "</w:p><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:sectPrChange w:id=\"27\"" + kBy +
         "><w:sectPr/></w:sectPrChange></w:sectPr>";
}

// Paragraphs: a plain one the test edits, then one with an insertion, a deletion, a move and a
// control around runs, then a control around two paragraphs, then one with an insertion and a
// control but no objects (written as text rather than as elements), then a plain last one.
std::string Body() {
  // At body level the w:p children come out as: 0 "Edit here.", 1 the paragraph with every
  // wrapper, 2 "Then", 3 "Last.". The block control's two paragraphs sit under w:sdt instead. The
  // object model counts those two as well, so "Last." is paragraph 6 there. The moveFrom and
  // moveTo here carry no date.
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

// A fresh temporary directory and application for each test. Link updates at open are switched off
// before any file is opened.
class RevisionsAndControls : public ::testing::Test {
 protected:
  RevisionsAndControls() { app.Options().UpdateLinksAtOpen(false); }
  // The ofstream is a temporary, so it is flushed and closed at the end of the statement, and the
  // file is complete by the time the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The document part of a saved file, parsed.
  void Saved(const std::string& path, pugi::xml_document& doc) {
    const ZipParts parts = ReadZip(platform::ReadWholeFile(path), 1);
    // ASSERT_TRUE returns only from this helper. On a parse failure gtest marks the test failed,
    // but the caller goes on with an empty document.
    ASSERT_TRUE(doc.load_string(ooxml::FindPart(parts, "word/document.xml")->c_str()));
  }
  // The text of an element's w:t descendants; of its w:delText ones too when asked.
  static std::string TextOf(const pugi::xml_node& n, const char* element = "w:t") {
    // ".//" selects every matching descendant in document order, and child_value appends each
    // one's text. On the wrapper paragraph's w:ins this gives "rose " + "sharply" = "rose
    // sharply". With "w:delText", the w:del gives " and fell".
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
  // Paragraph two traced: "Rates " + inserted "rose sharply" + one \x01 for the deletion + one
  // \x01 for the moveFrom + " at " + control text "5.25%" + moveTo text " moved" + \r.
  EXPECT_EQ(doc.Content().Text(),
            "Edit here.\rRates rose sharply\x01\x01 at 5.25% moved\rFirst of the control.\r"
            "Second of the control.\rThen more text\rLast.\r");
  // Found and copied as any text.
  Range rate = doc.Content();
  // A successful Find moves the range onto the match, so the next line reads only the found text.
  ASSERT_TRUE(rate.Find().Execute({.find_text = "5.25%"}));
  EXPECT_EQ(rate.Text(), "5.25%");
  // "fell" exists only in w:delText, so no match means deleted runs are kept out of the searchable
  // text.
  EXPECT_FALSE(doc.Content().Find().Execute({.find_text = "fell"})) << "deleted text is not shown";
  Range sharply = doc.Content();
  ASSERT_TRUE(sharply.Find().Execute({.find_text = "sharply"}));
  // The italic comes from the second run inside the w:ins, so inserted runs keep their own
  // formats.
  EXPECT_EQ(sharply.Font().Italic(), true);
  // Copied and pasted, the inserted text comes along.
  sharply.Select();
  app.Selection().Copy();
  // A collapsed range one position before the document's last paragraph mark. The paste lands at
  // the end of "Last." and stays inside that paragraph.
  doc.Range(doc.Content().End() - 1, doc.Content().End() - 1).Select();
  app.Selection().Paste();
  // Item is 1-based and counts the two paragraphs inside the block control, so 6 is "Last.".
  EXPECT_EQ(doc.Paragraphs().Item(6).Range().Text(), "Last.sharply\r");
  doc.Close(SaveOptions::kDoNotSaveChanges);
}

TEST_F(RevisionsAndControls, SurviveAnEditElsewhereAndASave) {
  const std::string path = Write("a.docx", MakeDocx(Body()));
  Document doc = app.Documents().Open(path);
  // Only paragraphs 1 and 6 are edited, both outside every wrapper. Whatever the save writes for
  // the wrapped content then comes from the content as it was read.
  doc.Paragraphs().Item(1).Range().InsertBefore("Edited. ");
  doc.Paragraphs().Item(6).Range().InsertBefore("Also ");
  doc.Save();
  doc.Close();
  pugi::xml_document saved;
  Saved(path, saved);
  const pugi::xml_node body = saved.document_element().child("w:body");
  // Only direct w:p children of the body are collected. Paragraphs inside the block control hang
  // under w:sdt/w:sdtContent and are skipped.
  const std::vector<pugi::xml_node> paragraphs = [&] {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node p : body.children("w:p")) out.push_back(p);
    return out;
  }();
  ASSERT_EQ(paragraphs.size(), 4u);  // the other two are inside the block control
  EXPECT_EQ(TextOf(paragraphs[0]), "Edited. Edit here.");
  EXPECT_EQ(TextOf(paragraphs[3]), "Also Last.");
  // Index 2 is the "Then" paragraph. Its insertion must keep id 15, and its control's text must
  // stay " text".
  const pugi::xml_node then = paragraphs[2];
  EXPECT_STREQ(then.child("w:ins").attribute("w:id").value(), "15");
  EXPECT_EQ(TextOf(then.child("w:ins")), "more");
  EXPECT_EQ(TextOf(then.child("w:sdt").child("w:sdtContent")), " text");

  const pugi::xml_node p = paragraphs[1];
  // One wrapper expected in the paragraph: its element name, the attributes to match, its w:t text
  // and its w:delText text. An empty string means no text of that kind.
  struct Expected {
    const char* element;
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* text;
    const char* deleted;
  };
  // The deletion and the move's old place hold text only in w:delText, so their w:t text is "".
  // The control's "5.25%" is reached because TextOf descends through w:sdtContent.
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
    // child() returns the first child of that name. The paragraph holds one of each, so each
    // lookup is exact.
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
  // The control's end properties must survive with their bold run format.
  EXPECT_TRUE(control.child("w:sdtEndPr").child("w:rPr").child("w:b"));
  // In the order they were read.
  std::vector<std::string> order;
  // w:pPr is left out, so the order check holds whether or not the saved paragraph has paragraph
  // properties.
  for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
    if (std::string(c.name()) != "w:pPr") order.push_back(c.name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"w:r", "w:ins", "w:del", "w:moveFrom", "w:r", "w:sdt",
                                             "w:moveTo"}));

  // Written as text, the part is what printing its elements gives.
  const std::string part =
      *ooxml::FindPart(ReadZip(platform::ReadWholeFile(path), 1), "word/document.xml");
  // The part stored in the package must equal, character for character, what ooxml::PartXml prints
  // for the parsed tree.
  EXPECT_EQ(ooxml::PartXml(saved), part);

  // The first w:sdt directly under the body is the block control. The run controls lie deeper,
  // inside paragraphs.
  const pugi::xml_node block = body.child("w:sdt");
  ASSERT_TRUE(block);
  EXPECT_STREQ(block.child("w:sdtPr").child("w:alias").attribute("w:val").value(), "Stem");
  EXPECT_EQ(TextOf(block.child("w:sdtContent")), "First of the control.Second of the control.");
  // Both of its paragraphs must stay inside the control.
  EXPECT_EQ(std::distance(block.child("w:sdtContent").children("w:p").begin(),
                          block.child("w:sdtContent").children("w:p").end()),
            2);
  // previous_sibling and next_sibling with a name skip other elements. This pins the block between
  // the wrapper paragraph and "Then".
  EXPECT_EQ(block.previous_sibling("w:p"), paragraphs[1]);
  EXPECT_EQ(block.next_sibling("w:p"), paragraphs[2]);

  // Opened again, the same text.
  Document again = app.Documents().Open(path);
  // Reopening must give the first test's text with only the two edits added.
  EXPECT_EQ(again.Content().Text(),
            "Edited. Edit here.\rRates rose sharply\x01\x01 at 5.25% moved\rFirst of the control.\r"
            "Second of the control.\rThen more text\rAlso Last.\r");
  again.Close();
}

TEST_F(RevisionsAndControls, FormatChangesMoveRangesAndControlsAroundRowsAndCellsAreKept) {
  const std::string path = Write("tracked.docx", MakeDocx(TrackedBody()));
  {
    Document doc = app.Documents().Open(path);
    // Count() gives the last paragraph's index, which here is "Last.", just before the sectPr.
    doc.Paragraphs().Item(doc.Paragraphs().Count()).Range().InsertBefore("Also ");
    doc.Save();
    doc.Close();
  }
  const std::string saved_bytes = platform::ReadWholeFile(path);
  // The saved package must report no namespace faults.
  EXPECT_TRUE(PackageNamespaceFaults(saved_bytes).empty());
  pugi::xml_document saved;
  Saved(path, saved);
  const pugi::xml_node body = saved.document_element().child("w:body");
  // Unlike the order loop above, this lists every child element name, property elements included.
  auto names = [](const pugi::xml_node& parent) {
    std::vector<std::string> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) out.push_back(c.name());
    return out;
  };
  const pugi::xml_node first = body.child("w:p");
  EXPECT_STREQ(first.child("w:pPr").child("w:pPrChange").attribute("w:id").value(), "21");
  EXPECT_TRUE(first.select_node("w:pPr/w:pPrChange/w:pPr/w:jc[@w:val='left']"));
  EXPECT_STREQ(first.select_node("w:r/w:rPr/w:rPrChange").node().attribute("w:id").value(), "24");
  EXPECT_TRUE(first.select_node("w:r/w:rPr/w:rPrChange/w:rPr/w:i"));
  // The move's old-place marks stay inside the first paragraph, around the moveFrom and ahead of
  // the reformatted run.
  EXPECT_EQ(names(first), (std::vector<std::string>{"w:pPr", "w:moveFromRangeStart", "w:moveFrom",
                                                    "w:moveFromRangeEnd", "w:r"}));
  EXPECT_STREQ(first.child("w:moveFromRangeStart").attribute("w:name").value(), "move1");
  EXPECT_STREQ(first.child("w:moveFromRangeStart").attribute("w:author").value(), "T. Ward");
  // The marks of the new place, written between paragraphs, close around the moved text.
  const pugi::xml_node second = first.next_sibling("w:p");
  EXPECT_EQ(names(second),
            (std::vector<std::string>{"w:moveToRangeStart", "w:moveTo", "w:moveToRangeEnd"}));
  EXPECT_STREQ(second.child("w:moveToRangeStart").attribute("w:name").value(), "move1");
  // The end mark keeps the id of its start mark, 25, so the pair still matches.
  EXPECT_STREQ(second.child("w:moveToRangeEnd").attribute("w:id").value(), "25");

  const pugi::xml_node table = body.child("w:tbl");
  // The row control stays a direct child of the table, between the grid and the plain second row.
  EXPECT_EQ(names(table), (std::vector<std::string>{"w:tblPr", "w:tblGrid", "w:sdt", "w:tr"}));
  const pugi::xml_node row_control = table.child("w:sdt");
  EXPECT_STREQ(row_control.select_node("w:sdtPr/w:id").node().attribute("w:val").value(), "501");
  const pugi::xml_node row = row_control.child("w:sdtContent").child("w:tr");
  EXPECT_EQ(TextOf(row), "r1c1r1c2");
  EXPECT_EQ(names(row), (std::vector<std::string>{"w:tc", "w:sdt"}));
  EXPECT_STREQ(row.child("w:sdt").select_node("w:sdtPr/w:alias").node().attribute("w:val").value(),
               "Cell");
  EXPECT_EQ(TextOf(row.child("w:sdt").child("w:sdtContent").child("w:tc")), "r1c2");
  EXPECT_EQ(TextOf(table.child("w:tr")), "r2c1r2c2");
  // The body's last child is w:sectPr, so its previous sibling is the edited final paragraph.
  EXPECT_EQ(TextOf(body.last_child().previous_sibling()), "Also Last.");
  EXPECT_STREQ(body.child("w:sectPr").child("w:sectPrChange").attribute("w:id").value(), "27");

  // Read, edited and saved again, what stands before the edited paragraph is the same.
  Document again = app.Documents().Open(path);
  again.Paragraphs().Item(again.Paragraphs().Count()).Range().InsertBefore("Also ");
  again.SaveAs(dir.File("again.docx"));
  again.Close();
  pugi::xml_document resaved;
  Saved(dir.File("again.docx"), resaved);
  const pugi::xml_node body_again = resaved.document_element().child("w:body");
  // Both bodies are walked in step until the first save's table node. Each element's printed XML
  // must match, so a second open, edit and save reproduces everything the first save wrote before
  // the table.
  for (pugi::xml_node a = body.first_child(), b = body_again.first_child(); a != table;
       a = a.next_sibling(), b = b.next_sibling())
    EXPECT_EQ(ooxml::ElementXml(b), ooxml::ElementXml(a));
  EXPECT_EQ(ooxml::ElementXml(body_again.child("w:tbl")), ooxml::ElementXml(table));

  // The LibreOffice check runs only where it is installed. Otherwise the test ends here and passes
  // on the checks above.
  if (!HaveLibreOffice()) return;
  // Converts to plain text into out/, where the file takes the input's base name, tracked.txt.
  // Output is discarded and only the exit status is checked.
  const std::string cmd = "cd '" + dir.Path() + "' && " + Soffice(dir.File("profile")) +
                          " --convert-to txt --outdir '" + dir.Path() + "/out' '" + path +
                          "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = platform::ReadWholeFile(dir.Path() + "/out/tracked.txt");
  // These are a reformatted run, cells inside and outside the controls, and the edited paragraph.
  for (const char* shown : {"Bold now", "r1c2", "r2c2", "Also Last."})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
}

// A word replaced with changes tracked: the insertion is written in two places, either side of the
// deletion between them, each around its own text.
TEST_F(RevisionsAndControls, AnInsertionInterruptedByADeletionReopensAfterIt) {
  // Both insertions come from kIns and so share id 11, author and date. The saved paragraph must
  // still hold them as two w:ins elements, one on each side of the deletion.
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
    // Each child's text is its w:t text followed by its w:delText text, so the deletion
    // contributes "old".
    texts.push_back(TextOf(c) + TextOf(c, "w:delText"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"w:ins", "w:del", "w:ins", "w:r"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"new", "old", " words", " stay."}));
}

}  // namespace
}  // namespace office::word
