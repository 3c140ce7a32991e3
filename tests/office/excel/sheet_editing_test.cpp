// Editing a sheet through the object model: inserted and deleted cells with what moves with them,
// fill, sort, find, copy and paste, and the sequences the course side runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "support/error_number.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;

// Shift directions for Range Insert and Delete; Insert refuses any other value, such as 7, with
// error 1004.
constexpr int kDown = -4121, kRight = -4161, kUp = -4162, kLeft = -4159;

Value N(double x) {
  return Value::Number(x);
}
Value T(std::string s) {
  return Value::Text(std::move(s));
}

// Hands back the active sheet's layout by reference, so a test can place merges and row attributes
// straight into it and later read how edits moved them.
SheetLayout& LayoutOf(Application& xl) {
  Worksheet sheet = xl.ActiveSheet();
  return sheet.Workbook()->content.Layout(sheet.Id());
}

// The values of a column's cells, rows first..last (1-based), as their texts.
std::vector<std::string> Column(Application& xl, const std::string& column, int first, int last) {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(xl.Range(column + std::to_string(r)).Text());
  return out;
}

TEST(SheetEditingTest, NamesUnderCellInsertsAndDeletesMoveAndShrink) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  wb.Names().Add("first_col", "=Sheet1!$C$14:$C$64");
  xl.ActiveSheet().Names().Add("second_col", "=Sheet1!$D$14:$D$64");
  xl.Range("C20").Value(N(5));
  xl.Range("A1").Formula("=SUM(first_col)+COUNT(C14:D64)");
  // Each insert lands on the names' first row, so both names and the range in A1 shift whole:
  // three inserts give C17:C67, and C20's 5 ends in C23.
  for (int i = 0; i < 3; ++i) xl.Range("C14:D14").Insert(kDown);
  EXPECT_EQ(wb.Names().Item("first_col").RefersTo(), "=Sheet1!$C$17:$C$67");
  EXPECT_EQ(xl.ActiveSheet().Names().Item("second_col").RefersTo(), "=Sheet1!$D$17:$D$67");
  EXPECT_EQ(xl.Range("A1").Formula(), "=SUM(first_col)+COUNT(C17:D67)");
  EXPECT_EQ(xl.Range("C23").Value(), N(5));
  // Row 19 lies inside the names, so each delete shrinks them from the end instead of moving their
  // start: C17:C67 becomes C17:C64, and C23's 5 comes up to C20.
  for (int i = 0; i < 3; ++i) xl.Range("C19:D19").Delete(kUp);
  EXPECT_EQ(wb.Names().Item("first_col").RefersTo(), "=Sheet1!$C$17:$C$64");
  EXPECT_EQ(xl.ActiveSheet().Names().Item("second_col").RefersTo(), "=Sheet1!$D$17:$D$64");
  EXPECT_EQ(xl.Range("C20").Value(), N(5));
  // first_col sums the single 5 and COUNT finds one number, so 5 + 1 = 6.
  EXPECT_EQ(xl.Range("A1").Value(), N(6));
  // Cells shifted sideways move only what lies in their rows.
  xl.Range("B20").Insert(kRight);
  // Shifting B20 right pushes C20's 5 into D20, yet first_col stays C17:C64, since only one of its
  // rows was shifted.
  EXPECT_EQ(xl.Range("D20").Value(), N(5));
  EXPECT_EQ(wb.Names().Item("first_col").RefersTo(), "=Sheet1!$C$17:$C$64");
  xl.Range("A20").Delete(kLeft);
  EXPECT_EQ(xl.Range("C20").Value(), N(5));
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A1").Insert(7); }), 1004);
}

