// LINK fields of a Word document answered by the Excel engine: from the workbook open in a
// running application (as recalculated in memory), else from the file on disk.
#include "office/excel/object_model/workbook_link_source.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/range.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::MakeDocx;
using corvane::testing::TempDir;
using corvane::testing::WithParts;

std::string Link(const std::string& path, const std::string& item) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
         "xml:space=\"preserve\"> LINK Excel.Sheet.8 \"" +
         path + "\" \"" + item +
         "\" \\a \\t </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
         "<w:r><w:t>old</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

class LinkSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testbank = dir.File("testbank.xls");
    Application maker;
    Workbook wb = maker.Workbooks().Add();
    maker.Range("A1").Formula("=RANDBETWEEN(1,1000000000)");
    maker.Range("B1").NumberFormat("#,##0.00");
    maker.Range("B1").Formula("=A1/4");
    maker.Range("C1").Formula("=1/0");
    maker.Range("D1").Value(Value::Text("#RECALCULATE"));
    maker.Range("E1").NumberFormat("0%");
    maker.Range("E1").Value(Value::Number(0.25));
    wb.Names().Add("Answer", "=Sheet1!$B$1");
    wb.SaveAs(testbank);
    stored_b1 = maker.Range("B1").Text();

    word.Options().UpdateLinksAtOpen(false);
    word.SetLinkSource(&source);
  }
  office::word::Document OpenDoc(const std::vector<std::string>& items,
                                 const std::string& file = "") {
    std::string body = "<w:p>";
    for (const std::string& item : items)
      body += Link(file.empty() ? testbank : file, item) + "<w:r><w:t>|</w:t></w:r>";
    return word.Documents().Open(
        dir.WriteFile("doc" + std::to_string(++documents) + ".docx", MakeDocx(body + "</w:p>")));
  }

  TempDir dir;
  std::string testbank;
  std::string stored_b1;
  int documents = 0;
  WorkbookLinkSource source;
  office::word::Application word;
};

