// The web-page and RTF writers: hidden text, escaping, formats, tables, page breaks, fields, and
// (when LibreOffice is installed) that LibreOffice reads what they write.
#include <cstdlib>

#include <gtest/gtest.h>

#include "office/word/docx_builder.h"
#include "office/word/files/html_writer.h"
#include "office/word/files/rtf_writer.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/object_model/selection.h"
#include "platform/error.h"
#include "platform/utf8.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::TempDir;

// Matches may overlap, because each search restarts one character after the last hit: Count("aaa",
// "aa") is 2.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test gets its own temporary directory and application, so files and open documents never
// carry over from one test to the next.
class WritersTest : public ::testing::Test {
 protected:
  // A version with a question and a hidden answer key after a page break, typed as the program
  // types it.
  Document MakeKeyedVersion() {
    // Each font change below is made on an empty selection, so it applies to the text typed after
    // it.
    Document doc = app.Documents().Add();
    Selection sel = app.Selection();
    sel.TypeText("1. What is 2 < 3 & \"x\"? Größe");
    sel.TypeParagraph();
    sel.TypeText("{ANSWER: C}");
    sel.TypeParagraph();
    // The cursor goes to the story's end so that the key's formatting starts after the question
    // and its answer line, which stay visible.
    sel.EndKey(Unit::kStory);
    sel.Font().Size(14).Name("Arial").Bold(true).Hidden(true);
    // The page break is typed after Hidden(true), so the break is hidden along with the key; the
    // HTML test checks that it disappears too.
    sel.InsertBreak(BreakType::kPageBreak);
    sel.TypeText("ANSWER KEY FOR \"exam1\"");
    sel.TypeParagraph();
    // Only bold is turned off here; the rest of the key stays 14pt, Arial and hidden.
    sel.Font().Bold(false);
    sel.TypeParagraph();
    sel.TypeText("1.  C");
    sel.TypeParagraph();
    // The tally line is the only text at 10pt; the HTML test looks for that size once the key is
    // shown.
    sel.Font().Size(10);
    sel.TypeText("0 answers@A   0@B   1@C   0@D   0@E   ");
    sel.TypeParagraph();
    // Hidden is turned off only after the tally's paragraph mark, so every part of the key is
    // hidden.
    sel.Font().Hidden(false);
    return doc;
  }
  // "before", a table of two rows of two cells a b / c d, "after".
  Document TableDocument() {
    auto cell = [](const char* t) {
      return std::string("<w:tc><w:p><w:r><w:t>") + t + "</w:t></w:r></w:p></w:tc>";
    };
    // Incrementing files_ gives each call its own file name, such as table1.docx and then
    // table2.docx, so a second call never writes over a document that is already open.
    return app.Documents().Open(
        dir.WriteFile("table" + std::to_string(++files_) + ".docx",
                      MakeDocx("<w:p><w:r><w:t>before</w:t></w:r></w:p><w:tbl><w:tr>" + cell("a") +
                               cell("b") + "</w:tr><w:tr>" + cell("c") + cell("d") +
                               "</w:tr></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>")));
  }
  TempDir dir;
  Application app;
  // Counts the TableDocument files written so far, for their names.
  int files_ = 0;
};

