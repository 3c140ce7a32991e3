// Results a workbook stored for what the engine cannot calculate (names into other workbooks,
// functions it lacks, formulas it cannot read, loops the saving program iterated) stand through
// open, edits elsewhere, full calculations and our own saves; everything else is calculated.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "excel_test_support.h"
#include "office/common/ooxml_package.h"
#include "office/excel/calc/moved_formula_text.h"
#include "office/excel/object_model/application.h"
#include "platform/file_io.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"
#include "workbook_fixtures.h"

namespace office::excel::testing {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::Soffice;
using corvane::testing::TempDir;

std::string Part(const std::string& file, const std::string& name) {
  const office::ZipParts parts = office::ReadZip(platform::ReadWholeFile(file), 1);
  const std::string* part = office::ooxml::FindPart(parts, name);
  return part ? *part : std::string();
}

// The built workbook of that name, written into the folder as "book.xlsx" and opened.
Workbook OpenBuilt(Application& xl, const TempDir& dir, std::string_view name) {
  for (const BuiltWorkbook& book : KeptResultWorkbooks())
    if (book.name == name) return xl.Workbooks().Open(dir.WriteFile("book.xlsx", book.bytes));
  throw std::invalid_argument("no built workbook " + std::string(name));
}

void ExpectKept(Worksheet sheet, const BuiltWorkbook& book, const char* when) {
  for (const auto& [cell, value] : book.kept)
    EXPECT_EQ(sheet.Range(cell).Value(), value) << cell << " " << when;
}

TEST(KeptResults, StandThroughEditsFullCalculationsAndEverySave) {
  for (const BuiltWorkbook& book : KeptResultWorkbooks()) {
    SCOPED_TRACE(book.name);
    TempDir dir;
    const std::string original = dir.WriteFile("book.xlsx", book.bytes);
    Application xl;
    Workbook wb = xl.Workbooks().Open(original);
    ExpectKept(wb.Sheets()(1), book, "after opening");
    wb.Sheets()(1).Rows(50).Insert();
    ExpectKept(wb.Sheets()(1), book, "after rows were inserted below");
    wb.Sheets()(1).Range("Z99").Value(Value::Number(1));
    xl.CalculateFull();
    ExpectKept(wb.Sheets()(1), book, "after an edit and a full calculation");
    std::string saved = dir.File("saved0.xlsx");
    wb.SaveAs(saved);
    wb.Close(false);
    for (int round = 1; round <= 2; ++round) {
      Workbook again = xl.Workbooks().Open(saved);
      ExpectKept(again.Sheets()(1), book, "reopened");
      xl.CalculateFull();
      ExpectKept(again.Sheets()(1), book, "reopened and calculated");
      saved = dir.File("saved" + std::to_string(round) + ".xlsx");
      again.SaveAs(saved);
      again.Close(false);
    }
    // The file asks the next program for a full calculation only when it did before.
    EXPECT_EQ(Part(saved, "xl/workbook.xml").find("fullCalcOnLoad") != std::string::npos,
              Part(original, "xl/workbook.xml").find("fullCalcOnLoad") != std::string::npos);
  }
}

// A workbook saved in manual calculation with a stale result shows it after our save and reopen.
TEST(KeptResults, AStaleResultOfManualCalculationStandsUntilCalculated) {
  TempDir dir;
  Application xl;
  Workbook wb = OpenBuilt(xl, dir, "manual calculation");
  wb.SaveAs(dir.File("saved.xlsx"));
  wb.Close(false);
  Workbook again = xl.Workbooks().Open(dir.File("saved.xlsx"));
  EXPECT_EQ(again.Sheets()(1).Range("B1").Value(), N(8));
  xl.CalculateFull();
  EXPECT_EQ(again.Sheets()(1).Range("B1").Value(), N(10));
}

// A formula that only guards what the engine lacks is calculated, and so is what reads it; the
// unguarded ones beside it keep their stored results.
TEST(KeptResults, AGuardedFunctionTheEngineLacksIsCalculated) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Open(dir.WriteFile(
      "guard.xlsx",
      SheetsPackage({R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1" t="b">)"
                     R"(<f>_xlfn.REGEXTEST("a","b")</f><v>0</v></c><c r="C1">)"
                     R"(<f>IFERROR(_xlfn.REGEXTEST("a","b"),0)+A1*2</f><v>10</v></c>)"
                     R"(<c r="D1"><f>C1+1</f><v>11</v></c><c r="E1"><f>B1+A1</f><v>5</v></c>)"
                     R"(<c r="F1"><f>_xll.RATE360(A1)+A1</f><v>9</v></c>)"
                     R"(<c r="H1"><f>PLUSONE(A1)</f><v>6</v></c></row>)"})));
  Worksheet sheet = wb.Sheets()(1);
  sheet.Range("A1").Value(N(7));
  EXPECT_EQ(sheet.Range("C1").Value(), N(14));
  EXPECT_EQ(sheet.Range("D1").Value(), N(15));
  EXPECT_EQ(sheet.Range("B1").Value(), B(false));
  EXPECT_EQ(sheet.Range("E1").Value(), N(7));
  EXPECT_EQ(sheet.Range("F1").Value(), N(9));
  EXPECT_EQ(sheet.Range("F1").Formula(), "=RATE360(A1)+A1");
  // A function without a prefix that is none of the file format's own is an add-in's or a
  // macro's that is not there.
  EXPECT_EQ(sheet.Range("H1").Value(), E(ErrorCode::kName));
  // Typed in, a function the engine lacks is #NAME?.
  sheet.Range("G1").Formula("=_xll.RATE360(A1)");
  EXPECT_EQ(sheet.Range("G1").Value(), E(ErrorCode::kName));
  wb.SaveAs(dir.File("saved.xlsx"));
  const std::string part = Part(dir.File("saved.xlsx"), "xl/worksheets/sheet1.xml");
  for (const char* stored : {"<f>IFERROR(_xlfn.REGEXTEST(&quot;a&quot;,&quot;b&quot;),0)+A1*2</f>",
                             "<f>_xll.RATE360(A1)+A1</f><v>9</v>", "<f>_xll.RATE360(A1)</f>"}) {
    std::string plain = stored;
    for (std::size_t at; (at = plain.find("&quot;")) != std::string::npos;)
      plain.replace(at, 6, "\"");
    EXPECT_TRUE(part.find(stored) != std::string::npos || part.find(plain) != std::string::npos)
        << stored << " in " << part;
  }
}