TEST(SheetEditingTest, FormatsWidthsMergesAndRowAttributesMoveWithTheirCells) {
  Application xl;
  xl.Workbooks().Add();
  xl.Range("B3").Value(N(0.5));
  xl.Range("B3").NumberFormat("0%");
  xl.Range("B3").Font().Bold(true);
  xl.Range("C1").ColumnWidth(30);
  SheetLayout& layout = LayoutOf(xl);
  // Areas are zero-based with rows before columns, so {0, 3, 3, 4, 4} is D4:E5, and row_attributes
  // key 2 is sheet row 3.
  layout.merged.push_back(Area{0, 3, 3, 4, 4});  // D4:E5
  layout.row_attributes[2] = {{"ht", "30"}, {"customHeight", "1"}};
  xl.Range("B3").Select();

  // Two rows go in at row 2, so B3 moves to B5, the merge's zero-based rows 3-4 to 5-6, the height
  // under key 2 to key 4, and the selection follows its cell.
  xl.Rows("2:3").Insert();
  // The new rows took the look of the row above (row 1 has none); row 3's moved to row 5.
  EXPECT_EQ(xl.Range("B5").Text(), "50%");
  EXPECT_TRUE(xl.Range("B5").Font().Bold());
  EXPECT_FALSE(xl.Range("B3").Font().Bold());
  EXPECT_EQ(layout.merged.front(), (Area{0, 5, 3, 6, 4}));
  EXPECT_EQ(layout.row_attributes.count(2), 0u);
  EXPECT_EQ(layout.row_attributes.at(4).front().second, "30");
  EXPECT_EQ(xl.Selection().Address(), "$B$5");

  xl.Rows(6).Insert();  // below row 5, which passes its look on
  EXPECT_EQ(xl.Range("B6").NumberFormat(), "0%");
  EXPECT_TRUE(xl.Range("B6").Font().Bold());
  // New row 6 (key 5) copies the 30 height of row 5 above it, which keeps its own under key 4.
  EXPECT_EQ(layout.row_attributes.at(5).front().second, "30");
  EXPECT_EQ(layout.merged.front(), (Area{0, 6, 3, 7, 4}));  // the merge grew with the row

  // Column C's width of 30 moves to D with the column, and the inserted column starts at
  // kStandardColumnWidth.
  xl.Columns("A:A").Insert();
  EXPECT_DOUBLE_EQ(xl.Range("D1").ColumnWidth(), 30);
  EXPECT_DOUBLE_EQ(xl.Range("C1").ColumnWidth(), kStandardColumnWidth);
  EXPECT_EQ(xl.Range("C5").Text(), "50%");
  xl.Range("A1").EntireColumn().Delete();
  // Row 5, holding "50%", goes; row 6, with its 0% format and no value, comes up into its place.
  xl.Range("B5").EntireRow().Delete();
  EXPECT_EQ(xl.Range("B5").Text(), "");
  EXPECT_EQ(xl.Range("B5").NumberFormat(), "0%");  // from the row that came up
  EXPECT_DOUBLE_EQ(xl.Range("C1").ColumnWidth(), 30);
  EXPECT_EQ(xl.Range("A1:C4").Rows().Count(), 4);
  EXPECT_EQ(xl.Range("A1:C4").Columns().Count(), 3);
  EXPECT_EQ(xl.Cells().Count(), static_cast<long long>(kMaxRows) * kMaxColumns);
  EXPECT_EQ(xl.Cells(2, 3).Address(), "$C$2");
}

TEST(SheetEditingTest, ASavedEditedWorkbookRecalculatesInLibreOfficeToOurValues) {
  // Skipped, not failed, when LibreOffice is absent, since the check needs it to recalculate the
  // saved file.
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  for (int r = 1; r <= 6; ++r) xl.Range("A" + std::to_string(r)).Value(N(r * 10));
  wb.Names().Add("block", "=Sheet1!$A$2:$A$5");
  xl.Range("B1").Formula("=SUM(block)");
  xl.Range("B2").Formula("=A2*2");
  xl.Range("B3:B6").FillDown();
  xl.Range("C1").Formula("=SUM(A1:A6)");
  // A1..A6 hold 10..60 and block A2:A5 sums 140. Inserting rows 3 and 4 stretches it to A2:A7;
  // deleting row 6, now holding A4's old 40, leaves A2:A6 with 20, 1, 2, 30, 50, that is 103.
  xl.Rows("3:4").Insert();
  xl.Range("A3").Value(N(1));
  xl.Range("A4").Value(N(2));
  xl.Rows(6).Delete();
  // Column A ends with seven numbers and B7 is on row 7, so D1 shows "7-7".
  xl.Range("D1").Formula("=COUNT(A:A)&\"-\"&ROW(B7)");
  xl.Calculate();
  wb.SaveAs(dir.File("edited.xlsx"));
  std::string ours;
  // Builds the CSV text LibreOffice should write: the shown texts of A1:D7, comma-separated, one
  // newline-ended line per row.
  for (int r = 1; r <= 7; ++r) {
    for (const char* c : {"A", "B", "C", "D"}) {
      if (*c != 'A') ours += ',';
      ours += xl.Range(c + std::to_string(r)).Text();
    }
    ours += '\n';
  }
  // A profile that has LibreOffice recalculate every formula on loading.
  const std::string soffice = corvane::testing::Soffice(
      dir.File("profile"),
      R"(<item oor:path="/org.openoffice.Office.Calc/Formula/Load">)"
      R"(<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>)");
  // Runs inside the temp dir with LibreOffice's output discarded; the converted file lands in
  // out/edited.csv, and a nonzero exit stops the test before it is read.
  const std::string cmd = "cd '" + dir.Path() + "' && " + soffice + " --convert-to csv --outdir '" +
                          dir.Path() + "/out' '" + dir.File("edited.xlsx") + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(TempDir::ReadFile(dir.Path() + "/out/edited.csv"), ours);
  EXPECT_EQ(xl.Range("B1").Value(), N(103));  // the name grew by two rows, then lost one
}