TEST_F(WritersTest, WebPageLeavesHiddenTextOutUntilItIsShown) {
  Document doc = MakeKeyedVersion();
  const std::string before = doc.Content().Text();
  const std::string html_path = dir.File("exam1.htm");
  doc.SaveAs(html_path, save_format::kHtml);
  std::string html = TempDir::ReadFile(html_path);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  // Titled with the document's name, not with its first line ("1. What ...").
  EXPECT_NE(html.find("<title>exam1</title>"), std::string::npos);
  // The characters <, & and " are escaped, while "Größe" is written as UTF-8 without escaping.
  EXPECT_NE(html.find("What is 2 &lt; 3 &amp; &quot;x&quot;? Größe"), std::string::npos);
  EXPECT_EQ(html.find("ANSWER KEY"), std::string::npos);
  EXPECT_EQ(html.find("answers@A"), std::string::npos);
  EXPECT_EQ(html.find("page-break\""), std::string::npos) << "the hidden page break goes too";
  // Leaving hidden text out happens only in the written file; the hidden key is still in the
  // document.
  EXPECT_EQ(doc.Content().Text(), before) << "the document stays as it was";
  EXPECT_EQ(doc.Name(), "exam1.htm");
  // Save has no format argument, so it can only write HTML again if the document kept the format
  // of its last SaveAs; the escaped "&lt;1." shows that it did.
  doc.Range(0, 0).InsertAfter("<");
  doc.Save();  // goes on in the format it was saved in
  EXPECT_NE(TempDir::ReadFile(html_path).find("&lt;1. What"), std::string::npos);
  doc.Range(0, 1).Delete();
  // Once the "<" is deleted, the first character is "1" again, and it is still not hidden.
  EXPECT_EQ(doc.Range(0, 1).Font().Hidden(), false);

  // Unhide the key as the web copy does, and write again.
  Selection sel = app.Selection();
  sel.HomeKey(Unit::kStory);
  FindExecuteArgs args;
  args.find_text = "ANSWER KEY FOR ";
  ASSERT_TRUE(sel.Find().Execute(args));
  // Extending to the story's end covers the heading and everything after it, including the tally
  // line.
  sel.EndKey(Unit::kStory, Movement::kExtend);
  sel.Font().Hidden(false);
  doc.SaveAs(html_path, save_format::kHtml);
  html = TempDir::ReadFile(html_path);
  EXPECT_NE(html.find("ANSWER KEY FOR &quot;exam1&quot;"), std::string::npos);
  EXPECT_NE(html.find(">1.  C<"), std::string::npos);
  EXPECT_NE(html.find("0 answers@A   0@B   1@C   0@D   0@E   "), std::string::npos);
  // The key keeps the font it was typed with, written as CSS in the order family, size, weight.
  EXPECT_NE(html.find("font-family:'Arial';font-size:14pt;font-weight:bold;"), std::string::npos);
  EXPECT_NE(html.find("font-size:10pt"), std::string::npos);
}

TEST_F(WritersTest, WebPageCarriesTablesAlignmentFieldResultsAndBreaks) {
  auto cell = [](const char* t) {
    return std::string("<w:tc><w:p><w:r><w:t>") + t + "</w:t></w:r></w:p></w:tc>";
  };
  Document doc = app.Documents().Open(dir.WriteFile(
      "t.docx",
      MakeDocx("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:i/><w:u "
               "w:val=\"single\"/></w:rPr><w:t>Title</w:t></w:r></w:p>"
               "<w:tbl><w:tr>" +
               cell("a") + cell("b") + "</w:tr><w:tr>" + cell("c") + cell("d") +
               "</w:tr></w:tbl>"
               "<w:p><w:fldSimple w:instr=\" QUOTE x \"><w:r><w:t>result</w:t></w:r></w:fldSimple>"
               "<w:r><w:br w:type=\"page\"/><w:t>next page</w:t></w:r></w:p>")));
  // WriteHtml works on the model directly, and the second argument supplies the title, so no file
  // is needed.
  const std::string html = WriteHtml(doc.Range().Data()->model, "t");
  EXPECT_NE(html.find("<p style=\"text-align:center;\"><span style=\"font-family:"),
            std::string::npos);
  EXPECT_NE(html.find("font-style:italic;text-decoration:underline;"), std::string::npos);
  EXPECT_EQ(Count(html, "<table>"), 1u);
  EXPECT_EQ(Count(html, "<tr>"), 2u);
  // A table without borders draws none.
  EXPECT_EQ(Count(html,
                  "<td style=\"border-top:none;border-left:none;border-bottom:none;"
                  "border-right:none;\">"),
            4u);
  // A field contributes its result, never its instruction text.
  EXPECT_NE(html.find(">result<"), std::string::npos);
  EXPECT_EQ(html.find("QUOTE"), std::string::npos);
  // A page break inside a run becomes a paragraph of its own with the page-break class.
  EXPECT_NE(html.find("<p class=\"page-break\">"), std::string::npos);
  // The order of these finds checks the layout: the last cell comes before the table closes, and
  // the table closes before the field's paragraph.
  EXPECT_LT(html.find(">d<"), html.find("</table>"));
  EXPECT_LT(html.find("</table>"), html.find(">result<"));
}

