// The model a saved .docx reads back as, made without reading it: whenever it is made, it is the
// model reading the package gives.
#include "office/word/files/docx_read_back.h"

#include <gtest/gtest.h>

#include <functional>

#include "office/word/docx_builder.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "office/word/same_document.h"

namespace office::word {
namespace {

using corvane::testing::ExpectSameDocument;
using corvane::testing::MakeDocx;

// A loaded document of plain paragraphs, formats, a LINK field, a tab and breaks, and bookmarks
// that share their ends (spans and an empty one).
DocumentModel Loaded() {
  return ReadDocx(MakeDocx(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:keepNext/></w:pPr>"
      "<w:bookmarkStart w:id=\"1\" w:name=\"FV01\"/><w:bookmarkStart w:id=\"2\" w:name=\"Inner\"/>"
      "<w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t>Title: FV01</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"2\"/><w:bookmarkStart w:id=\"3\" w:name=\"Empty\"/>"
      "<w:bookmarkEnd w:id=\"3\"/></w:p>"
      "<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:i/></w:rPr></w:pPr>"
      "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:vanish/></w:rPr>"
      "<w:t xml:space=\"preserve\">  </w:t></w:r>"
      "<w:r><w:t xml:space=\"preserve\">You deposit </w:t><w:tab/><w:t>x</w:t><w:br/></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"begin\" w:fldLock=\"1\"/></w:r>"
      "<w:r><w:instrText xml:space=\"preserve\"> LINK Excel.Sheet.8 \"a.xls\" \"S!R1C1\" \\a "
      "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
      "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>3.5</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
      "<w:p><w:r><w:t>{ANSWER: c}</w:t></w:r></w:p>",
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:rPr><w:b/></w:rPr></w:style>"));
}

// What reading the saved model gives, when the model vouches for it, next to what reading gives.
void ExpectReadBackIsRead(const DocumentModel& m) {
  ZipParts parts = WriteDocxParts(m);
  const std::string bytes = WriteZip(parts, err::kFileCorrupt);
  const std::optional<DocumentModel> back = ModelAsReadBack(m, std::move(parts));
  if (!back) return;
  const DocumentModel read = ReadDocx(bytes);
  ExpectSameDocument(*back, read);
  // And a second save of either is the same package.
  EXPECT_EQ(ReadZip(WriteDocx(*back), err::kFileCorrupt),
            ReadZip(WriteDocx(read), err::kFileCorrupt));
}

struct Case {
  const char* what;
  std::function<void(DocumentModel&)> edit;
  bool vouched;  // whether the model vouches for its reading back
};

TEST(DocxReadBackTest, WhateverTheModelVouchesForIsWhatReadingGives) {
  auto format = [](DocumentModel& m, long start, long end, auto set) {
    CharFormat f;
    set(f);
    m.story.ApplyCharFormat(start, end, f);
  };
  const Case cases[] = {
      {"as loaded", [](DocumentModel&) {}, true},
      {"typed, deleted and bookmarked",
       [](DocumentModel& m) {
         m.story.InsertText(3, U"alternate 2\r\u00BD \u2013 \u03B1", 0);
         m.story.Delete(20, 24);
         m.story.SetBookmark("Added", 5, 9);
         m.story.SetBookmark("AtMark", 11, 11);
         m.story.SetBookmark("Last", 2, m.story.Length());
       },
       true},
      {"pasted copy of itself",
       [](DocumentModel& m) {
         const Fragment f = m.story.Copy(0, m.story.Length());
         m.story.InsertFragment(m.story.Length() - 1, f);
       },
       true},
      {"formats that read back",
       [&](DocumentModel& m) {
         format(m, 0, 4, [](CharFormat& f) {
           f.size = 11.5;
           f.font_ascii = "Arial";
           f.hidden = true;
         });
         ParaFormat p;
         p.alignment = Alignment::kRight;
         m.story.ApplyParaFormat(0, 1, p);
       },
       true},
      {"a size that rounds",
       [&](DocumentModel& m) { format(m, 0, 4, [](CharFormat& f) { f.size = 12.3; }); }, false},
      {"a theme font",
       [&](DocumentModel& m) {
         format(m, 0, 4, [](CharFormat& f) { f.theme_ascii = "minorHAnsi"; });
       },
       false},
      {"characters that writing or reading replaces",
       [](DocumentModel& m) {
         Fragment f = m.story.Copy(0, 3);
         f.text = U"\x7F\x03\uFFFE";
         m.story.InsertFragment(2, f);
       },
       false},
      {"a changed style",
       [](DocumentModel& m) {
         m.styles.FindById("Normal")->run.bold = true;
         m.styles.FindById("Normal")->changed = true;
       },
       false},
      {"a page set-up in odd points", [](DocumentModel& m) { m.page_setup.top_margin = 70.01; },
       false},
      {"mirrored margins without a settings part",
       [](DocumentModel& m) { m.page_setup.mirror_margins = true; }, false},
      {"a new document", [](DocumentModel& m) { m.package = Package{}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentModel m = Loaded();
    c.edit(m);
    ExpectReadBackIsRead(m);
    EXPECT_EQ(ModelAsReadBack(m, WriteDocxParts(m)).has_value(), c.vouched);
  }
}

TEST(DocxReadBackTest, EditsOfTheModelReadBackDoNotMoveTheRangesOfTheOneSaved) {
  DocumentModel m = Loaded();
  const std::shared_ptr<Span> range = m.story.Track(2, 5);
  std::optional<DocumentModel> back = ModelAsReadBack(m, WriteDocxParts(m));
  ASSERT_TRUE(back.has_value());
  back->story.InsertText(0, U"moved ", 0);
  EXPECT_EQ(range->start, 2);
  EXPECT_EQ(range->end, 5);
}

TEST(DocxReadBackTest, TablesAndObjectsAreReadAgain) {
  const DocumentModel m = ReadDocx(MakeDocx(
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"urn:x\"/></w:drawing></w:r></w:p>",
      "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"));
  EXPECT_FALSE(ModelAsReadBack(m, WriteDocxParts(m)).has_value());
}

}  // namespace
}  // namespace office::word
