// The reader on files a real office suite wrote: the .docx fixtures LibreOffice made (see
// fixtures/README.md), and what they must be found to hold. Also, when LibreOffice is installed,
// that what the writer makes opens in LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "office/word/files/docx_writer.h"
#include "office/word/object_model/word.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::TempDir;

// Joins the fixture name to the directory named by the CORVANE_WORD_FIXTURES macro, so every test
// opens its .docx files from that one directory.
std::string Fixture(const std::string& name) {
  return std::string(CORVANE_WORD_FIXTURES) + "/" + name;
}

// Each test gets its own Application, and SetUp turns off updating links at open before any
// document is opened, so fixtures are read with their stored field results.
class LibreOfficeFixturesTest : public ::testing::Test {
 protected:
  void SetUp() override { app.Options().UpdateLinksAtOpen(false); }
  Application app;
};

TEST_F(LibreOfficeFixturesTest, BookmarksAcrossRunsAndParagraphs) {
  Document doc = app.Documents().Open(Fixture("lo_bookmarks.docx"));
  Bookmarks bm = doc.Bookmarks();
  EXPECT_EQ(bm.Count(), 3);
  EXPECT_EQ(bm.Item(1).Name(), "AB12");  // by name: AB12, Inner, Spot
  EXPECT_EQ(bm.Item(3).Name(), "Spot");
  // A bookmark over several paragraphs reads each inner paragraph mark as \r but not the mark of
  // the paragraph it ends in.
  EXPECT_EQ(bm.Item("AB12").Range().Text(),
            "the bold start\rsecond paragraph of the question\rthird");
  EXPECT_EQ(bm.Item("Inner").Range().Text(), "inner");
  EXPECT_TRUE(bm.Item("Spot").Empty());
  EXPECT_EQ(doc.Paragraphs().Item(1).OutlineLevel(), 1);  // a heading the go-to-heading finds
  EXPECT_EQ(doc.Paragraphs().Item(6).Range().Text(), "END OF DOCUMENT\r");
  EXPECT_EQ(doc.Paragraphs().Item(6).OutlineLevel(), 1);
  // 10 is what a paragraph that is not a heading reads, against 1 for the headings above it.
  EXPECT_EQ(doc.Paragraphs().Item(2).OutlineLevel(), 10);
  EXPECT_DOUBLE_EQ(doc.PageSetup().PageWidth(), 595.3);
  EXPECT_DOUBLE_EQ(doc.PageSetup().LeftMargin(), 56.7);
}

TEST_F(LibreOfficeFixturesTest, FieldsAndHyperlinks) {
  Document doc = app.Documents().Open(Fixture("lo_fields.docx"));
  ASSERT_EQ(doc.Fields().Count(), 5);
  EXPECT_EQ(doc.Fields().Item(1).Type(), field_type::kPage);
  EXPECT_EQ(doc.Fields().Item(1).Code().Text(), " PAGE ");
  EXPECT_EQ(doc.Fields().Item(1).Result().Text(), "1");
  EXPECT_EQ(doc.Fields().Item(4).Type(), field_type::kHyperlink);
  EXPECT_EQ(doc.Fields().Item(4).Code().Text(), " HYPERLINK \"http://example.org/\" ");
  EXPECT_EQ(doc.Fields().Item(5).Type(), field_type::kRef);
  // Content reads field results, not codes, so the page field shows as "1".
  EXPECT_EQ(doc.Content().Text(), "Page 1 of 1.\rAuthor T and a link.\rSee here.\r");
  EXPECT_EQ(doc.Fields().Update(), 0);  // fields the engine does not update stay as they are
  EXPECT_EQ(doc.Content().Text(), "Page 1 of 1.\rAuthor T and a link.\rSee here.\r");
}

TEST_F(LibreOfficeFixturesTest, HiddenTextByRunAndByStyle) {
  Document doc = app.Documents().Open(Fixture("lo_hidden.docx"));
  ASSERT_EQ(doc.Paragraphs().Count(), 4);
  // Finds the text within the paragraph's own text and builds a document range from the
  // paragraph's start plus that offset; e.g. a match at 5 in a paragraph starting at 40 reads
  // Hidden over 45 up to 45 plus the text's length.
  auto hidden = [&](long paragraph, const std::string& text) {
    Range p = doc.Paragraphs().Item(paragraph).Range();
    const long at = static_cast<long>(p.Text().find(text));
    return doc.Range(p.Start() + at, p.Start() + at + static_cast<long>(text.size()))
        .Font()
        .Hidden();
  };
  EXPECT_EQ(hidden(1, "hidden by run"), true);
  EXPECT_EQ(hidden(1, "Shown"), false);
  EXPECT_EQ(hidden(2, "hidden by style"), true);
  EXPECT_EQ(hidden(2, "shown"), false);
  EXPECT_EQ(hidden(3, "whole paragraph"), true);
  EXPECT_EQ(hidden(4, "visible end"), false);
  EXPECT_EQ(doc.Paragraphs().Item(1).Range().Font().Hidden(), std::nullopt);  // mixed
}

TEST_F(LibreOfficeFixturesTest, Tables) {
  Document doc = app.Documents().Open(Fixture("lo_tables.docx"));
  // Each cell ends in \r\a and each row in one more \r\a, so the empty second cell of row two
  // shows only its mark.
  EXPECT_EQ(doc.Content().Text(),
            "Before the table\rA1\r\aB1 first\rB1 second\r\a\r\aA2\r\a\r\a\r\aAfter the table\r");
  EXPECT_EQ(doc.Bookmarks().Item("InCell").Range().Text(), "A2");
  // Nine paragraphs: the one before, A1, two in B1, a row end, A2, the empty B2, a second row end
  // and the one after.
  EXPECT_EQ(doc.Paragraphs().Count(), 9);
}