// An exam's header line: its right-hand text, after a tab to a right stop, stands at the stop.
TEST_F(WritersTest, WebPagePutsTheTextAfterATabToARightStopAtTheStop) {
  auto para = [](const char* tabs, const char* runs) {
    return std::string("<w:p><w:pPr><w:tabs>") + tabs + "</w:tabs></w:pPr>" + runs + "</w:p>";
  };
  // Tab positions are in twentieths of a point, so 9300 is 465pt.
  const char* right = "<w:tab w:val=\"right\" w:pos=\"9300\"/>";
  Document doc = app.Documents().Open(dir.WriteFile(
      "header.docx",
      MakeDocx(para(right, "<w:r><w:t>Finance 101</w:t><w:tab/><w:t>Name:</w:t></w:r>") +
               para("<w:tab w:val=\"left\" w:pos=\"1440\"/>",
                    "<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r>") +
               para(right, "<w:r><w:t>one</w:t><w:br/><w:t>two</w:t><w:tab/><w:t>x</w:t></w:r>"))));
  const std::string html = WriteHtml(doc.Range().Data()->model, "t");
  // The flex paragraph is as wide as the right stop: 9300 / 20 = 465pt.
  const std::size_t header = html.find("<p style=\"display:flex;width:465pt;\">");
  ASSERT_NE(header, std::string::npos) << html;
  // With an auto left margin, the span is pushed to the line's right edge, which is the right
  // stop.
  const std::size_t pushed = html.find("<span style=\"margin-left:auto;\"><span ", header);
  EXPECT_LT(html.find(">Finance 101</span>", header), pushed);
  EXPECT_LT(pushed, html.find(">Name:</span></span></p>", header)) << html;
  // A left stop, and a line broken before its tab, keep the tab as it is.
  EXPECT_NE(html.find(">a\tb</span>"), std::string::npos) << html;
  // The line break comes before the tab, so this paragraph is not laid out as a header and its tab
  // is left as it is.
  EXPECT_NE(html.find("two\tx</span>"), std::string::npos) << html;
  // Only the first paragraph is laid out as a flex header.
  EXPECT_EQ(Count(html, "display:flex"), 1u);
}

TEST_F(WritersTest, WebPageStartsASpanWhereverTheLookOfTheTextChanges) {
  // The same run format gives a different look under another paragraph style, and equal looks
  // side by side share one span.
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"Big\"><w:name w:val=\"Big\"/>"
      "<w:rPr><w:sz w:val=\"40\"/></w:rPr></w:style>";
  auto run = [](const char* props, const char* text) {
    return std::string("<w:r><w:rPr>") + props + "</w:rPr><w:t>" + text + "</w:t></w:r>";
  };
  // Run d turns italic off explicitly, which looks the same as run c with no properties, so c and
  // d should share one span; e's sz of 18 half-points is 9pt.
  const std::string runs = run("", "a") + run("<w:b/>", "b") + run("", "c") +
                           run("<w:i w:val=\"0\"/>", "d") + run("<w:sz w:val=\"18\"/>", "e");
  Document doc = app.Documents().Open(dir.WriteFile(
      "looks.docx",
      MakeDocx(
          "<w:p>" + runs + "</w:p><w:p><w:pPr><w:pStyle w:val=\"Big\"/></w:pPr>" + runs + "</w:p>",
          styles)));
  const std::string html = WriteHtml(doc.Range().Data()->model, "t");
  // Builds the expected spans for a given default size: 10pt in the plain paragraph and 20pt under
  // Big (sz 40 half-points). The e run keeps its own 9pt in both paragraphs.
  auto spans = [](const std::string& size) {
    const std::string font = "<span style=\"font-family:'Times New Roman';font-size:";
    return "<p>" + font + size + ";\">a</span>" + font + size + ";font-weight:bold;\">b</span>" +
           font + size + ";\">cd</span>" + font + "9pt;\">e</span></p>";
  };
  EXPECT_NE(html.find(spans("10pt")), std::string::npos) << html;
  EXPECT_NE(html.find(spans("20pt")), std::string::npos) << html;
}

