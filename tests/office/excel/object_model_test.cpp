// The object model over the engine: workbooks, sheets, ranges, names, calculation and the
// failures with their numbers.
#include <gtest/gtest.h>

#include <functional>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;

TEST(ObjectModelTest, RangesReadAndWriteCellsOfTheActiveSheet) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  EXPECT_EQ(wb.Name(), "Book1");
  EXPECT_EQ(xl.Workbooks().Add().Name(), "Book2");
  wb.Activate();
  xl.Range("A1").Value(Value::Number(2));
  xl.Range("A2:A4").Formula("=A1*3");  // relative references shift down the range
  EXPECT_EQ(xl.Range("A4").Formula(), "=A3*3");
  EXPECT_EQ(xl.Range("A4").FormulaR1C1(), "=R[-1]C*3");
  EXPECT_EQ(xl.Range("A4").Value(), Value::Number(54));
  xl.Range("B1").Value(Value::Text("=SUM(A1:A4)"));  // a string is taken as typed
  EXPECT_EQ(xl.Range("B1").Value(), Value::Number(80));
  xl.Range("B1").NumberFormat("#,##0.00");
  EXPECT_EQ(xl.Range("B1").Text(), "80.00");
  EXPECT_EQ(xl.Range("B1").Formula(), "=SUM(A1:A4)");
  EXPECT_EQ(xl.Range("A1").Formula(), "2");

  Range r = xl.Range("B2:C5");
  EXPECT_EQ(r.Count(), 8);
  EXPECT_EQ(r.Address(), "$B$2:$C$5");
  EXPECT_EQ(r.Offset(1, -1).Address(), "$A$3:$B$6");
  EXPECT_EQ(r.Item(2, 3).Address(), "$D$3");
  EXPECT_EQ(xl.ActiveSheet().Cells(4, 1).Value(), Value::Number(54));
  EXPECT_EQ(ErrorNumberOf([&] { r.Offset(-2, 0); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("NoSuchName"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A1").Formula("=SUM(("); }), 1004);
  EXPECT_EQ(xl.Range("A1").Value(), Value::Number(2));  // unchanged by the failed entry

  r.Font().Bold(true);
  EXPECT_TRUE(xl.Range("C5").Font().Bold());
  EXPECT_FALSE(xl.Range("D5").Font().Bold());
  EXPECT_DOUBLE_EQ(xl.Range("C1").ColumnWidth(), kStandardColumnWidth);
  xl.Range("B1:C1").ColumnWidth(20);
  EXPECT_DOUBLE_EQ(xl.Range("C7").ColumnWidth(), 20);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("C1").ColumnWidth(300); }), 1004);

  xl.Range("B2:C3").Select();
  EXPECT_EQ(xl.Selection().Address(), "$B$2:$C$3");
  EXPECT_EQ(xl.ActiveCell().Address(), "$B$2");
}

TEST(ObjectModelTest, TypedMixedFractionsAreNumbersShownAsFractions) {
  Application xl;
  xl.Workbooks().Add();
  struct Row {
    const char* typed;
    double value;
    const char* format;
    const char* text;
  };
  const Row rows[] = {
      {"1 1/2", 1.5, "# ?/?", "1 1/2"},           {"-1 1/2", -1.5, "# ?/?", "-1 1/2"},
      {"1 3/2", 2.5, "# ?/?", "2 1/2"},           {"0 2/8", 0.25, "# ?/?", " 1/4"},
      {"2 7/16", 2.4375, "# ?\?/?\?", "2  7/16"},
  };
  int row = 0;
  for (const Row& r : rows) {
    Range cell = xl.Range("A" + std::to_string(++row));
    cell.Value(Value::Text(r.typed));
    EXPECT_EQ(cell.Value(), Value::Number(r.value)) << r.typed;
    EXPECT_EQ(cell.NumberFormat(), r.format) << r.typed;
    EXPECT_EQ(cell.Text(), r.text) << r.typed;
  }
  // A fraction alone is still a date, and a formatted cell keeps its format.
  xl.Range("B1").Value(Value::Text("1/2"));
  EXPECT_EQ(xl.Range("B1").NumberFormat(), "d-mmm");
  xl.Range("C1").NumberFormat("0.00");
  xl.Range("C1").Value(Value::Text("1 1/4"));
  EXPECT_EQ(xl.Range("C1").Text(), "1.25");
}

// Hiding is a property of whole columns: a range's EntireColumn or the sheet's Columns. Columns
// read as hidden when every one of them is.
TEST(ObjectModelTest, WholeColumnsAreHiddenAndShown) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  Worksheet s = wb.Sheets()(1);
  EXPECT_FALSE(s.Columns(2).Hidden());
  s.Columns("B:C").Hidden(true);
  EXPECT_TRUE(xl.Range("C7").EntireColumn().Hidden());
  EXPECT_EQ(s.Columns("c").Address(), xl.Range("C7").EntireColumn().Address());
  const std::pair<std::string, bool> reads[] = {{"B", true},    {"$B:$C", true}, {"C:B", true},
                                                {"A:C", false}, {"C:D", false},  {"D", false}};
  for (const auto& [letters, hidden] : reads)
    EXPECT_EQ(s.Columns(letters).Hidden(), hidden) << letters;
  xl.Range("A1:D1").EntireColumn().Hidden(false);
  EXPECT_FALSE(s.Columns(3).Hidden());

  const std::function<void()> refused[] = {
      [&] { xl.Range("B2").Hidden(); },
      [&] { xl.Range("B2:B1048575").Hidden(true); },
      [&] { s.Columns(0); },
      [&] { s.Columns(16385); },
      [&] { s.Columns("A:"); },
      [&] { s.Columns("XFE"); },
      [&] { s.Columns("1"); },
  };
  for (const auto& f : refused) EXPECT_EQ(ErrorNumberOf(f), 1004);
}

TEST(ObjectModelTest, FormulaArrayEntersOneFormulaOverTheRange) {
  Application xl;
  xl.Workbooks().Add();
  for (int r = 1; r <= 5; ++r) xl.Range("A" + std::to_string(r)).Value(Value::Number(r));
  xl.Range("C1").FormulaArray("=MAX(IF(A1:A5<4,A1:A5))");
  EXPECT_EQ(xl.Range("C1").Value(), Value::Number(3));
  EXPECT_TRUE(xl.Range("C1").HasArray());
  xl.Range("B1:B3").FormulaArray("=A1:A3*A3:A5");
  EXPECT_EQ(xl.Range("B1").Value(), Value::Number(3));
  EXPECT_EQ(xl.Range("B2").Value(), Value::Number(8));
  EXPECT_EQ(xl.Range("B3").Value(), Value::Number(15));
  // Each cell shows the formula without braces, as Formula and as FormulaArray.
  EXPECT_EQ(xl.Range("B3").Formula(), "=A1:A3*A3:A5");
  EXPECT_EQ(xl.Range("B2").FormulaArray(), "=A1:A3*A3:A5");
  EXPECT_TRUE(xl.Range("B3").HasArray());
  EXPECT_FALSE(xl.Range("B4").HasArray());
  EXPECT_FALSE(xl.Range("A1").HasArray());
  EXPECT_EQ(xl.Range("A1").FormulaArray(), "1");

  // Part of an array cannot be changed; the cells stay as they were.
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("B2").Value(Value::Number(0)); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("B3:B4").Formula("=1"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A3:B3").FormulaArray("=1"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("D1:D2").FormulaArray("=SUM("); }), 1004);
  EXPECT_EQ(xl.Range("B2").Value(), Value::Number(8));
  EXPECT_EQ(xl.Range("A3").Value(), Value::Number(3));
  EXPECT_TRUE(xl.Range("B2").HasArray());
  EXPECT_FALSE(xl.Range("D1").HasArray());
  // The whole array can: a larger array formula replaces it, a value makes ordinary cells.
  xl.Range("B1:B4").FormulaArray("=A2:A5");
  EXPECT_EQ(xl.Range("B4").Value(), Value::Number(5));
  EXPECT_EQ(xl.Range("B1").Formula(), "=A2:A5");
  xl.Range("B1:B4").Value(Value::Number(4));
  EXPECT_FALSE(xl.Range("B2").HasArray());
  EXPECT_EQ(xl.Range("B2").Value(), Value::Number(4));
}

TEST(ObjectModelTest, ManualCalculationWaitsForCalculate) {
  Application xl;
  xl.Calculation(-4135);
  xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Number(1));
  xl.Range("A2").Formula("=A1+1");
  xl.Calculate();
  EXPECT_EQ(xl.Range("A2").Value(), Value::Number(2));
  xl.Range("A1").Value(Value::Number(10));
  EXPECT_EQ(xl.Range("A2").Value(), Value::Number(2));
  xl.Calculate();
  EXPECT_EQ(xl.Range("A2").Value(), Value::Number(11));
  EXPECT_EQ(xl.Calculation(), -4135);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Calculation(7); }), 1004);
  xl.MaxChange(0.001);
  EXPECT_DOUBLE_EQ(xl.MaxChange(), 0.001);
}

