// A testbank title in memory: its settings file read into statements and documents, a part code
// found among the documents, and the collection's positions and keys.
#include "testbank/test_bank_collection.h"

#include <gtest/gtest.h>

#include "support/error_number.h"
#include "support/temp_dir.h"

namespace testbank {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;

struct Document {
  std::string file;
  std::string codes;
  bool operator==(const Document&) const = default;
};

std::vector<Document> Documents(const TestBankCollection& bank) {
  std::vector<Document> documents;
  for (const TestBankObject& object : bank) {
    documents.push_back({object.WordFileName, object.PartCodeList});
  }
  return documents;
}

// Reads settings text through LoadIniData; the number of the error it raised, 0 when none.
long Load(TestBankCollection& bank, const TempDir& dir, const std::string& text) {
  dir.WriteFile("FIN.ini", text);
  bank.TestBankDir(dir.Path());
  bank.IniFileName("FIN.ini");
  return ErrorNumberOf([&] { bank.LoadIniData(); });
}

TEST(TestBankCollection, LoadIniDataReadsStatementsAndDocumentsWhereverTheyStand) {
  TempDir dir;
  const std::string statements =
      "# Finance testbank\r\nXL/\\FIN.xls\r\nCAT/\\FINCatalog.doc\r\nDOCDIR/\\/home/t/Exams\r\n";
  const std::string documents = "FIN_TQ.doc/\\TQ\r\nCh01.doc/\\AB AC/\\old\r\n";
  for (const std::string& text : {statements + documents, documents + statements}) {
    TestBankCollection bank;
    EXPECT_EQ(Load(bank, dir, text), 0);
    EXPECT_EQ(bank.ExcelFileName(), "FIN.xls");
    EXPECT_EQ(bank.CatalogName(), "FINCatalog.doc");
    EXPECT_EQ(bank.NewDocDir(), "/home/t/Exams");
    // The text after a second separator is dropped.
    EXPECT_EQ(Documents(bank),
              (std::vector<Document>{{"FIN_TQ.doc", "TQ"}, {"Ch01.doc", "AB AC"}}));
  }
}

TEST(TestBankCollection, LoadIniDataStopsAtTheFirstLineWithoutASeparator) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string text;
    long error;
    std::vector<Document> kept;
    std::string workbook;
  };
  const Case cases[] = {
      {"empty line", "A.doc/\\AB\r\n\r\nB.doc/\\CD\r\nXL/\\FIN.xls\r\n", 9, {{"A.doc", "AB"}}, ""},
      {"document without separator",
       "XL/\\FIN.xls\r\nA.doc AB\r\nB.doc/\\CD\r\n",
       9,
       {},
       "FIN.xls"},
      {"statement without separator", "A.doc/\\AB\r\nXL FIN.xls\r\n", 9, {{"A.doc", "AB"}}, ""},
      {"keys are case-sensitive", "xl/\\FIN.xls\r\n", 0, {{"xl", "FIN.xls"}}, ""},
  };
  for (const Case& c : cases) {
    TestBankCollection bank;
    EXPECT_EQ(Load(bank, dir, c.text), c.error) << c.name;
    EXPECT_EQ(Documents(bank), c.kept) << c.name;
    EXPECT_EQ(bank.ExcelFileName(), c.workbook) << c.name;
  }
  TestBankCollection missing;
  missing.TestBankDir(dir.Path());
  missing.IniFileName("missing.ini");
  EXPECT_EQ(ErrorNumberOf([&] { missing.LoadIniData(); }), 53);
}

TEST(TestBankCollection, FindFileNameForThisCode) {
  TestBankCollection bank;
  EXPECT_EQ(bank.FindFileNameForThisCode("AB"), "FileNotFound");
  bank.Add("Empty.doc", "");
  bank.Add("Ch01.doc", "XX ABCD");
  bank.Add("Ch02.doc", "AB EF");
  struct Case {
    const char* code;
    const char* file;
  };
  const Case cases[] = {
      {"ab", "Ch01.doc"},  // case is ignored; the earlier of two documents wins
      {"BC", "Ch01.doc"},  // inside a longer code
      {"EF", "Ch02.doc"},
      {"", "Ch01.doc"},  // an empty code: the first document whose codes are not empty
      {"ZZ", "FileNotFound"},
  };
  for (const Case& c : cases) EXPECT_EQ(bank.FindFileNameForThisCode(c.code), c.file) << c.code;
}

TEST(TestBankCollection, ItemAndRemoveByPositionOrKeyAsACollection) {
  TestBankCollection bank;
  bank.Add("A.doc", "AB");
  bank.Add("B.doc", "CD", "second");
  bank.Add("C.doc", "EF");
  EXPECT_EQ(bank.Count(), 3);
  EXPECT_EQ(bank(1).WordFileName, "A.doc");
  EXPECT_EQ(bank.Item("SECOND").WordFileName, "B.doc");  // keys ignore case
  EXPECT_EQ(ErrorNumberOf([&] { bank.Add("D.doc", "GH", "Second"); }), 457);

  struct Case {
    const char* name;
    std::function<void()> statement;
  };
  const Case out_of_range[] = {
      {"position 0", [&] { bank.Item(0); }},
      {"position past the end", [&] { bank.Item(4); }},
      {"missing key", [&] { bank.Item("third"); }},
      {"empty key", [&] { bank.Item(std::string()); }},
      {"remove position", [&] { bank.Remove(4); }},
      {"remove key", [&] { bank.Remove("third"); }},
  };
  for (const Case& c : out_of_range) EXPECT_EQ(ErrorNumberOf(c.statement), 9) << c.name;
  EXPECT_EQ(bank.Count(), 3);

  bank.Remove("second");
  bank.Remove(1);
  EXPECT_EQ(Documents(bank), (std::vector<Document>{{"C.doc", "EF"}}));
}

}  // namespace
}  // namespace testbank