TEST_F(LinkSourceTest, FieldsShowTheOpenWorkbookAsRecalculatedInMemory) {
  Application xl;
  source.Watch(xl);
  xl.Engine().Random().Seed(7);
  xl.Workbooks().Open(testbank, {.UpdateLinks = 0, .Password = "a password"});
  office::word::Document doc =
      OpenDoc({"Sheet1!R1C2", "Answer", "Sheet1!R1C3", "Sheet1!R1C4", "Sheet1!E1"});
  std::vector<std::string> seen;
  for (int version = 0; version < 3; ++version) {
    xl.Calculate();
    ASSERT_EQ(doc.Fields().Update(), 0);
    const std::string text = doc.Content().Text();
    const std::string b1 = xl.Range("B1").Text();
    EXPECT_EQ(text, b1 + "|" + b1 + "|#DIV/0!|#RECALCULATE|25%|\r");
    EXPECT_NE(b1.find('.'), std::string::npos);  // shown through its number format
    // A second update without a recalculation shows the same numbers.
    ASSERT_EQ(doc.Fields().Update(), 0);
    EXPECT_EQ(doc.Content().Text(), text);
    seen.push_back(b1);
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
}

TEST_F(LinkSourceTest, WithoutTheWorkbookOpenTheFileOnDiskAnswersWithStoredValues) {
  Application xl;
  source.Watch(xl);
  office::word::Document doc = OpenDoc({"Sheet1!R1C2", "Sheet1!R1C1:R1C2"});
  ASSERT_EQ(doc.Fields().Update(), 0);
  const std::string text = doc.Content().Text();
  EXPECT_EQ(text.substr(0, stored_b1.size() + 1), stored_b1 + "|");
  ASSERT_EQ(doc.Fields().Update(), 0);  // read-only: nothing recalculates between updates
  EXPECT_EQ(doc.Content().Text(), text);
  // Once the application that had it open has quit, the disk answers again.
  xl.Workbooks().Open(testbank);
  xl.Calculate();
  xl.Quit();
  ASSERT_EQ(doc.Fields().Update(), 0);
  EXPECT_EQ(doc.Content().Text(), text);
}

TEST_F(LinkSourceTest, FormulasTheFileStoredWithoutResultsAnswerTheirResults) {
  // The file keeps A1's random draw but not what B1 made of it.
  const office::ZipParts parts = office::ReadZip(TempDir::ReadFile(testbank), 1);
  const std::string* part = office::ooxml::FindPart(parts, "xl/worksheets/sheet1.xml");
  ASSERT_NE(part, nullptr);
  std::string sheet = *part;
  const std::size_t b1 = sheet.find("r=\"B1\"");
  ASSERT_NE(b1, std::string::npos);
  const std::size_t v = sheet.find("<v>", b1), v_end = sheet.find("</v>", b1);
  ASSERT_LT(v, sheet.find("</c>", b1));
  sheet.erase(v, v_end + 4 - v);
  const std::string bare = dir.WriteFile(
      "bare.xlsx", WithParts(TempDir::ReadFile(testbank), {{"xl/worksheets/sheet1.xml", sheet}}));

  Application xl;
  xl.Calculation(-4135);
  xl.Workbooks().Open(testbank);
  const std::string stored_a1 = xl.Range("A1").Text();
  xl.Quit();
  office::word::Document doc = OpenDoc({"Sheet1!R1C1", "Sheet1!R1C2"}, bare);
  ASSERT_EQ(doc.Fields().Update(), 0);
  EXPECT_EQ(doc.Content().Text(), stored_a1 + "|" + stored_b1 + "|\r");
}

TEST_F(LinkSourceTest, AMissingFileSheetOrNameLeavesTheResultAndIsReported) {
  office::word::Document doc = OpenDoc({"Sheet1!R1C2", "NoSheet!R1C1", "NoName", "Sheet1!R1C2"});
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 2);
  EXPECT_EQ(doc.Content().Text(), stored_b1 + "|old|old|" + stored_b1 + "|\r");
  office::word::Document missing = OpenDoc({"Sheet1!R1C1"}, dir.File("missing.xls"));
  office::word::Fields missing_fields = missing.Fields();
  EXPECT_EQ(missing_fields.Update(), 1);
  EXPECT_EQ(missing.Content().Text(), "old|\r");
  // The caller learns why each failed, in the workbook's own words.
  std::vector<office::word::FieldUpdateFailure> failures = fields.LastUpdateFailures();
  for (const auto& f : missing_fields.LastUpdateFailures()) failures.push_back(f);
  const std::vector<std::pair<long, std::string>> expected = {
      {2, "'NoSheet!R1C1'"}, {3, "'NoName'"}, {1, "missing.xls"}};
  ASSERT_EQ(failures.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(failures[k].index, expected[k].first) << expected[k].second;
    EXPECT_NE(failures[k].reason.find(expected[k].second), std::string::npos) << failures[k].reason;
  }
  office::LinkRequest request{"Excel.Sheet.8", dir.File("missing.xls"), "", "Sheet1!R1C1"};
  const office::LinkAnswer answer = source.Resolve(request);
  EXPECT_FALSE(answer.text);
  EXPECT_NE(answer.error.find("missing.xls"), std::string::npos);
}

TEST_F(LinkSourceTest, ALinkWrittenWithDoubledBackslashesShowsTheCellOfTheWorkbookItNames) {
  // A workbook in a folder with a blank in its name, its cell shown through a number format.
  const std::string book = dir.File("Bank Files/book.xlsx");
  std::filesystem::create_directories(dir.File("Bank Files"));
  Application maker;
  Workbook wb = maker.Workbooks().Add();
  maker.Range("C2").NumberFormat("#,##0.00");
  maker.Range("C2").Value(Value::Number(1234.5));
  wb.SaveAs(book);
  maker.Quit();
  // The field code names it as codes made on Windows do: every separator a doubled backslash.
  std::string windows_style;
  for (char c : book) windows_style += c == '/' ? std::string("\\\\") : std::string(1, c);
  office::word::Document doc = OpenDoc({"Sheet1!R2C3"}, windows_style);
  ASSERT_NE(doc.Fields().Item(1).Code().Text().find("\\\\Bank Files\\\\book.xlsx"),
            std::string::npos);
  EXPECT_EQ(doc.Content().Text(), "old|\r");
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 0);
  EXPECT_TRUE(fields.LastUpdateFailures().empty());
  EXPECT_EQ(doc.Content().Text(), "1,234.50|\r");
}