TEST(ObjectModelTest, SheetCalculateLeavesOtherSheetsAlone) {
  Application xl;
  xl.Calculation(-4135);
  Workbook wb = xl.Workbooks().Add();
  Book& book = wb.Data()->book();
  const SheetId second = book.AddSheet("Parameters");
  (void)second;
  wb.Sheets().Item("Sheet1").Range("A1").Formula("=RAND()");
  wb.Sheets().Item("Parameters").Range("A1").Formula("=RAND()");
  xl.Calculate();
  const Value first1 = wb.Sheets()("Sheet1").Range("A1").Value();
  const Value params1 = wb.Sheets()("Parameters").Range("A1").Value();
  wb.Sheets()("parameters").Select();
  xl.ActiveSheet().Calculate();
  EXPECT_EQ(wb.Sheets()("Sheet1").Range("A1").Value(), first1);
  EXPECT_NE(wb.Sheets()("Parameters").Range("A1").Value(), params1);
  EXPECT_EQ(xl.ActiveSheet().Name(), "Parameters");
}

TEST(ObjectModelTest, SheetsAndTheirVisibility) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  wb.Data()->book().AddSheet("Parameters");
  Worksheet params = wb.Worksheets()(2);
  EXPECT_EQ(params.Name(), "Parameters");
  EXPECT_EQ(wb.Sheets().Count(), 2);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Sheets()("Missing"); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Sheets()(3); }), 9);
  params.Select();
  params.Visible(false);  // the active sheet hidden: the next visible one becomes active
  EXPECT_EQ(params.Visible(), 0);
  EXPECT_EQ(xl.ActiveSheet().Name(), "Sheet1");
  EXPECT_EQ(ErrorNumberOf([&] { params.Select(); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Sheets()(1).Visible(0); }), 1004);  // the last visible sheet
  params.Visible(true);
  EXPECT_EQ(params.Visible(), -1);
  params.Name("Inputs");
  EXPECT_EQ(wb.Sheets()("inputs").Index(), 2);
  EXPECT_EQ(ErrorNumberOf([&] { params.Name("Sheet1"); }), 1004);
}

