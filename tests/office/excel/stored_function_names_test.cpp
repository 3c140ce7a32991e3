// Functions newer than the workbook file format: files store them as "_xlfn.STDEV.S(...)", the
// worksheet shows "STDEV.S(...)", and LibreOffice calculates what we write as we do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/excel/calc/book.h"
#include "office/excel/calc/calc_engine.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::RecalculatedCsv;
using corvane::testing::TempDir;

// Unzips the saved file and returns the named part's text, or an empty string when the part is
// absent, so a later find gives npos and the expectation fails rather than dereferencing null.
std::string StoredPart(const std::string& file, std::string_view part) {
  const ZipParts parts = ReadZip(TempDir::ReadFile(file), 1);
  const std::string* bytes = ooxml::FindPart(parts, part);
  return bytes ? *bytes : std::string();
}

// Formulas typed with or without the _xlfn. prefix read back without it, but the saved sheet and
// workbook parts carry it on the newer functions only.
TEST(StoredFunctionNames, NewerFunctionsAreStoredWithTheirPrefixAndShownWithout) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  // A1:A3 hold 2, 4 and 6, which the worked values below rely on.
  for (int i = 1; i <= 3; ++i) xl.Range("A" + std::to_string(i)).Value(Value::Number(i * 2));
  xl.Range("B1").Formula("=STDEV.S(A1:A3)");
  xl.Range("B2").Formula("=_xlfn.VAR.P(A1:A3)+SUMIFS(A1:A3,A1:A3,\">2\")");
  // IFERROR is stored bare while RANK.AVG and AGGREGATE, nested inside and beside it, get the
  // prefix.
  xl.Range("B3").Formula("=IFERROR(RANK.AVG(A1,A1:A3),0)+AGGREGATE(9,6,A1:A3)");
  // Its stored text is matched from '>' rather than "<f>" because the array formula's element
  // carries attributes.
  xl.Range("C1:C2").FormulaArray("=MODE.SNGL(A1:A3*{1,1})");
  wb.Names().Add("Spread", "=stdev.p(Sheet1!$A$1:$A$3)");
  EXPECT_EQ(xl.Range("B2").Formula(), "=VAR.P(A1:A3)+SUMIFS(A1:A3,A1:A3,\">2\")");
  // VAR.P of 2, 4, 6: mean 4, squared deviations 4+0+4 over 3 gives 8/3; SUMIFS adds the values
  // above 2, 4+6=10.
  EXPECT_EQ(xl.Range("B2").Value(), Value::Number(8.0 / 3 + 10));
  wb.SaveAs(dir.File("book.xlsx"));

  // The quote-escaped ">2" criterion appears as &gt; in the XML text.
  const std::string sheet = StoredPart(dir.File("book.xlsx"), "xl/worksheets/sheet1.xml");
  for (const char* stored :
       {"<f>_xlfn.STDEV.S(A1:A3)</f>", "<f>_xlfn.VAR.P(A1:A3)+SUMIFS(A1:A3,A1:A3,\"&gt;2\")</f>",
        "<f>IFERROR(_xlfn.RANK.AVG(A1,A1:A3),0)+_xlfn.AGGREGATE(9,6,A1:A3)</f>",
        ">_xlfn.MODE.SNGL(A1:A3*{1,1})</f>"})
    EXPECT_NE(sheet.find(stored), std::string::npos) << stored << " in " << sheet;
  // Defined names are kept in the workbook part, not the sheet part.
  EXPECT_NE(StoredPart(dir.File("book.xlsx"), "xl/workbook.xml")
                .find(">_xlfn.STDEV.P(Sheet1!$A$1:$A$3)</definedName>"),
            std::string::npos);

  // Read back, the formulas show no prefix; moved by a row inserted above them, they are written
  // afresh and keep it.
  Workbook again = xl.Workbooks().Open(dir.File("book.xlsx"));
  // The opened workbook is the active one, so the application's Range reads from it.
  EXPECT_EQ(xl.Range("B1").Formula(), "=STDEV.S(A1:A3)");
  EXPECT_EQ(again.Names()("Spread").RefersTo(), "=STDEV.P(Sheet1!$A$1:$A$3)");
  // B1 moves to B2 and its references to A2:A4, so the formula is written afresh from its tree;
  // the saved file must still show the prefix.
  xl.ActiveSheet().Rows(1).Insert();
  EXPECT_EQ(xl.Range("B2").Formula(), "=STDEV.S(A2:A4)");
  again.SaveAs(dir.File("moved.xlsx"));
  EXPECT_NE(StoredPart(dir.File("moved.xlsx"), "xl/worksheets/sheet1.xml")
                .find("<f>_xlfn.STDEV.S(A2:A4)</f>"),
            std::string::npos);
}