// Each fixture is saved through the writer into the temp dir, closed and opened again, and its
// text, bookmark count and field count must match the first reading.
TEST_F(LibreOfficeFixturesTest, RoundTripKeepsWhatWasRead) {
  TempDir dir;
  for (const char* name :
       {"lo_bookmarks.docx", "lo_fields.docx", "lo_hidden.docx", "lo_tables.docx"}) {
    Document doc = app.Documents().Open(Fixture(name));
    const std::string text = doc.Content().Text();
    const long bookmarks = doc.Bookmarks().Count();
    const long fields = doc.Fields().Count();
    doc.SaveAs(dir.File(name));
    doc.Close();
    Document back = app.Documents().Open(dir.File(name));
    EXPECT_EQ(back.Content().Text(), text) << name;
    EXPECT_EQ(back.Bookmarks().Count(), bookmarks) << name;
    EXPECT_EQ(back.Fields().Count(), fields) << name;
    back.Close();
  }
}

// Skipped when no suite is found; the edits put a field, a bookmark and direct font formats into
// the written file, and a new document is saved beside it.
TEST_F(LibreOfficeFixturesTest, WhatTheWriterMakesOpensInLibreOffice) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  Document doc = app.Documents().Open(Fixture("lo_tables.docx"));
  doc.Content().InsertBefore("Written by the engine\r");
  Fields fields = doc.Fields();
  fields.Add(doc.Range(0, 0), field_type::kEmpty, "PAGE", false);
  // Positions 0 to 7 hold "Written", which gets the bookmark Ours and then both bold and hidden.
  doc.Bookmarks().Add("Ours", doc.Range(0, 7));
  doc.Range(0, 7).Font().Bold(true).Hidden(true);
  doc.SaveAs(dir.File("ours.doc"));
  Document fresh = app.Documents().Add();
  fresh.Content().InsertAfter("A new document\rwith two paragraphs");
  fresh.SaveAs(dir.File("new.doc"));
  for (const char* name : {"ours", "new"}) {
    // Runs the converter inside the temp dir with a profile directory kept there, turning name.doc
    // into name.pdf beside it; all output is discarded, so only the exit code counts.
    const std::string cmd = "cd '" + dir.Path() + "' && " +
                            corvane::testing::Soffice(dir.File("profile")) + " --convert-to pdf " +
                            name + ".doc >/dev/null 2>&1";
    // With && the shell returns 0 only when both the cd and the converter succeed; the PDF must
    // then exist and exceed 1000 bytes.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto pdf = dir.File(std::string(name) + ".pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << name;
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u) << name;
  }
}

// A testbank document's question bookmarks run from each question's heading to the next heading.
// Saved by LibreOffice as .docx and as Word 97 .doc, the document opens with each question's text
// under its bookmark as before.
TEST_F(LibreOfficeFixturesTest, QuestionBookmarksSurviveALibreOfficeSave) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  // Six paragraphs: a part heading, two questions of a heading and a stem each, and a closing
  // line.
  Document doc = app.Documents().Add();
  doc.Content().InsertAfter(
      "Part AA Questions\rAA01 First\rStem of the first\rAA02 Second\rStem of the second\r"
      "END OF DOCUMENT");
  auto paragraph_start = [&](long n) { return doc.Paragraphs().Item(n).Range().Start(); };
  // AA01 runs from the start of paragraph 2 to the start of paragraph 4, holding paragraphs 2 and
  // 3 with their marks; AA02 likewise holds 4 and 5.
  doc.Bookmarks().Add("AA01", doc.Range(paragraph_start(2), paragraph_start(4)));
  doc.Bookmarks().Add("AA02", doc.Range(paragraph_start(4), paragraph_start(6)));
  const std::string first = doc.Bookmarks().Item("AA01").Range().Text();
  const std::string second = doc.Bookmarks().Item("AA02").Range().Text();
  ASSERT_EQ(first, "AA01 First\rStem of the first\r");
  doc.SaveAs(dir.File("bank.doc"));
  doc.Close();
  const std::pair<std::string, std::string> saves[] = {{"docx:MS Word 2007 XML", "bank.docx"},
                                                       {"doc:MS Word 97", "bank.doc"}};
  for (const auto& [filter, name] : saves) {
    // Each filter gets its own output directory, lo-bank.docx or lo-bank.doc, where the converted
    // file keeps the base name, so the .doc result does not land on the bank.doc being read.
    const std::string out = dir.File("lo-" + name);
    const std::string cmd = "cd '" + dir.Path() + "' && " +
                            corvane::testing::Soffice(dir.File("profile")) + " --convert-to '" +
                            filter + "' --outdir '" + out + "' bank.doc >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << filter;
    const std::string saved = out + "/" + name;
    ASSERT_TRUE(std::filesystem::exists(saved)) << filter;
    Document back = app.Documents().Open(saved);
    ASSERT_TRUE(back.Bookmarks().Exists("AA01")) << filter;
    EXPECT_EQ(back.Bookmarks().Item("AA01").Range().Text(), first) << filter;
    EXPECT_EQ(back.Bookmarks().Item("AA02").Range().Text(), second) << filter;
    back.Close();
  }
}

}  // namespace
}  // namespace office::word