TEST(KeptResults, AnEmptyDefinedNameIsDroppedAndTheOthersKept) {
  TempDir dir;
  Application xl;
  Workbook wb = OpenBuilt(xl, dir, "an empty name");
  EXPECT_EQ(wb.Sheets()(1).Range("B1").Value(), N(10));
  wb.SaveAs(dir.File("saved.xlsx"));
  const std::string workbook = Part(dir.File("saved.xlsx"), "xl/workbook.xml");
  EXPECT_EQ(workbook.find("name=\"\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("<definedName name=\"Kept\">Sheet1!$A$1</definedName>"),
            std::string::npos)
      << workbook;
}

// Every cell of a filled-down formula the parser cannot read keeps its own formula, moved as the
// group moves it, with its stored result.
TEST(KeptResults, UnreadableSharedFormulasAreWrittenBackOnEveryCellOfTheirGroup) {
  TempDir dir;
  Application xl;
  Workbook wb = OpenBuilt(xl, dir, "unreadable formulas filled down");
  wb.SaveAs(dir.File("saved.xlsx"));
  const std::string part = Part(dir.File("saved.xlsx"), "xl/worksheets/sheet1.xml");
  for (const char* stored :
       {"<f>SUM(Sheet2:Gone!C2)+A1</f><v>11</v>", "<f>SUM(Sheet2:Gone!C3)+A2</f><v>12</v>",
        "<f>SUM(Sheet2:Gone!C4)+A3</f><v>13</v>", "<f>SUM(Gone[Score],$A$1:A1)</f><v>21</v>",
        "<f>SUM(Gone[Score],$A$1:A2)</f><v>23</v>"})
    EXPECT_NE(part.find(stored), std::string::npos) << stored;
  EXPECT_NE(part.find("<c r=\"D2\"><f>A2+A2+A2+"), std::string::npos);
}

TEST(KeptResults, FormulaTextMovesItsRelativeReferences) {
  const CellAddress b2{1, 1};
  struct Row {
    const char* text;
    CellAddress to;
    const char* moved;
  };
  const Row rows[] = {
      {"A1+$A1+A$1+$A$1", {3, 2}, "B3+$A3+B$1+$A$1"},
      {"SUM(Sheet2:Gone!C2:D3)*Other!B2", {2, 1}, "SUM(Sheet2:Gone!C3:D4)*Other!B3"},
      {"SUM(A:A,$B:B,1:1,$2:2)", {2, 2}, "SUM(B:B,$B:C,2:2,$2:3)"},
      {"LOG10(A1)&\"A1\"&Gone[@Score]", {2, 1}, "LOG10(A2)&\"A1\"&Gone[@Score]"},
      {"A1+B2", {0, 0}, "#REF!+A1"},
      {"XFD1+A1", {1, 2}, "#REF!+B1"},
  };
  for (const Row& r : rows) EXPECT_EQ(MovedFormulaText(r.text, b2, r.to), r.moved) << r.text;
  EXPECT_EQ(MovedFormulaText("A1+`", b2, b2), std::nullopt);
}

// LibreOffice, as installed, shows what we saved twice as it shows the file we read.
TEST(KeptResults, LibreOfficeShowsOurSavesAsTheFilesWeRead) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  std::vector<std::string> names;
  std::string files;
  for (const BuiltWorkbook& book : KeptResultWorkbooks()) {
    // LibreOffice calculates a group of shared formulas as it reads it, so the file we read shows
    // its own results there (#NAME? for the missing sheet) where ours shows the stored ones.
    if (book.name == "unreadable formulas filled down") continue;
    const std::string n = std::to_string(names.size());
    names.push_back(book.name);
    std::string saved = dir.WriteFile("original" + n + ".xlsx", book.bytes);
    for (const std::string& next : {"once" + n + ".xlsx", "saved" + n + ".xlsx"}) {
      Application xl;
      Workbook wb = xl.Workbooks().Open(saved);
      saved = dir.File(next);
      wb.SaveAs(saved);
    }
    files += " original" + n + ".xlsx saved" + n + ".xlsx";
  }
  const std::string cmd = "cd '" + dir.Path() + "' && " + Soffice(dir.File("profile")) +
                          " --convert-to csv --outdir out" + files + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string n = std::to_string(i);
    const std::string theirs = platform::ReadWholeFile(dir.File("out/original" + n + ".csv"));
    EXPECT_FALSE(theirs.empty()) << names[i];
    EXPECT_EQ(platform::ReadWholeFile(dir.File("out/saved" + n + ".csv")), theirs) << names[i];
  }
}

}  // namespace
}  // namespace office::excel::testing