// A formula entered or re-written from its tree stores each function with the prefix its file
// wrote, or, written without one, the prefix files give that function.
TEST(StoredFunctionNames, EachFunctionKeepsThePrefixItWasWrittenWith) {
  CalcEngine engine;
  Book book(engine);
  const SheetId s = book.AddSheet("Sheet1");
  // Entered is what SetFormula gets, shown is GetFormula's text, and stored is the file text,
  // which has no leading '='.
  struct Row {
    const char* entered;
    const char* shown;
    const char* stored;
  };
  // SORT and FILTER take the two-part prefix, lower-case names are upper-cased, LET's _xlpm
  // parameter names stay in the shown text, and the unknown FUTURE.FN keeps a prefix only when it
  // was entered with one.
  const Row rows[] = {
      {"=SORT(A1:A3)", "=SORT(A1:A3)", "_xlfn._xlws.SORT(A1:A3)"},
      {"=_xlfn._xlws.filter(A1:A3,A1:A3>1)", "=FILTER(A1:A3,A1:A3>1)",
       "_xlfn._xlws.FILTER(A1:A3,A1:A3>1)"},
      {"=unique(A1:A3)+SEQUENCE(3)", "=UNIQUE(A1:A3)+SEQUENCE(3)",
       "_xlfn.UNIQUE(A1:A3)+_xlfn.SEQUENCE(3)"},
      {"=_xlfn.LET(_xlpm.x,A1,_xlpm.x*2)", "=LET(_xlpm.x,A1,_xlpm.x*2)",
       "_xlfn.LET(_xlpm.x,A1,_xlpm.x*2)"},
      {"=_xlfn.FUTURE.FN(A1)+SUM(A1:A3)", "=FUTURE.FN(A1)+SUM(A1:A3)",
       "_xlfn.FUTURE.FN(A1)+SUM(A1:A3)"},
      {"=FUTURE.FN(A1)", "=FUTURE.FN(A1)", "FUTURE.FN(A1)"},
      {"=XLOOKUP(1,A1:A3,B1:B3)&TEXTJOIN(\",\",1,A1:A3)",
       "=XLOOKUP(1,A1:A3,B1:B3)&TEXTJOIN(\",\",1,A1:A3)",
       "_xlfn.XLOOKUP(1,A1:A3,B1:B3)&_xlfn.TEXTJOIN(\",\",1,A1:A3)"},
  };
  for (const Row& row : rows) {
    // Every row reuses one cell, each SetFormula replacing the formula before it.
    book.SetFormula(s, {4, 0}, row.entered);
    EXPECT_EQ(book.GetFormula(s, {4, 0}), row.shown);
    EXPECT_EQ(book.FileFormulaText(s, {4, 0}), row.stored);
  }
}

TEST(StoredFunctionNames, LibreOfficeCalculatesWhatWeWriteToOurValues) {
  // The comparison needs an external program, so without it the test is skipped rather than
  // failed.
  if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  const double scores[] = {90, 72, 72, 55, 81, 64};
  const char* sections[] = {"A", "B", "A", "B", "A", "B"};
  for (int i = 0; i < 6; ++i) {
    xl.Range("A" + std::to_string(i + 1)).Value(Value::Number(scores[i]));
    xl.Range("B" + std::to_string(i + 1)).Value(Value::Text(sections[i]));
  }
  // Criteria include a lower-case "b" and the one-character wildcard "?" so that case folding and
  // wildcard matching are compared between both calculators too.
  const char* formulas[] = {
      "=STDEV.S(A1:A6)",
      "=STDEV.P(A1:A6)",
      "=VAR.S(A1:A6)",
      "=VAR.P(A1:A6)",
      "=MODE.SNGL(A1:A6)",
      "=MODE(A1:A6)",
      "=AVERAGEA(A1:B6)",
      "=RANK.EQ(72,A1:A6)",
      "=RANK.AVG(72,A1:A6)",
      "=PERCENTILE.INC(A1:A6,0.3)",
      "=QUARTILE.INC(A1:A6,1)",
      "=PERCENTRANK.INC(A1:A6,64)",
      "=MROUND(A1/7,0.5)",
      "=COUNTIFS(B1:B6,\"A\",A1:A6,\">=80\")",
      "=SUMIFS(A1:A6,B1:B6,\"b\")",
      "=AVERAGEIFS(A1:A6,B1:B6,\"?\",A1:A6,\"<>72\")",
      "=AVERAGEIF(B1:B6,\"A\",A1:A6)",
      "=MAXIFS(A1:A6,B1:B6,\"B\")",
      "=MINIFS(A1:A6,B1:B6,\"A\")",
      "=AGGREGATE(14,6,A1:A6/(B1:B6=\"B\"),2)",
      "=AGGREGATE(1,4,A1:A6)",
  };
  // Our values, in the order the formulas go into C1, C2 and on, matching the CSV line order.
  std::vector<Value> ours;
  for (std::size_t i = 0; i < std::size(formulas); ++i) {
    Range cell = xl.Range("C" + std::to_string(i + 1));
    cell.Formula(formulas[i]);
    ours.push_back(cell.Value());
  }
  wb.SaveAs(dir.File("book.xlsx"));

  // Each line of the sheet as text ends in its formula's value.
  std::istringstream csv(RecalculatedCsv(dir.Path(), dir.File("book.xlsx")));
  std::string line;
  for (std::size_t i = 0; i < std::size(formulas); ++i) {
    ASSERT_TRUE(std::getline(csv, line)) << formulas[i];
    // Takes the text after the last comma; a line with no comma gives npos+1, which is 0, so the
    // whole line is parsed.
    const double theirs = std::strtod(line.substr(line.rfind(',') + 1).c_str(), nullptr);
    ASSERT_TRUE(ours[i].IsNumber()) << formulas[i];
    // Tolerance is relative, 1e-9 of the magnitude but never below 1e-9; for a result of 1000 it
    // is 1e-6.
    EXPECT_NEAR(theirs, ours[i].number(), 1e-9 * std::max(1.0, std::fabs(theirs))) << formulas[i];
  }
}

}  // namespace
}  // namespace office::excel
