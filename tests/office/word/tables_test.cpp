// Tables: text turned into a table, the table's style and options, cell alignment, and all of it
// written to .docx and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/word/object_model/word.h"
#include "office/word/selection_fixture.h"
#include "platform/utf8.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace {

using namespace office::word;
using corvane::testing::ErrorNumberOf;
using corvane::testing::MarkedDocument;

// The document's story with the selection marked ("[" and "]"), cell and row marks shown as "|".
std::string Shown(Application& app) {
  Selection sel = app.Selection();
  const Story& story = sel.Data()->model.story;
  std::u32string text = story.Text(0, story.Length());
  std::replace(text.begin(), text.end(), U'\a', U'|');
  text.insert(static_cast<std::size_t>(sel.End()), U"]");
  text.insert(static_cast<std::size_t>(sel.Start()), U"[");
  return platform::EncodeUtf8(text);
}

struct Conversion {
  const char* marked;
  TableSeparator separator;
  long rows, columns;
  const char* expected;
};

TEST(TablesTest, ConvertToTableMakesCellsAndRowsOfTheSelectedParagraphs) {
  const Conversion cases[] = {
      // Each paragraph a cell, all in one row: the answer key's shape.
      {"[1 A\r2 B\r3 C]\r", TableSeparator::kParagraphs, 1, 3, "[1 A|2 B|3 C||]\r"},
      // Without a column count each paragraph is a row of its own.
      {"[x\ry]\r", TableSeparator::kParagraphs, 0, 0, "[x||y||]\r"},
      // More columns or rows than the text fills: empty cells.
      {"[p]\r", TableSeparator::kParagraphs, 2, 2, "[p||||||]\r"},
      // Tabs divide a paragraph into cells; short rows are padded.
      {"[a\tb\rc]\r", TableSeparator::kTabs, 0, 0, "[a|b||c|||]\r"},
      {"[x,y,z]\r", TableSeparator::kCommas, 0, 0, "[x|y|z||]\r"},
      // Whole paragraphs are taken, and what lies around them stays.
      {"before\rk[ey\rke]y\rafter\r", TableSeparator::kParagraphs, 1, 2,
       "before\r[key|key||]after\r"},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.marked);
    Application app;
    MarkedDocument(app, c.marked);
    app.Selection().ConvertToTable(c.separator, c.rows, c.columns, false);
    EXPECT_EQ(Shown(app), c.expected);
    EXPECT_EQ(app.Selection().Tables().Count(), 1);
  }
}

TEST(TablesTest, TextInATableIsNotConvertedAgain) {
  Application app;
  MarkedDocument(app, "[a\rb]\r");
  app.Selection().ConvertToTable(TableSeparator::kParagraphs, 1, 2, false);
  EXPECT_EQ(ErrorNumberOf(
                [&] { app.Selection().ConvertToTable(TableSeparator::kParagraphs, 1, 2, false); }),
            5);
  EXPECT_EQ(Shown(app), "[a|b||]\r");
}

TEST(TablesTest, StyleOptionsAndAlignmentAreKeptInTheFile) {
  corvane::testing::TempDir dir;
  Application app;
  Document doc = MarkedDocument(app, "Key\r[1 A\r2 B\r3 C]\r");
  Table table = app.Selection().ConvertToTable(TableSeparator::kParagraphs, 1, 3, false);
  EXPECT_EQ(table.Style(), "");
  table.Style("Table Grid");
  table.ApplyStyleHeadingRows(true);
  table.ApplyStyleLastRow(true);
  table.ApplyStyleFirstColumn(true);
  table.ApplyStyleLastColumn(true);
  table.AllowAutoFit(false);
  app.Selection().Cells().VerticalAlignment(3);
  EXPECT_EQ(app.Selection().Cells().Count(), 3);
  EXPECT_EQ(ErrorNumberOf([&] { table.Style("No Such Style"); }), 5941);
  EXPECT_EQ(ErrorNumberOf([&] { app.Selection().Tables()(2); }), 5941);
  doc.SaveAs(dir.File("key.docx"));
  doc.Close();

  // The style is defined in the file with its grid, once, however often it is set.
  const auto parts = office::ReadZip(corvane::testing::TempDir::ReadFile(dir.File("key.docx")), 0);
  const std::string styles = *office::ooxml::FindPart(parts, "word/styles.xml");
  EXPECT_NE(styles.find("w:styleId=\"TableGrid\""), std::string::npos);
  EXPECT_NE(styles.find("<w:insideV w:val=\"single\""), std::string::npos);

  Document again = app.Documents().Open(dir.File("key.docx"));
  app.Selection().WholeStory();
  EXPECT_EQ(Shown(app), "[Key\r1 A|2 B|3 C||\r]");
  Table read = app.Selection().Tables()(1);
  EXPECT_EQ(read.Style(), "Table Grid");
  EXPECT_TRUE(read.ApplyStyleHeadingRows());
  EXPECT_TRUE(read.ApplyStyleLastRow());
  EXPECT_TRUE(read.ApplyStyleFirstColumn());
  EXPECT_TRUE(read.ApplyStyleLastColumn());
  EXPECT_FALSE(read.AllowAutoFit());
  EXPECT_EQ(app.Selection().Cells().VerticalAlignment(), 3);
  read.ApplyStyleLastRow(false);
  EXPECT_FALSE(read.ApplyStyleLastRow());
  EXPECT_TRUE(read.ApplyStyleLastColumn());
}

}  // namespace