TEST(SheetEditingTest, FillCopiesValuesFormatsAndReBasedFormulas) {
  Application xl;
  xl.Workbooks().Add();
  xl.Range("A1").Value(N(3));
  xl.Range("B1").Formula("=A1*$A$1");
  xl.Range("C1").Value(T("x"));
  xl.Range("C1").NumberFormat("@");
  xl.Range("C1").Font().Bold(true);
  // Row 1 is copied down to row 4: values and formats as they are, the formula with A1 moved per
  // row and $A$1 fixed, so B4 is 3 * 3 = 9.
  xl.Range("A1:C4").FillDown();
  EXPECT_EQ(xl.Range("B4").Formula(), "=A4*$A$1");
  EXPECT_EQ(xl.Range("B4").Value(), N(9));
  EXPECT_EQ(xl.Range("C4").Value(), T("x"));
  EXPECT_EQ(xl.Range("C4").NumberFormat(), "@");
  EXPECT_TRUE(xl.Range("C4").Font().Bold());
  xl.Range("A6:C6").FillDown();  // one row: the row above, empty, comes down
  EXPECT_EQ(xl.Range("A6").Value(), Value());
  xl.Range("A5:C5").FillDown();
  EXPECT_EQ(xl.Range("B5").Formula(), "=A5*$A$1");
  // FillRight copies B1 across, so D1 gets its formula moved two columns and reads C1.
  xl.Range("B1:D1").FillRight();
  EXPECT_EQ(xl.Range("D1").Formula(), "=C1*$A$1");
  xl.Range("A2:B2").AutoFill(xl.Range("A2:B5"), 0);
  EXPECT_EQ(xl.Range("B5").Formula(), "=A5*$A$1");
  // A destination that leaves out the source row A2 is refused with 1004.
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A2:B2").AutoFill(xl.Range("A3:B5")); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A2").AutoFill(xl.Range("A2:A5"), 2); }), 1004);
}

struct SortRow {
  Value key;
  std::string tag;
};

