// Ranges: Word's text, edits through ranges, fonts and paragraph formats read as Word reads them.
#include "office/word/object_model/range.h"

#include <gtest/gtest.h>

#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/paragraphs.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::TempDir;

class RangeTest : public ::testing::Test {
 protected:
  Document Open(const std::string& body) {
    return app.Documents().Open(dir.WriteFile("r" + std::to_string(n++) + ".docx", MakeDocx(body)));
  }
  TempDir dir;
  Application app;
  int n = 0;
};

TEST_F(RangeTest, TextShowsCellsAsWordDoes) {
  Document doc = Open(
      "<w:p><w:r><w:t>x</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></"
      "w:tc>"
      "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>");
  EXPECT_EQ(doc.Content().Text(), "x\ra\r\ab\r\a\r\a\r");
  EXPECT_EQ(doc.Content().End(), 8);
  EXPECT_EQ(doc.Paragraphs().Count(), 5);
  EXPECT_EQ(doc.Paragraphs().Item(2).Range().Text(), "a\r\a");
}

TEST_F(RangeTest, InsertAfterAndBeforeGrowTheRange) {
  Document doc = app.Documents().Add();
  Range r = doc.Range(0, 0);
  r.InsertAfter("middle");
  EXPECT_EQ(r.Text(), "middle");
  r.InsertBefore("<");
  r.InsertAfter(">");
  EXPECT_EQ(r.Text(), "<middle>");
  EXPECT_EQ(doc.Content().Text(), "<middle>\r");
  Range tail = doc.Range(8, 8);
  r.InsertBefore("12");  // text before another range moves it
  EXPECT_EQ(tail.Start(), 10);
  r.Text("new\rtext");
  EXPECT_EQ(doc.Content().Text(), "new\rtext\r");
  EXPECT_EQ(doc.Paragraphs().Count(), 2);
  doc.Range(1, 6).Delete();
  EXPECT_EQ(doc.Content().Text(), "nxt\r");
}

TEST_F(RangeTest, FontReadsMixedOverDifferentRuns) {
  Document doc = Open(
      "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"20\"/></w:rPr><w:t>bold</w:t></w:r>"
      "<w:r><w:rPr><w:sz w:val=\"20\"/></w:rPr><w:t>plain</w:t></w:r></w:p>");
  Font all = doc.Range(0, 9).Font();
  EXPECT_EQ(all.Bold(), std::nullopt);
  EXPECT_EQ(all.Size(), 10);
  EXPECT_EQ(doc.Range(0, 4).Font().Bold(), true);
  EXPECT_EQ(doc.Range(4, 9).Font().Bold(), false);
  doc.Range(4, 9).Font().Size(14).Name("Arial");
  EXPECT_EQ(all.Size(), kUndefined);
  EXPECT_EQ(all.Name(), "");
  all.Bold(true);
  EXPECT_EQ(all.Bold(), true);
  // An insertion point reads the format of the text before it.
  EXPECT_EQ(doc.Range(6, 6).Font().Name(), "Arial");
}

TEST_F(RangeTest, TypedTextTakesTheFormatBeforeIt) {
  Document doc =
      Open("<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>it</w:t></w:r><w:r><w:t>x</w:t></w:r></w:p>");
  doc.Range(2, 2).InsertAfter("AL");
  EXPECT_EQ(doc.Range(2, 4).Font().Italic(), true);
}

TEST_F(RangeTest, ParagraphFormatOverTheParagraphsTouched) {
  Document doc = Open(
      "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
      "<w:r><w:t>two</w:t></w:r></w:p><w:p><w:r><w:t>three</w:t></w:r></w:p>");
  EXPECT_EQ(doc.Range(0, 5).ParagraphFormat().Alignment(), kUndefined);
  EXPECT_EQ(doc.Range(4, 4).ParagraphFormat().Alignment(), 1);
  doc.Range(1, 5).ParagraphFormat().KeepWithNext(true).KeepTogether(
      true);  // paragraphs one and two
  EXPECT_EQ(doc.Paragraphs().Item(1).Format().KeepWithNext(), true);
  EXPECT_EQ(doc.Paragraphs().Item(2).Format().KeepTogether(), true);
  EXPECT_EQ(doc.Paragraphs().Item(3).Format().KeepWithNext(), false);
  EXPECT_EQ(doc.Range(0, 4).ParagraphFormat().KeepWithNext(), true);  // ends where two starts
  EXPECT_EQ(doc.Range(0, 4).Paragraphs().Count(), 1);
}

TEST_F(RangeTest, HeadingsByStyleAndByOutlineLevel) {
  Document doc = Open(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>AB12 q</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>body</w:t></w:r></w:p><w:p><w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr></w:p>");
  EXPECT_EQ(doc.Paragraphs().Item(1).OutlineLevel(), 1);
  EXPECT_EQ(doc.Paragraphs().Item(2).OutlineLevel(), 10);
  EXPECT_EQ(doc.Paragraphs().Item(3).OutlineLevel(), 3);
}

TEST_F(RangeTest, RangesFollowEditsElsewhere) {
  Document doc = app.Documents().Add();
  doc.Content().InsertBefore("0123456789");
  Range r = doc.Range(4, 6);
  doc.Range(0, 2).Delete();
  EXPECT_EQ(r.Start(), 2);
  EXPECT_EQ(r.Text(), "45");
  doc.Range(3, 3).InsertAfter("x");  // inside: the range grows
  EXPECT_EQ(r.Text(), "4x5");
}

}  // namespace
}  // namespace office::word