TEST(ObjectModelTest, NamesAtWorkbookAndSheetLevel) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  wb.Data()->book().AddSheet("Two");
  wb.Names().Add("Rate", "=Sheet1!$B$1");
  wb.Sheets()("Two").Names().Add("Rate", "=Two!$C$3");
  wb.Names().Add("Two!Span", "=Two!$A$1:$A$3");
  EXPECT_EQ(wb.Names().Count(), 3);
  EXPECT_EQ(wb.Sheets()("Two").Names().Count(), 2);
  EXPECT_EQ(wb.Names()("Two!Rate").RefersTo(), "=Two!$C$3");
  EXPECT_EQ(wb.Names()("rate").RefersToRange().Address(), "$B$1");
  // A range by name: the sheet's own name first, then the workbook's.
  EXPECT_EQ(wb.Sheets()("Two").Range("Rate").Address(), "$C$3");
  EXPECT_EQ(wb.Sheets()("Sheet1").Range("Rate").Address(), "$B$1");
  EXPECT_EQ(wb.Sheets()("Sheet1").Range("Two!Span").Count(), 3);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Names()("Nope"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Names().Add("A1", "=1"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Names().Add("Gone!X", "=1"); }), 1004);
  wb.Names()("Rate").Delete();
  EXPECT_EQ(wb.Names().Count(), 2);
}

TEST(ObjectModelTest, WorkbooksByNameOrPathAndClosedOnes) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Number(5));
  const std::string path = dir.File("roster.xls");
  wb.SaveAs(path);
  EXPECT_EQ(wb.Name(), "roster.xls");
  EXPECT_EQ(wb.Path(), dir.Path());
  EXPECT_EQ(wb.FullName(), path);
  EXPECT_EQ(xl.Workbooks()("ROSTER.XLS"), wb);
  EXPECT_EQ(xl.Workbooks()(path), wb);
  EXPECT_EQ(xl.Workbooks().Open(path), wb);  // already open: the same workbook
  EXPECT_EQ(xl.Workbooks().Count(), 1);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Workbooks()("other.xls"); }), 9);
  wb.Close(false);
  EXPECT_EQ(xl.Workbooks().Count(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { wb.Name(); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.ActiveWorkbook(); }), 91);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Workbooks().Open(dir.File("missing.xls")); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Workbooks().Add().Save(); }), 1004);  // never saved

  Workbook again = xl.Workbooks().Open(path, {.UpdateLinks = 0, .Password = "any password"});
  EXPECT_EQ(xl.Range("A1").Value(), Value::Number(5));
  again.Close(true);
  xl.Quit();
  EXPECT_EQ(ErrorNumberOf([&] { xl.Workbooks(); }), 1004);
}

TEST(ObjectModelTest, ApplicationsAreIndependent) {
  Application a;
  Application b;
  a.Calculation(-4135);
  a.Workbooks().Add();
  EXPECT_EQ(b.Calculation(), -4105);
  EXPECT_EQ(b.Workbooks().Count(), 0);
  EXPECT_EQ(b.Workbooks().Add().Name(), "Book1");
}

}  // namespace
}  // namespace office::excel