TEST(SheetEditingTest, SortOrdersMixedValuesStablyWithEmptiesLast) {
  Application xl;
  xl.Workbooks().Add();
  const std::vector<SortRow> rows = {
      {T("banana"), "a"},
      {N(10), "b"},
      {Value(), "c"},
      {Value::Boolean(true), "d"},
      {T("Apple"), "e"},
      {Value::Error(ErrorCode::kNA), "f"},
      {N(-2), "g"},
      {T("apple"), "h"},
      {Value::Boolean(false), "i"},
      {N(10), "j"},
  };
  // Rewrites the ten keys and their tags, so every sort case starts from the same unsorted rows.
  auto fill = [&] {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string r = std::to_string(i + 1);
      xl.Range("A" + r).Value(rows[i].key);
      xl.Range("B" + r).Value(T(rows[i].tag));
    }
  };
  auto tags = [&] {
    std::string out;
    for (const std::string& t : Column(xl, "B", 1, static_cast<int>(rows.size()))) out += t;
    return out;
  };
  struct Case {
    const char* what;
    int order;
    bool match_case;
    std::string expected;
  };
  // Ascending: numbers (g, then b and j at 10 in input order), text ignoring case (e "Apple" and h
  // "apple" tie and keep input order, then a), false then true (i, d), the error f, and the empty
  // c last. Descending reverses kinds and values, keeps ties in input order, and still leaves c
  // last.
  const Case cases[] = {
      {"ascending", 1, false, "gbjehaidfc"},
      {"descending", 2, false, "fdiaehbjgc"},
      {"lower case first when case matters", 1, true, "gbjheaidfc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill();
    // With match_case, "apple" (h) sorts ahead of "Apple" (e); the rest stays as in the ascending
    // case.
    xl.Range("A1:B10").Sort(xl.Range("A1"), c.order, std::nullopt, 1, 0, 1, c.match_case);
    EXPECT_EQ(tags(), c.expected);
  }
  // A header-like first row is sorted in with Header 0; Header 1 keeps it.
  xl.Range("A1").Value(T("Name"));
  // With a fifth argument of 1 the first row stays out of the sort, so "Name" keeps A1; the next
  // call, with 0, sorts it in and it moves.
  xl.Range("A1:B10").Sort(xl.Range("A3"), 1, std::nullopt, 1, 1);
  EXPECT_EQ(xl.Range("A1").Value(), T("Name"));
  xl.Range("A1:B10").Sort(xl.Range("A3"), 1, std::nullopt, 1, 0);
  EXPECT_NE(xl.Range("A1").Value(), T("Name"));
  // A key outside A1:B10 is refused with 1004, as is an eighth argument of 2.
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A1:B10").Sort(xl.Range("C1")); }), 1004);
  EXPECT_EQ(
      ErrorNumberOf([&] { xl.Range("A1:B10").Sort(xl.Range("A1"), 1, {}, 1, 0, 1, false, 2); }),
      1004);
}

TEST(SheetEditingTest, SortByTwoKeysMovesFormulasReBased) {
  Application xl;
  xl.Workbooks().Add();
  const double exam[] = {70, 90, 70, 90, 80};
  const double total[] = {300, 250, 320, 250, 310};
  for (int i = 0; i < 5; ++i) {
    const std::string r = std::to_string(i + 5);
    xl.Range("A" + r).Value(T(std::string(1, static_cast<char>('p' + i))));
    xl.Range("F" + r).Value(N(exam[i]));
    xl.Range("L" + r).Value(N(total[i]));
    xl.Range("M" + r).Formula("=F" + r + "+$L$5");
  }
  // F descending, then L descending: q and s tie on 90 and 250 and keep their order, t's 80
  // follows, then r before p on totals 320 and 300.
  xl.Range("A5:M9").Sort(xl.Range("F5"), 2, xl.Range("L5"), 2, 0, 1, false, 1, 0, 0);
  EXPECT_EQ(Column(xl, "A", 5, 9), (std::vector<std::string>{"q", "s", "t", "r", "p"}));
  EXPECT_EQ(xl.Range("M5").Formula(), "=F5+$L$5");  // the formula of q's row, re-based
  EXPECT_EQ(xl.Range("M9").Formula(), "=F9+$L$5");
  // Each M formula moves with its row: F re-based to the new row, $L$5 fixed on row 5, which now
  // holds q's 250; p's row 9 gives 70 + 250.
  EXPECT_EQ(xl.Range("M9").Value(), N(70 + 250));
}

TEST(SheetEditingTest, SortIsStableOverTwoThousandRows) {
  Application xl;
  xl.Workbooks().Add();
  Worksheet sheet = xl.ActiveSheet();
  for (int i = 1; i <= 2000; ++i) {
    sheet.Cells(i, 1).Value(N(i % 7));
    sheet.Cells(i, 2).Value(N(i));
  }
  // Each key i % 7 repeats 285 or 286 times; the sort is stable only if each key's rows keep their
  // rising numbers in B, which the loop checks from a previous_key of -1.
  xl.Range("A1:B2000").Sort(xl.Range("A1"), 1);
  double previous_key = -1, previous_seq = 0;
  for (int i = 1; i <= 2000; ++i) {
    const double key = sheet.Cells(i, 1).Value().number();
    const double seq = sheet.Cells(i, 2).Value().number();
    ASSERT_TRUE(key > previous_key || (key == previous_key && seq > previous_seq)) << i;
    previous_key = key;
    previous_seq = seq;
  }
}