TEST_F(WritersTest, RtfCarriesHiddenTextFormatsTablesFieldsAndUnicode) {
  Document doc = MakeKeyedVersion();
  doc.Bookmarks().Add("Q1", doc.Range(0, 5));
  const std::string path = dir.File("q.rtf");
  doc.SaveAs(path, save_format::kRtf);
  const std::string rtf = TempDir::ReadFile(path);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi"));
  // The file ends with a newline.
  EXPECT_EQ(rtf.back(), '\n');
  // Counting braces in the whole file works only because none of the typed text contains a brace.
  EXPECT_EQ(Count(rtf, "{"), Count(rtf, "}")) << "groups balance (no braces in the text)";
  EXPECT_NE(rtf.find("Gr\\u246?\\u223?e"), std::string::npos);
  // \fs is in half-points, so 28 is the key's 14pt; \v marks hidden text, and here it covers the
  // page break.
  EXPECT_NE(rtf.find("\\fs28\\b\\v \\page"), std::string::npos);
  EXPECT_NE(rtf.find("\\fs28\\b\\v ANSWER KEY FOR \"exam1\"}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\*\\bkmkstart Q1}"), std::string::npos);
  // Every byte is below 0x80, so the RTF is pure ASCII.
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80);

  Document fields = app.Documents().Add();
  // Braces and a backslash in the text have to be escaped, or they would open or close RTF groups.
  fields.Range(0, 0).InsertAfter("a{b}\\");
  fields.Fields().Add(fields.Range(0, 0), field_type::kEmpty, "QUOTE x", false);
  const std::string with_field = WriteRtf(fields.Range().Data()->model);
  EXPECT_NE(with_field.find("{\\field{\\*\\fldinst {"), std::string::npos);
  EXPECT_NE(with_field.find("a\\{b\\}\\\\"), std::string::npos);

  const std::string table = WriteRtf(TableDocument().Range().Data()->model);
  // Each of the two rows has one \trowd and one \row, and each of the four cells has a \cellx, an
  // \intbl and a closing \cell.
  EXPECT_EQ(Count(table, "\\trowd"), 2u);
  EXPECT_EQ(Count(table, "\\cellx"), 4u);
  EXPECT_EQ(Count(table, "\\intbl"), 4u);
  EXPECT_EQ(Count(table, "\\cell}"), 4u);
  EXPECT_EQ(Count(table, "\\row"), 2u);
}

TEST_F(WritersTest, LibreOfficeReadsTheRtfWithHiddenTextAndTables) {
  // Skips the test, rather than failing it, when soffice cannot be found.
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  Document doc = MakeKeyedVersion();
  Selection sel = app.Selection();
  sel.EndKey(Unit::kStory);
  // Ω lies outside Latin-1 and has to survive the round trip through LibreOffice.
  sel.TypeText("Ω done");
  doc.SaveAs(dir.File("v.rtf"), save_format::kRtf);
  // LibreOffice turns the RTF into a .docx, which this program reads back.
  const std::string soffice = "cd '" + dir.Path() + "' && " +
                              corvane::testing::Soffice(dir.File("lo")) + " --convert-to docx ";
  // Output is thrown away; only the exit status is checked.
  const std::string cmd = soffice + "v.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Document back = app.Documents().Open(dir.File("v.docx"));
  const std::string text = back.Content().Text();
  EXPECT_NE(text.find("What is 2 < 3 & \"x\"? Größe"), std::string::npos);
  EXPECT_NE(text.find("Ω done"), std::string::npos);
  // Range positions count characters, but text is UTF-8 bytes, so the prefix is decoded before it
  // is counted: "ö" and "ß" take two bytes each, and a byte offset would land two characters too
  // far.
  const long key =
      static_cast<long>(platform::DecodeUtf8(text.substr(0, text.find("ANSWER KEY"))).size());
  const Range title = back.Range(key, key + 10);
  EXPECT_EQ(title.Text(), "ANSWER KEY");
  EXPECT_EQ(title.Font().Hidden(), true);
  EXPECT_EQ(title.Font().Bold(), true);
  EXPECT_EQ(title.Font().Size(), 14);
  EXPECT_EQ(title.Font().Name(), "Arial");
  // Only the key was hidden, so the question's first characters come back visible.
  EXPECT_EQ(back.Range(0, 2).Font().Hidden(), false);

  TableDocument().SaveAs(dir.File("t.rtf"), save_format::kRtf);
  const std::string table_cmd = soffice + "t.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(table_cmd.c_str()), 0);
  // Every cell ends in \r\a, and every row adds one more \r\a for its end mark.
  EXPECT_EQ(app.Documents().Open(dir.File("t.docx")).Content().Text(),
            "before\ra\r\ab\r\a\r\ac\r\ad\r\a\r\aafter\r");
}

}  // namespace
}  // namespace office::word