// Items wider or longer than what the sheet holds show the used rows and columns only: a whole
// sheet is not sixteen thousand empty columns on every line.
TEST_F(LinkSourceTest, AnItemBeyondTheUsedAreaShowsItsUsedRowsAndColumns) {
  Application xl;
  source.Watch(xl);
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A2").Value(Value::Number(5));
  const std::string book = dir.File("band.xlsx");
  wb.SaveAs(book);
  struct Case {
    std::string last_cell;  // the one other cell, which sets the used area
    std::string item;
    std::string head;  // how the text begins
    std::string tail;  // how it ends
    std::size_t lines;
  };
  const Case cases[] = {
      {"B3", "Sheet1!R1C1:R3C16384", "\t\r5\t\r\tend", "\r5\t\r\tend", 3},
      {"B3", "Sheet1!R2C1:R1048576C16384", "5\t\r\tend", "5\t\r\tend", 2},
      {"C1048576", "Sheet1!R1C1:R1048576C16384", "\t\t\r5\t\t\r\t\t\r", "\r\t\tend", 1048576},
      {"C1048576", "Sheet1!R1C1:R1048576C2", "\t\r5\t\r\t\r", "\r\t\r\t", 1048576},
      {"C1048576", "Sheet1!R2C1", "5", "5", 1},
  };
  for (const Case& c : cases) {
    Range last = xl.Range(c.last_cell);
    last.Value(Value::Text("end"));
    for (const bool from_disk : {false, true}) {
      if (from_disk) wb.Save();
      office::LinkRequest request{"Excel.Sheet.8", from_disk ? dir.File("elsewhere.xlsx") : book,
                                  "", c.item};
      if (from_disk)
        std::filesystem::copy_file(book, request.file,
                                   std::filesystem::copy_options::overwrite_existing);
      const office::LinkAnswer answer = source.Resolve(request);
      ASSERT_TRUE(answer.text) << c.item << ": " << answer.error;
      const std::string& text = *answer.text;
      EXPECT_EQ(text.substr(0, c.head.size()), c.head) << c.item;
      ASSERT_GE(text.size(), c.tail.size()) << c.item;
      EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << c.item;
      EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')) + 1, c.lines)
          << c.item;
    }
    last.Value(Value());
  }
}