TEST(SheetEditingTest, FindSearchesFormulasAndWrapsBothWays) {
  Application xl;
  xl.Workbooks().Add();
  xl.Range("B2").Value(N(100.1));
  xl.Range("C3").Formula("=100.1*2");
  xl.Range("A6").Value(T("x 100.10"));
  xl.Range("D7").Value(N(100.15));
  xl.Range("A4").Select();
  // Hits run backward in row order from A4, wrapping from B2 to the sheet's end, and match text
  // inside a cell or its formula: C3's "=100.1*2", D7's 100.15 and A6's "x 100.10".
  Range found = xl.Cells().Find("100.1", xl.ActiveCell(), -4123, 2, 1, 2, false);
  std::vector<std::string> hits{found.Address()};
  found.Activate();
  for (int i = 0; i < 5; ++i) {
    // FindNext takes no search text and goes on from the last Find; activating each hit makes the
    // next search start after it.
    found = xl.Cells().FindNext(xl.ActiveCell());
    found.Activate();
    hits.push_back(found.Address());
  }
  EXPECT_EQ(hits, (std::vector<std::string>{"$C$3", "$B$2", "$D$7", "$A$6", "$C$3", "$B$2"}));
  EXPECT_EQ(xl.Range("A1:D7").Find("100.1", std::nullopt, -4123, 1).Address(), "$B$2");
  // With match_case on, "X 1" misses A6's lower-case "x 100.10".
  EXPECT_EQ(xl.Range("A1:D7").Find("X 1", std::nullopt, -4123, 2, 1, 1, true).IsNothing(), true);
  Range none = xl.Cells().Find("nowhere");
  EXPECT_TRUE(none.IsNothing());
  EXPECT_EQ(ErrorNumberOf([&] { none.Activate(); }), 91);
  EXPECT_EQ(ErrorNumberOf([&] { (void)none.Row(); }), 91);
  // Activating a cell of the selection keeps the selection; any other range becomes it.
  xl.Range("A1:B2").Select();
  xl.Range("B2").Activate();
  EXPECT_EQ(xl.Selection().Address(), "$A$1:$B$2");
  EXPECT_EQ(xl.ActiveCell().Address(), "$B$2");
  xl.Range("C5").Activate();
  EXPECT_EQ(xl.Selection().Address(), "$C$5");
}

TEST(SheetEditingTest, CopyPasteAndPasteSpecial) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(N(2));
  xl.Range("A2").Formula("=A1*3");
  xl.Range("A2").NumberFormat("0.00");
  xl.Range("A1:A2").Copy();
  // The clipboard holds the shown texts, each row ending in "\r\n", so A2 appears as its formatted
  // "6.00".
  EXPECT_EQ(xl.Clipboard().Text(), "2\r\n6.00\r\n");
  EXPECT_EQ(xl.CutCopyMode(), 1);
  xl.Range("C4").Select();
  xl.ActiveSheet().Paste();
  EXPECT_EQ(xl.Range("C5").Formula(), "=C4*3");
  EXPECT_EQ(xl.Range("C5").Text(), "6.00");
  EXPECT_EQ(xl.Selection().Address(), "$C$4:$C$5");
  xl.Range("E1").PasteSpecial(-4163, -4142, false, true);  // values, transposed
  // Transposed, A1:A2 lands in E1:F1; only values come over, so F1 holds a plain 6 in General.
  EXPECT_EQ(xl.Range("F1").Formula(), "6");
  EXPECT_EQ(xl.Range("F1").NumberFormat(), "General");
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("E1").PasteSpecial(-4163, 2); }), 1004);
  xl.CutCopyMode(false);
  EXPECT_EQ(ErrorNumberOf([&] { xl.ActiveSheet().Paste(); }), 1004);

  // Values pasted onto themselves replace the formulas by their results.
  xl.Range("C4:C5").Copy();
  xl.Range("C4:C5").PasteSpecial(-4163);
  // C5's formula gives way to its result 6 while its "0.00" format stays.
  EXPECT_EQ(xl.Range("C5").Formula(), "6");
  EXPECT_EQ(xl.Range("C5").Text(), "6.00");

  // Cut cells move, and what pointed at them follows.
  xl.Range("D1").Formula("=A2+1");
  xl.Range("A1:A2").Cut();
  EXPECT_EQ(xl.CutCopyMode(), 2);
  xl.ActiveSheet().Paste(xl.Range("B10"));
  // The cut moves A1:A2 to B10:B11; D1's reference to A2 follows to B11, B11's own reference
  // follows to B10, and the cut mode returns to 0.
  EXPECT_EQ(xl.Range("D1").Formula(), "=B11+1");
  EXPECT_EQ(xl.Range("B11").Formula(), "=B10*3");
  EXPECT_EQ(xl.CutCopyMode(), 0);

  // ClearContents keeps formats.
  xl.Range("B10:B11").ClearContents();
  EXPECT_EQ(xl.Range("B11").Value(), Value());
  EXPECT_EQ(xl.Range("B11").NumberFormat(), "0.00");
  EXPECT_EQ(xl.Range("A1").SpecialCells(11).Address(), "$F$11");
  EXPECT_EQ(ErrorNumberOf([&] { xl.Range("A1").SpecialCells(2); }), 1004);
  wb.Close(false);
}

