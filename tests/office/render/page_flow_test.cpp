// Paragraphs kept with the next, kept together and under widow control, on small documents of
// one-line paragraphs and paragraphs of lines ended by line breaks, on pages of ten lines.
#include "office/render/page_flow.h"

#include <QTextDocument>
#include <QTextLayout>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "office/render/document_layout.h"
#include "office/render/paged_document.h"
#include "office/render/print_job.h"
#include "office/render/printers.h"
#include "pdf_reading.h"
#include "support/temp_dir.h"

namespace office::render {
namespace {

namespace wd = office::word;

struct Para {
  std::string name;  // its lines read <name>1, <name>2, ..., ended by line breaks
  int lines = 1;
  bool keep_with_next = false;
  bool keep_together = false;
  bool widow_control = false;
};

wd::DocumentModel ModelOf(const std::vector<Para>& paragraphs) {
  wd::DocumentModel model;
  wd::Story& story = model.story;
  story.Reset();
  const auto text = story.CharFormats().Intern({});
  for (const Para& p : paragraphs) {
    wd::ParaFormat format;
    format.keep_with_next = p.keep_with_next;
    format.keep_together = p.keep_together;
    format.widow_control = p.widow_control;
    const auto para = story.ParaFormats().Intern(format);
    for (int k = 1; k <= p.lines; ++k) {
      if (k > 1) story.Append(wd::ch::kLineBreak, text, para);
      for (char c : p.name + std::to_string(k)) story.Append(static_cast<char32_t>(c), text, para);
    }
    story.Append(wd::ch::kParagraph, text, para);
  }
  story.Finish();
  return model;
}

// A page whose body holds ten lines of the paragraphs above, and not eleven.
const PageGeometry& TenLinePage() {
  static const PageGeometry page = [] {
    PagedDocument probe(*LayOutDocument(ModelOf({{"X", 2}}), {}), PageGeometry{});
    const QTextLayout* lines = probe.Document().begin().layout();
    PageGeometry ten;
    ten.height = 10 * (lines->lineAt(1).y() - lines->lineAt(0).y()) + 0.5 + ten.margin_top +
                 ten.margin_bottom;
    return ten;
  }();
  return page;
}

// The page each line lands on, by the line's text.
std::map<std::string, int> PagesOfLines(const std::vector<Para>& paragraphs) {
  PagedDocument paged(*LayOutDocument(ModelOf(paragraphs), {}), TenLinePage());
  std::map<std::string, int> pages;
  for (QTextBlock block = paged.Document().begin(); block.isValid(); block = block.next()) {
    const std::vector<int> line_pages = LinePages(block);
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      QString text = block.text().mid(line.textStart(), line.textLength());
      pages[text.remove(QChar::LineSeparator).trimmed().toStdString()] = line_pages[i];
    }
  }
  return pages;
}

class PageFlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_F(PageFlowTest, ParagraphsMoveToTheNextPageAsTheirSettingsAsk) {
  const Para kept_heading{"H", 1, true};
  struct Case {
    const char* what;
    std::vector<Para> paragraphs;
    std::vector<std::pair<std::string, int>> pages;  // line, page
  };
  const Case cases[] = {
      {"nothing kept: lines fill each page",
       {{"F", 9}, {"H"}, {"B", 3}},
       {{"F9", 0}, {"H1", 0}, {"B1", 1}}},
      {"a heading kept with the next paragraph goes to its page",
       {{"F", 9}, kept_heading, {"B", 3}},
       {{"F9", 0}, {"H1", 1}, {"B1", 1}}},
      {"a chain of kept paragraphs moves together",
       {{"F", 8}, {"A", 1, true}, {"B", 1, true}, {"C", 3}},
       {{"F8", 0}, {"A1", 1}, {"B1", 1}, {"C1", 1}}},
      {"a chain longer than a page is laid out as if not kept",
       {{"F", 2},
        {"A", 1, true},
        {"B", 1, true},
        {"C", 1, true},
        {"D", 1, true},
        {"E", 1, true},
        {"G", 1, true},
        {"I", 1, true},
        {"J", 1, true},
        {"K", 1, true},
        {"L", 1, true},
        {"M", 1, true},
        {"Z"}},
       {{"F2", 0}, {"J1", 0}, {"K1", 1}, {"Z1", 1}}},
      {"a paragraph kept together moves whole",
       {{"F", 8}, {"P", 4, false, true}},
       {{"F8", 0}, {"P1", 1}, {"P4", 1}}},
      {"a paragraph kept together but longer than a page is split",
       {{"F", 8}, {"P", 12, false, true}},
       {{"P2", 0}, {"P3", 1}, {"P12", 1}}},
      {"widow control: a first line alone at a page foot moves with its paragraph",
       {{"F", 9}, {"P", 3, false, false, true}},
       {{"F9", 0}, {"P1", 1}, {"P3", 1}}},
      {"widow control: a last line alone takes the line before it along",
       {{"F", 7}, {"P", 4, false, false, true}},
       {{"P1", 0}, {"P2", 0}, {"P3", 1}, {"P4", 1}}},
      {"widow control: three lines that would split two and one move whole",
       {{"F", 8}, {"P", 3, false, false, true}},
       {{"F8", 0}, {"P1", 1}, {"P3", 1}}},
      {"without widow control a line may stand alone",
       {{"F", 9}, {"P", 3}},
       {{"P1", 0}, {"P2", 1}}},
      {"a paragraph moved for its first line takes the heading kept with it",
       {{"F", 8}, kept_heading, {"P", 3, false, false, true}},
       {{"F8", 0}, {"H1", 1}, {"P1", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pages = PagesOfLines(c.paragraphs);
    for (const auto& [line, page] : c.pages) {
      ASSERT_TRUE(pages.contains(line)) << line;
      EXPECT_EQ(pages.at(line), page) << line;
    }
  }
}

TEST_F(PageFlowTest, APrintedParagraphSplitForAWidowKeepsEveryLineOnce) {
  corvane::testing::TempDir dir;
  const std::string pdf = dir.File("widow.pdf");
  const auto document = LayOutDocument(ModelOf({{"F", 7}, {"P", 4, false, false, true}}), {});
  EXPECT_EQ(CountPages(*document, TenLinePage()), 2);
  Print(*document, {kPdfPrinterName, pdf, "widow.doc", 1, true, TenLinePage()});
  const std::string text = testing::PdfText(pdf);
  const std::size_t second_page = text.find('\f');
  ASSERT_NE(second_page, std::string::npos);
  const std::string first = text.substr(0, second_page);
  const std::string rest = text.substr(second_page);
  EXPECT_NE(first.find("F7\n"), std::string::npos) << text;
  EXPECT_NE(first.find("P1\nP2\n"), std::string::npos) << text;
  EXPECT_NE(rest.find("P3\nP4\n"), std::string::npos) << text;
  EXPECT_EQ(first.find("P3"), std::string::npos) << text;
}

}  // namespace
}  // namespace office::render