// An item whose text would be larger than a link's answer may be has no answer: one of more cells
// than that is refused before a cell is read, however far apart the cells in use lie. A document's
// link to it keeps its result.
TEST_F(LinkSourceTest, AnItemTooLargeForALinkIsRefused) {
  Application xl;
  source.Watch(xl);
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Number(1));
  xl.Range("XFD1048576").Value(Value::Number(2));
  xl.Range("B1:B200").Value(Value::Text(std::string(30'000, 'x')));
  const std::string corners = dir.File("corners.xlsx");
  wb.SaveAs(corners);
  const std::string on_disk = dir.File("on disk.xlsx");
  std::filesystem::copy_file(corners, on_disk);
  struct Case {
    const char* item;
    bool answered;
  };
  const Case cases[] = {
      {"Sheet1!R1C2:R100C2", true},           // three million bytes of text
      {"Sheet1!R1C2:R200C2", false},          // six million
      {"Sheet1!R1C1:R1048576C5", false},      // five million cells
      {"Sheet1!R1C1:R1048576C16384", false},  // the whole sheet: 17 billion
  };
  for (const std::string& file : {corners, on_disk}) {
    for (const Case& c : cases) {
      const office::LinkRequest request{"Excel.Sheet.8", file, "", c.item};
      rusage before{};
      getrusage(RUSAGE_SELF, &before);
      const office::LinkAnswer answer = source.Resolve(request);
      rusage after{};
      getrusage(RUSAGE_SELF, &after);
      EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 << 10) << c.item << ": kilobytes more";
      EXPECT_EQ(answer.text.has_value(), c.answered) << file << " " << c.item;
      if (!c.answered) {
        EXPECT_EQ(answer.error, office::LinkItemTooLarge(request));
      }
    }
  }
  office::word::Document doc = OpenDoc({cases[3].item}, corners);
  office::word::Fields fields = doc.Fields();
  EXPECT_EQ(fields.Update(), 1);
  EXPECT_EQ(doc.Content().Text(), "old|\r");
  ASSERT_EQ(fields.LastUpdateFailures().size(), 1u);
  EXPECT_NE(fields.LastUpdateFailures()[0].reason.find("too large"), std::string::npos);
}

// Testbanks made on Windows name their workbook in whatever capitals the teacher typed. A path
// that matches nothing exactly reads the one workbook that differs from it only in letter case;
// where two do, it reads neither, as a missing file.
TEST_F(LinkSourceTest, ARelativePathIsTakenFromTheWorkingFolderAtEachLink) {
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::create_directories(dir.File("empty"));
  const office::LinkRequest request{"Excel.Sheet.8", "testbank.xls", "", "Sheet1!R1C2"};
  std::filesystem::current_path(dir.File(""));
  const office::LinkAnswer here = source.Resolve(request);
  std::filesystem::current_path(dir.File("empty"));
  const office::LinkAnswer elsewhere = source.Resolve(request);
  std::filesystem::current_path(was);
  EXPECT_EQ(here.text, stored_b1) << here.error;
  EXPECT_FALSE(elsewhere.text);
  EXPECT_NE(elsewhere.error.find("testbank.xls"), std::string::npos);
}

TEST_F(LinkSourceTest, APathInOtherCapitalsReadsTheOneWorkbookThatDiffersOnlyInCase) {
  std::filesystem::create_directories(dir.File("Bank/Twins"));
  const std::string single = dir.File("Bank/FIN.xlsx");
  const std::string twin_lower = dir.File("Bank/Twins/t.xlsx");
  const std::string twin_upper = dir.File("Bank/Twins/T.xlsx");
  for (const std::string& path : {single, twin_lower, twin_upper})
    std::filesystem::copy_file(testbank, path);

  struct Case {
    std::string asked;
    std::optional<std::string> reads;  // the workbook the link reads, nullopt: none
  };
  const Case cases[] = {
      {single, single},
      {dir.File("bank/fin.XLSX"), single},
      {dir.File("BANK/Fin.xlsx"), single},
      {twin_lower, twin_lower},  // an exact match wins over its twin
      {twin_upper, twin_upper},
      {dir.File("Bank/twins/t.xlsx"), std::nullopt},  // no exact match, two ignoring case
      {dir.File("Bank/Twins/T.XLSX"), std::nullopt},
      {dir.File("Bank/FIN.xlsx/"), std::nullopt},
      {dir.File("Bank"), std::nullopt},  // a folder is no workbook
      {dir.File("Elsewhere/FIN.xlsx"), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source.WorkbookPath(c.asked), c.reads) << c.asked;
    const office::LinkAnswer answer = source.Resolve({"Excel.Sheet.8", c.asked, "", "Sheet1!R1C2"});
    if (c.reads) {
      EXPECT_EQ(answer.text, stored_b1) << c.asked << ": " << answer.error;
    } else {
      EXPECT_FALSE(answer.text) << c.asked;
      EXPECT_NE(answer.error.find(c.asked.substr(dir.File("").size())), std::string::npos)
          << answer.error;
    }
  }

  // A LINK field in other capitals draws its number from the workbook open in a watched
  // application, as calculated in memory.
  Application xl;
  source.Watch(xl);
  xl.Engine().Random().Seed(11);
  xl.Workbooks().Open(single);
  xl.Calculate();
  office::word::Document doc = OpenDoc({"Sheet1!R1C2"}, dir.File("BANK/fin.xlsx"));
  ASSERT_EQ(doc.Fields().Update(), 0);
  EXPECT_EQ(doc.Content().Text(), xl.Range("B1").Text() + "|\r");
  EXPECT_NE(xl.Range("B1").Text(), stored_b1);
}

}  // namespace
}  // namespace office::excel