TEST(SheetEditingTest, GotoWindowsAndWorksheetFunctions) {
  Application xl;
  Workbook first = xl.Workbooks().Add();
  first.Sheets().Item(1).Name("Roster");
  Workbook second = xl.Workbooks().Add();
  first.Names().Add("Only_sort_this_data", "=Roster!$A$8:$M$20");
  first.Activate();
  xl.Windows(second.Name()).Activate();
  EXPECT_EQ(xl.ActiveWorkbook(), second);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Windows("NoSuchBook"); }), 9);
  first.Activate();
  // Goto with a name selects its range; with a range in another workbook, it activates that
  // workbook and the cell.
  xl.Goto("Only_sort_this_data");
  EXPECT_EQ(xl.Selection().Address(), "$A$8:$M$20");
  second.Activate();
  xl.Goto(first.Sheets().Item(1).Range("B3"));
  EXPECT_EQ(xl.ActiveWorkbook(), first);
  EXPECT_EQ(xl.ActiveCell().Address(), "$B$3");
  EXPECT_EQ(ErrorNumberOf([&] { xl.Goto("nothing_named_so"); }), 1004);
  EXPECT_TRUE(xl.WorksheetFunction().IsText(T("12")));
  EXPECT_FALSE(xl.WorksheetFunction().IsNumber(T("12")));
  EXPECT_TRUE(xl.WorksheetFunction().IsNumber(N(12)));
  EXPECT_FALSE(xl.WorksheetFunction().IsText(Value()));
}

// ---- Sequences the course side runs ----

TEST(SheetEditingTest, CombiningBlocksBelowTheLastCell) {
  Application xl;
  Workbook working = xl.Workbooks().Add();
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) xl.ActiveSheet().Cells(r, c).Value(N(r * 10 + c));
  Workbook entry = xl.Workbooks().Add();
  xl.Range("A1").Value(T("title"));
  xl.Range("C2").Value(T("last"));
  Range last = xl.ActiveSheet().Range("A1").SpecialCells(11);
  xl.Range("A1:" + last.Address()).Select();
  const int width = static_cast<int>(xl.Selection().Columns().Count());
  xl.Selection().Copy();
  working.Activate();
  Range end = xl.ActiveSheet().Range("A1").SpecialCells(11);
  // entry's last cell is C2 (three columns) and working's is C3, so the paste starts at row 4,
  // column 3 + 1 - 3 = 1, filling A4:C5.
  xl.ActiveSheet().Cells(end.Row() + 1, end.Column() + 1 - width).Select();
  xl.ActiveSheet().Paste();
  entry.Close(false);
  EXPECT_EQ(xl.Range("A4").Value(), T("title"));
  EXPECT_EQ(xl.Range("C5").Value(), T("last"));
  EXPECT_EQ(xl.Range("A1").SpecialCells(11).Address(), "$C$5");
}

TEST(SheetEditingTest, GrowingATwoRowBlockKeepsEveryNameOnIt) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Calculation(-4135);
  for (const char* r : {"8", "9"}) {
    xl.Range(std::string("E") + r).Value(N(1));
    xl.Range(std::string("F") + r).Formula(std::string("=E") + r + "*2");
  }
  xl.Range("F10").Formula("=SUM(F8:F9)");
  wb.Names().Add("student_number", "=Sheet1!$E$8:$E$9");
  wb.Names().Add("block", "=Sheet1!$A$8:$H$9");
  const int n = 30;
  // Each pass inserts a row at 9, inside both names and F10's sum, and fills it from row 8; 28
  // passes make 30 rows, ending at 37, with the sum pushed to F38.
  for (int i = 1; i <= n - 2; ++i) {
    xl.Rows("9:9").Select();
    xl.Selection().Insert(kDown);
    xl.Selection().FillDown();
  }
  xl.Calculate();
  EXPECT_EQ(xl.Range("student_number").Count(), n);
  EXPECT_EQ(xl.Range("block").Rows().Count(), n);
  EXPECT_EQ(xl.Range("F37").Formula(), "=E37*2");
  EXPECT_EQ(xl.Range("F38").Formula(), "=SUM(F8:F37)");
  // Every E cell holds 1, so the sum is 2 * 30 = 60.
  EXPECT_EQ(xl.Range("F38").Value(), N(2 * n));
  // What reads the moved cells is found again by the next change.
  xl.Range("E20").Value(N(5));
  xl.Calculate();
  EXPECT_EQ(xl.Range("F20").Value(), N(10));
  // E20 going from 1 to 5 makes F20 10 and the sum 60 + 8 = 68, so both read the rows they were
  // moved to.
  EXPECT_EQ(xl.Range("F38").Value(), N(2 * n + 8));
}

TEST(SheetEditingTest, ARowInsertedAtTheLastRowFilledFromAboveAndCleared) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  for (int r = 8; r <= 10; ++r) {
    const std::string row = std::to_string(r);
    xl.Range("A" + row).Value(N(r - 7));
    xl.Range("E" + row).Value(T("s" + row));
    xl.Range("I" + row).Formula("=MID(E" + row + ",2,5)");
    xl.Range("E" + row).Font().Bold(true);
  }
  wb.Names().Add("student_number", "=Sheet1!$E$8:$E$10");
  const int r = 10;
  xl.Rows(r).Select();
  // Row 10 is the last of student_number, so inserting there stretches it to E8:E11 and pushes row
  // 10's cells to row 11.
  xl.Selection().Insert(kDown, 0);
  xl.Rows(r - 1).Select();
  // Row 9 fills row 10 across every column to XFD, bringing E9's bold and MID re-based to row 10;
  // once E10 is cleared, MID shows "" while the bold stays.
  xl.Selection().AutoFill(xl.Range("A9:XFD10"), 0);
  xl.Range("A10").Select();
  xl.ActiveCell().FormulaR1C1("4");
  xl.Range("E10").ClearContents();
  EXPECT_EQ(xl.Range("student_number").Count(), 4);
  EXPECT_EQ(xl.Range("I10").Formula(), "=MID(E10,2,5)");
  EXPECT_EQ(xl.Range("I10").Text(), "");
  EXPECT_TRUE(xl.Range("E10").Font().Bold());
  EXPECT_EQ(xl.Range("E11").Value(), T("s10"));
  EXPECT_EQ(xl.Range("A10").Value(), N(4));
}

TEST(SheetEditingTest, AColumnCutAndInsertedBeforeA) {
  Application xl;
  xl.Workbooks().Add();
  xl.Range("A1").Value(T("a"));
  xl.Range("B1").Value(T("b"));
  xl.Range("C1").Value(T("c"));
  xl.Range("C1").Font().Bold(true);
  xl.Range("C1").ColumnWidth(12);
  xl.Range("E1").Formula("=C1&A1");
  // Inserting the cut column before A moves "c" there with its bold, shifts a and b to B and C,
  // and E1's formula follows to =A1&B1, still "ca".
  xl.Columns("C:C").Cut();
  xl.Columns("A:A").Insert(kRight);
  EXPECT_EQ(Column(xl, "A", 1, 1).front() + xl.Range("B1").Text() + xl.Range("C1").Text(), "cab");
  EXPECT_TRUE(xl.Range("A1").Font().Bold());
  EXPECT_EQ(xl.Range("E1").Formula(), "=A1&B1");
  EXPECT_EQ(xl.Range("E1").Value(), T("ca"));
  EXPECT_EQ(xl.CutCopyMode(), 0);
}

}  // namespace
}  // namespace office::excel
