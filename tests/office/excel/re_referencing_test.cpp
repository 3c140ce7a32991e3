// Inserted, removed and moved cells: formulas and names on every sheet follow their cells.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "office/excel/calc/book.h"
#include "platform/case_folding.h"
#include "support/error_number.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;

// Parses "B2" or "B2:C5" into an Area on the given sheet; without a colon, find gives npos,
// substr(0, npos) keeps the whole text, and the area is that one cell, so Cells(d, "C2") covers C2
// alone.
Area Cells(SheetId sheet, const std::string& a1) {
  const std::size_t colon = a1.find(':');
  const CellAddress a = *ParseA1(a1.substr(0, colon));
  const CellAddress b = colon == std::string::npos ? a : *ParseA1(a1.substr(colon + 1));
  return Area{sheet, a.row, a.col, b.row, b.col};
}

// Takes row numbers as the sheet shows them, counting from 1, and gives zero-based rows across
// every column: WholeRows(d, 5, 6) is rows 4 to 5 and columns 0 to kMaxColumns - 1.
Area WholeRows(SheetId sheet, int first, int last) {
  return Area{sheet, first - 1, 0, last - 1, kMaxColumns - 1};
}

// The column counterpart of WholeRows: WholeColumns(d, 1, 1) is column 0, that is column A, over
// every row.
Area WholeColumns(SheetId sheet, int first, int last) {
  return Area{sheet, 0, first - 1, kMaxRows - 1, last - 1};
}

// A book of two sheets, Data and Other.
struct TwoSheetBook {
  // Declared before book, so it is built first and outlives the book that is constructed from it.
  CalcEngine engine;
  Book book{engine};
  // Members start in declaration order, so the book exists before its sheets are added, and Data
  // is added before Other.
  SheetId data = book.AddSheet("Data");
  SheetId other = book.AddSheet("Other");
};

// Each TEST_F gets a fresh TwoSheetBook through this base, reached through its protected members.
class ReReferencingTest : public ::testing::Test, protected TwoSheetBook {};

// Puts one formula on Other!A1 and the same expression in a book-level name, edits Data, and
// requires the formula and the name to read the same new text.
TEST_F(ReReferencingTest, FormulasOnOtherSheetsAndNamesFollowInsertsAndRemovals) {
  struct Case {
    const char* what;
    std::string formula;
    Area cells;
    // rows chooses whether cells shift up and down rather than sideways; insert chooses inserting
    // over removing.
    bool rows, insert;
    std::string expected;
  };
  const SheetId d = data;
  // Worked case: removing rows 3 to 6 takes rows 5 and 6 out of B5:B10 and lifts rows 7 to 10 by
  // four, giving B3:B6. Inserting cells A2:C2 with rows set pushes columns A to C down one row, so
  // B5:B10 becomes B6:B11; inserting C2 alone shifts only part of B5:C10 and leaves the range as
  // it was.
  const Case cases[] = {
      {"rows inserted at its first row move it", "=SUM(Data!B5:B10)", WholeRows(d, 5, 6), true,
       true, "=SUM(Data!B7:B12)"},
      {"rows inserted above it move it", "=SUM(Data!B5:B10)", WholeRows(d, 1, 1), true, true,
       "=SUM(Data!B6:B11)"},
      {"rows inserted inside it grow it", "=SUM(Data!B5:B10)", WholeRows(d, 7, 8), true, true,
       "=SUM(Data!B5:B12)"},
      {"rows inserted at its last row grow it", "=SUM(Data!B5:B10)", WholeRows(d, 10, 10), true,
       true, "=SUM(Data!B5:B11)"},
      {"rows inserted below it leave it", "=SUM(Data!B5:B10)", WholeRows(d, 11, 11), true, true,
       "=SUM(Data!B5:B10)"},
      {"a cell at the insert moves", "=Data!$B$5*2", WholeRows(d, 5, 5), true, true,
       "=Data!$B$6*2"},
      {"rows removed inside shrink it", "=SUM(Data!B5:B10)", WholeRows(d, 6, 7), true, false,
       "=SUM(Data!B5:B8)"},
      {"rows removed over its top", "=SUM(Data!B5:B10)", WholeRows(d, 3, 6), true, false,
       "=SUM(Data!B3:B6)"},
      {"rows removed over its bottom", "=SUM(Data!B5:B10)", WholeRows(d, 9, 12), true, false,
       "=SUM(Data!B5:B8)"},
      {"all of it removed", "=SUM(Data!B5:B10)", WholeRows(d, 4, 11), true, false, "=SUM(#REF!)"},
      {"a removed cell", "=Data!C3+1", WholeRows(d, 3, 3), true, false, "=#REF!+1"},
      {"a column inserted before it", "=SUM(Data!B5:B10)", WholeColumns(d, 1, 1), false, true,
       "=SUM(Data!C5:C10)"},
      {"a column removed before it", "=SUM(Data!B5:C10)", WholeColumns(d, 1, 1), false, false,
       "=SUM(Data!A5:B10)"},
      {"whole columns stay whole", "=SUM(Data!A:A)", WholeRows(d, 1, 3), true, false,
       "=SUM(Data!A:A)"},
      {"whole rows move", "=SUM(Data!3:4)", WholeRows(d, 1, 1), true, true, "=SUM(Data!4:5)"},
      {"cells inserted in its column move it", "=SUM(Data!B5:B10)", Cells(d, "B2:B3"), true, true,
       "=SUM(Data!B7:B12)"},
      {"cells inserted over more columns move it", "=SUM(Data!B5:B10)", Cells(d, "A2:C2"), true,
       true, "=SUM(Data!B6:B11)"},
      {"cells inserted in other columns leave it", "=SUM(Data!B5:B10)", Cells(d, "C2:D2"), true,
       true, "=SUM(Data!B5:B10)"},
      {"cells inserted under part of it leave it", "=SUM(Data!B5:C10)", Cells(d, "C2"), true, true,
       "=SUM(Data!B5:C10)"},
      {"cells removed to the left in its rows", "=SUM(Data!B5:B10)", Cells(d, "A5:A10"), false,
       false, "=SUM(Data!A5:A10)"},
      {"references to another sheet", "=SUM(B5:B10)", WholeRows(d, 1, 1), true, true,
       "=SUM(B5:B10)"},
  };
  // A new book per case keeps one case's edit from reaching the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoSheetBook two;
    Book& b = two.book;
    const SheetId sd = two.data, so = two.other;
    // The cases' areas carry the fixture's Data id; this confirms that the fresh book gives Data
    // the same id.
    ASSERT_EQ(sd, d);
    b.SetFormula(so, CellAddress{0, 0}, c.formula);
    // The name gets the formula's own expression, so one expected text serves both.
    b.DefineName("Kept", "=" + c.formula.substr(1));
    b.EditStructure(StructureEdit::Of(sd, c.cells, c.rows, c.insert));
    EXPECT_EQ(b.GetFormula(so, CellAddress{0, 0}), c.expected);
    EXPECT_EQ(b.NameRefersTo("Kept"), c.expected);
  }
}

// What a formula reads may change without its references changing (a whole column whose cells
// moved, a range only partly in the shifted cells, its own row): each is calculated afresh, and
// what reads it after it.
TEST_F(ReReferencingTest, ValuesFollowWhatEditsMoveOrRemove) {
  struct Case {
    const char* what;
    std::string formula;
    bool on_data;  // the formula stands in Data!D5, else in Other!A1
    Area cells;
    bool rows, insert;
    // The value the formula must show after the edit, both as the edit leaves it and after a full
    // rebuild.
    Value expected;
  };
  const SheetId d = data;
  // Against the data set up below (A1:A6 holding 1 to 6, B1:B6 holding 10 to 60): inserting a cell
  // at A2 leaves column A as 1, empty, 2, 3 and so on, so INDEX(Data!A:A,3) gives 2; removing A2
  // leaves 1, 3, 4, 5, 6, which sum to 19; inserting B1 leaves A1:B3 holding 1, 2, 3, empty, 10,
  // 20, which sum to 36; removing A2:A3 shrinks Kept to A1:A2, holding 1 and 4.
  const Case cases[] = {
      {"a whole column whose cells moved down", "=INDEX(Data!A:A,3)", false, Cells(d, "A2"), true,
       true, Value::Number(2)},
      {"a whole column whose cells moved up", "=MATCH(4,Data!A:A,0)", false, Cells(d, "A1"), true,
       false, Value::Number(3)},
      {"a whole column that lost a cell", "=SUM(Data!A:A)", false, Cells(d, "A2"), true, false,
       Value::Number(19)},
      {"a range only partly in the shifted cells", "=SUM(Data!A1:B3)", false, Cells(d, "B1"), true,
       true, Value::Number(36)},
      {"a range grown by the insert", "=ROWS(Data!A2:A5)", false, WholeRows(d, 4, 4), true, true,
       Value::Number(5)},
      {"a name whose cells shrank", "=SUM(Kept)", false, Cells(d, "A2:A3"), true, false,
       Value::Number(5)},
      {"a cell read through an unmoved formula", "=Data!C1*10", false, Cells(d, "A1"), true, true,
       Value::Number(0)},
      {"an array formula over cells that moved", "=SUM(Data!E1:E3)", false, Cells(d, "A2"), true,
       true, Value::Number(6)},
      {"a removed cell", "=Data!A2*2", false, Cells(d, "A2"), true, false,
       Value::Error(ErrorCode::kRef)},
      {"its own row, moved", "=ROW()", true, Cells(d, "D2"), true, true, Value::Number(6)},
      {"its own column, moved left", "=COLUMN()", true, Cells(d, "B5"), false, false,
       Value::Number(3)},
      {"nothing it reads moved", "=SUM(Data!B1:B2)", false, Cells(d, "A1:A2"), true, false,
       Value::Number(30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoSheetBook two;
    Book& b = two.book;
    const SheetId sd = two.data, so = two.other;
    // Column A gets 1 to 6 and column B gets 10 to 60 in rows 1 to 6.
    for (int r = 0; r < 6; ++r) {
      b.SetValue(sd, CellAddress{r, 0}, Value::Number(r + 1));
      b.SetValue(sd, CellAddress{r, 1}, Value::Number(10 * (r + 1)));
    }
    // C1 reads column A through a whole-column reference that no edit rewrites, so only
    // recalculation can change it; after a cell is inserted at A1, it reads the now empty A1 and
    // Other!A1 shows 0.
    b.SetFormula(sd, CellAddress{0, 2}, "=INDEX(A:A,1)");
    // After a cell is inserted at A2, the first three cells of column A hold 1, empty and 2, so
    // this array holds 2, 0 and 4, which sum to 6.
    b.SetArrayFormula(sd, Cells(sd, "E1:E3"), "=A1:A3*2");
    b.DefineName("Kept", "=Data!$A$1:$A$4");
    // CellAddress{4, 3} is D5: inserting a cell at D2 moves it to D6, so ROW() gives 6, and
    // removing B5 with cells shifting left moves it to C5, so COLUMN() gives 3.
    const CellAddress at = c.on_data ? CellAddress{4, 3} : CellAddress{0, 0};
    const SheetId host = c.on_data ? sd : so;
    b.SetFormula(host, at, c.formula);
    b.EditStructure(StructureEdit::Of(sd, c.cells, c.rows, c.insert));
    // Follows the host cell through the same edit so it is read where it now stands; a formula on
    // Other stays at A1 because the edit is on Data.
    const auto moved = c.on_data ? EditedCell(at, StructureEdit::Of(sd, c.cells, c.rows, c.insert))
                                 : std::optional<CellAddress>(at);
    // The host must still have an address before it is dereferenced.
    ASSERT_TRUE(moved);
    EXPECT_EQ(b.GetValue(host, *moved), c.expected);
    // The value is checked once as the edit left it and again after a full rebuild, so incremental
    // and full calculation must agree.
    b.CalculateFullRebuild();
    EXPECT_EQ(b.GetValue(host, *moved), c.expected);
  }
}

// Rows 1 to 6 of column A hold 1 to 6; inserting rows 3 and 4 moves A7's SUM to A9 and B3's
// formula to B5, and stretches Block to A2:A7. B5 now reads A5, which holds the old A3 value 3,
// giving 30.
TEST_F(ReReferencingTest, FormulasMoveWithTheirCellsAndKeepTheirValues) {
  for (int r = 0; r < 6; ++r) book.SetValue(data, CellAddress{r, 0}, Value::Number(r + 1));
  book.SetFormula(data, CellAddress{6, 0}, "=SUM(A1:A6)");
  book.SetFormula(data, CellAddress{2, 1}, "=A3*10");
  book.DefineName("Block", "=Data!$A$2:$A$5", data);  // a sheet-level name
  book.SetFormula(data, CellAddress{0, 3}, "=SUM(Block)");
  book.EditStructure(StructureEdit::Of(data, WholeRows(data, 3, 4), true, true));
  EXPECT_EQ(book.GetFormula(data, CellAddress{8, 0}), "=SUM(A1:A8)");
  EXPECT_EQ(book.GetFormula(data, CellAddress{4, 1}), "=A5*10");
  EXPECT_EQ(book.NameRefersTo("Block", data), "=Data!$A$2:$A$7");
  EXPECT_EQ(book.GetValue(data, CellAddress{4, 1}), Value::Number(30));
  book.SetValue(data, CellAddress{2, 0}, Value::Number(100));  // a new cell inside the block
  // Worked: A9 sums 1, 2, 100, empty, 3, 4, 5 and 6 to 121, and D1 sums Block, A2:A7, that is 2,
  // 100, empty, 3, 4 and 5, to 114.
  EXPECT_EQ(book.GetValue(data, CellAddress{8, 0}), Value::Number(121));
  EXPECT_EQ(book.GetValue(data, CellAddress{0, 3}), Value::Number(114));
  // Removing row 5 takes out B5's formula and the 3 in A5, so the sum moves up to A8 and drops to
  // 121 - 3 = 118.
  book.EditStructure(StructureEdit::Of(data, WholeRows(data, 5, 5), true, false));
  EXPECT_EQ(book.GetFormula(data, CellAddress{3, 1}), std::nullopt);  // its own cell went
  EXPECT_EQ(book.GetFormula(data, CellAddress{7, 0}), "=SUM(A1:A7)");
  EXPECT_EQ(book.GetValue(data, CellAddress{7, 0}), Value::Number(118));
}

// LoadFormula takes the text without its equals sign, plus a stored result; the stored 5 differs
// from what 1+1 gives, so the value shows which of the two is read.
TEST_F(ReReferencingTest, AnEditHasTheResultsAFileStoredCalculatedAfresh) {
  book.BeginLoad();
  book.LoadFormula(other, CellAddress{0, 0}, "1+1", Value::Number(5));
  book.EndLoad();
  // The stored 5 survives this Calculate, while the edit on Data, which the formula does not read,
  // brings it to 2.
  book.Calculate();
  EXPECT_EQ(book.GetValue(other, CellAddress{0, 0}), Value::Number(5));
  book.EditStructure(StructureEdit::Of(data, WholeRows(data, 3, 3), true, true));
  EXPECT_EQ(book.GetValue(other, CellAddress{0, 0}), Value::Number(2));
}

// Each refused edit must raise 1004 and leave formulas, values and the array where they were.
TEST_F(ReReferencingTest, RefusedEditsChangeNothing) {
  // A value in the last row of column C, so inserting whole rows above it would push it off the
  // sheet.
  book.SetValue(data, CellAddress{kMaxRows - 1, 2}, Value::Number(1));
  book.SetArrayFormula(data, Cells(data, "E2:E4"), "={1;2;3}");
  book.SetFormula(other, CellAddress{0, 0}, "=Data!C2");
  EXPECT_EQ(ErrorNumberOf([&] {
              book.EditStructure(StructureEdit::Of(data, WholeRows(data, 2, 2), true, true));
            }),
            1004);  // the last row's cell would leave the sheet
  EXPECT_EQ(ErrorNumberOf([&] {
              book.EditStructure(StructureEdit::Of(data, Cells(data, "E3"), true, false));
            }),
            1004);  // part of an array
  // Row 3 runs through the array E2:E4 and, like row 2, would also push the last row's cell off
  // the sheet.
  EXPECT_EQ(ErrorNumberOf([&] {
              book.EditStructure(StructureEdit::Of(data, WholeRows(data, 3, 3), true, true));
            }),
            1004);
  // Other!A1 still reads C2, and E4 still holds the array's third value, 3, so nothing shifted.
  EXPECT_EQ(book.GetFormula(other, CellAddress{0, 0}), "=Data!C2");
  EXPECT_EQ(book.GetValue(data, CellAddress{3, 4}), Value::Number(3));
  // Moving the array whole is fine.
  book.EditStructure(StructureEdit::Of(data, Cells(data, "E1"), true, true));
  // Inserting a cell at E1 shifts only column E down one row, so the whole array goes from E2:E4
  // to E3:E5 and column C's last cell stays put; asking at E3 returns the array's whole area.
  EXPECT_EQ(book.ArrayFormulaCells(data, CellAddress{2, 4}), Cells(data, "E3:E5"));
}

// A1 = 4, A2 = 5, E1 = 9 and B1 = A1*2, while Other reads A1:A2 and E1.
TEST_F(ReReferencingTest, MovedBlocksTakeTheirReferencesAlong) {
  book.SetValue(data, CellAddress{0, 0}, Value::Number(4));
  book.SetValue(data, CellAddress{1, 0}, Value::Number(5));
  book.SetValue(data, CellAddress{0, 4}, Value::Number(9));
  book.SetFormula(data, CellAddress{0, 1}, "=A1*2");
  book.SetFormula(other, CellAddress{0, 0}, "=SUM(Data!A1:A2)");
  book.SetFormula(other, CellAddress{1, 0}, "=Data!E1");
  book.MoveCells(Cells(data, "A1:B2"), data, CellAddress{3, 4});  // onto E4:F5
  // B1's formula lands in F4, and its reference to A1 follows A1 to E4, giving 4*2 = 8.
  EXPECT_EQ(book.GetFormula(data, CellAddress{3, 5}), "=E4*2");
  EXPECT_EQ(book.GetValue(data, CellAddress{3, 5}), Value::Number(8));
  EXPECT_EQ(book.GetFormula(other, CellAddress{0, 0}), "=SUM(Data!E4:E5)");
  EXPECT_EQ(book.GetFormula(other, CellAddress{1, 0}), "=Data!E1");  // not replaced
  book.MoveCells(Cells(data, "E4"), other, CellAddress{0, 0});       // replaces a formula cell
  // A cell moved to another sheet takes its readers along, so F4 now reads Other!A1.
  EXPECT_EQ(book.GetFormula(data, CellAddress{3, 5}), "=Other!A1*2");
  book.MoveCells(Cells(data, "E5"), data, CellAddress{0, 4});  // replaces E1, read from Other
  // Covering E1 with the moved E5 turns the reference that read E1 into #REF!, rather than leaving
  // it on the new contents.
  EXPECT_EQ(book.GetFormula(other, CellAddress{1, 0}), "=#REF!");
}

// A1 = 2; B2 mixes relative, absolute, mixed and whole-column references.
TEST_F(ReReferencingTest, CopiedFormulasAreReBased) {
  book.SetValue(data, CellAddress{0, 0}, Value::Number(2));
  book.SetFormula(data, CellAddress{1, 1}, "=A1+$A$1+A$1+SUM(A:A)");
  const Book::CellBlock block = book.TakeCells(Cells(data, "B2"));
  // Putting the block at C4 shifts it by two rows and one column: A1 becomes B3, $A$1 stays, A$1
  // keeps its row and moves to B$1, and A:A becomes B:B.
  book.PutCells(block, data, CellAddress{3, 2}, Book::PutOptions{});
  EXPECT_EQ(book.GetFormula(data, CellAddress{3, 2}), "=B3+$A$1+B$1+SUM(B:B)");
  book.PutCells(block, data, CellAddress{0, 1}, Book::PutOptions{});  // A0 is off the sheet
  // Only the relative row breaks; $A$1, A$1 and A:A have no relative row to move.
  EXPECT_EQ(book.GetFormula(data, CellAddress{0, 1}), "=#REF!+$A$1+A$1+SUM(A:A)");
  // Into another book the formula is read again from its text.
  CalcEngine engine2;
  Book other_book(engine2);
  const SheetId s = other_book.AddSheet("Sheet1");
  // E5 is three rows and three columns from B2, so A1 becomes D4, A$1 becomes D$1 and A:A becomes
  // D:D.
  other_book.PutCells(block, s, CellAddress{4, 4}, Book::PutOptions{});
  EXPECT_EQ(other_book.GetFormula(s, CellAddress{4, 4}), "=D4+$A$1+D$1+SUM(D:D)");
}

// The same cells and names in a new book, loaded from the formulas' texts without results and
// calculated in full.
std::unique_ptr<Book> Reloaded(const Book& book, CalcEngine& engine) {
  // Sheets are added in the source's order, and the cells below go to the copy under the source's
  // sheet ids, so both books must number their sheets alike.
  auto copy = std::make_unique<Book>(engine);
  for (int i = 0; i < book.SheetCount(); ++i) copy->AddSheet(book.SheetAt(i).Name());
  copy->BeginLoad();
  // Names are defined inside the load with their scopes, before any cell is set.
  for (const DefinedName& d : book.Names())
    copy->DefineName(d.name, *book.NameRefersTo(d.name, d.scope), d.scope);
  for (int i = 0; i < book.SheetCount(); ++i) {
    const SheetId s = book.SheetAt(i).Id();
    // Visits cells over the sheet's whole extent, handing each one its row, column and cell.
    book.SheetAt(i).ForEachIn(0, 0, kMaxRows - 1, kMaxColumns - 1,
                              [&](int r, int c, const Cell& cell) {
                                const CellAddress at{r, c};
                                // Constants are copied as values; the return just ends the lambda
                                // for this cell.
                                if (!cell.HasFormula()) return copy->SetValue(s, at, cell.value);
                                // Drops the leading equals sign, since loading takes the bare
                                // text.
                                const std::string text = book.GetFormula(s, at)->substr(1);
                                // For an array, only its top-left cell loads the formula over the
                                // whole area; its other cells do nothing.
                                const auto array = book.ArrayFormulaCells(s, at);
                                if (!array)
                                  copy->LoadFormula(s, at, text, Value());
                                else if (array->row0 == r && array->col0 == c)
                                  copy->LoadArrayFormula(s, *array, text);
                              });
  }
  copy->EndLoad();
  // No loaded formula carries a result, so the full calculation computes each one.
  copy->CalculateFull();
  return copy;
}

// Runs of inserts and removals (rows and columns, whole lines and bands, some refused) among
// changed constants leave every value as a book loaded afresh from the edited formulas calculates
// it, whether the book calculates after each edit or now and then by hand.
TEST(StructureEdits, LeaveEveryValueAsAFreshLoadCalculatesIt) {
  // The number of rows filled at the start; edits may begin up to kRows + 1.
  constexpr int kRows = 12;
  // Odd seeds put the engine into manual calculation; even ones leave the mode as the engine
  // starts.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TwoSheetBook two;
    if (seed % 2) two.engine.SetCalculation(CalculationMode::kManual);
    Book& book = two.book;
    const SheetId data = two.data, other = two.other;
    // Kept is book-level over Data; Local is scoped to Other and read from Other!C3.
    book.DefineName("Kept", "=Data!$A$2:$B$5");
    book.DefineName("Local", "=Other!$A$1:$A$3", other);
    // Each row mixes a constant, relative references, an anchored running sum, a whole-column
    // INDEX with ROW(), cross-sheet reads and a whole-column COUNT.
    for (int r = 0; r < kRows; ++r) {
      const std::string row = std::to_string(r + 1);
      book.SetValue(data, {r, 0}, Value::Number(r + 1));
      book.SetFormula(data, {r, 1}, "=A" + row + "*2");
      book.SetFormula(data, {r, 2}, "=SUM($A$1:A" + row + ")");
      book.SetFormula(data, {r, 3}, "=INDEX(A:A," + row + ")+ROW()");
      book.SetFormula(data, {r, 4}, "=Other!A" + row + "+COUNT(Data!B:B)");
      book.SetValue(other, {r, 0}, Value::Number(3 * r));
      book.SetFormula(other, {r, 1}, "=Data!B" + row + "+A" + row);
    }
    book.SetFormula(data, {0, 5}, "=SUM(Kept)");
    book.SetFormula(data, {1, 5}, "=MATCH(5,A:A,0)");
    book.SetFormula(data, {2, 5}, "=SUM(A1:C4)");
    book.SetFormula(data, {3, 5}, "=COLUMN()+ROWS(A2:A9)");
    book.SetArrayFormula(data, Cells(data, "G1:G3"), "=A1:A3*10");
    book.SetFormula(other, {0, 2}, "=SUM(Data!A:A)");
    // An absolute reference to the last filled row of column C.
    book.SetFormula(other, {1, 2}, "=Data!$C$12");
    book.SetFormula(other, {2, 2}, "=SUM(Data!B2:D6)+SUM(Local)");
    book.Calculate();

    // Seeded on each pass, so a failing seed replays the same steps.
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int step = 0; step < 25; ++step) {
      // Data is chosen three times in four.
      const SheetId sheet = pick(0, 3) ? data : other;
      const bool rows = pick(0, 1), insert = pick(0, 1), whole = pick(0, 1);
      const int first = pick(0, kRows + 1), count = pick(1, 3);
      // whole spans the other dimension entirely; otherwise a band of one to three lines starts
      // somewhere from 0 to 7. Example: rows, not whole, first 4, count 2, band0 3 and a pick of 1
      // give rows 4 to 5 across columns 3 to 4.
      const int band0 = whole ? 0 : pick(0, 7);
      const int band1 = whole ? (rows ? kMaxColumns : kMaxRows) - 1 : band0 + pick(0, 2);
      const Area cells = rows ? Area{sheet, first, band0, first + count - 1, band1}
                              : Area{sheet, band0, first, band1, first + count - 1};
      // A changed constant waits for the calculation across the edit when calculating by hand.
      if (pick(0, 2) == 0) book.SetValue(data, {pick(0, kRows), 0}, Value::Number(pick(0, 50)));
      // ErrorNumberOf absorbs refused edits, so the run goes on and the final comparison covers
      // them too.
      ErrorNumberOf([&] { book.EditStructure(StructureEdit::Of(sheet, cells, rows, insert)); });
      // Every fifth step calculates, so in manual mode calculations fall between some edits.
      if (step % 5 == 4) book.Calculate();
    }
    // A final calculation brings manual books up to date before they are compared.
    book.Calculate();
    CalcEngine fresh_engine;
    const std::unique_ptr<Book> fresh = Reloaded(book, fresh_engine);
    for (const SheetId s : {data, other}) {
      // Checking 32 rows and 12 columns covers cells pushed past the filled rows.
      for (int r = 0; r < kRows + 20; ++r) {
        for (int c = 0; c < 12; ++c) {
          SCOPED_TRACE(A1Text(CellAddress{r, c}) + " " + book.GetFormula(s, {r, c}).value_or(""));
          ASSERT_EQ(book.GetValue(s, {r, c}), fresh->GetValue(s, {r, c}));
        }
      }
    }
  }
}

// Formulas read alike from a file (a filled column) share one tree; under a random run of edits
// (rows and columns inserted and removed, blocks moved, copied and filled, one formula changed,
// a sheet renamed or deleted, names defined) they behave exactly as formulas entered one by one,
// and each keeps its stored text only while it is unchanged.
TEST(SharedFormulaTrees, BehaveAsFormulasEnteredOneByOneUnderEveryEdit) {
  constexpr int kRows = 12;
  // Formula texts as a file spells them, lower case and without an equals sign, one per row for
  // columns 1 to 4; row 0 of column 2 differs in form from the rows below it.
  auto text_of = [](int row, int column) {
    const std::string r = std::to_string(row + 1);
    switch (column) {
      case 1:
        return "a" + r + "*2+other!a" + r;
      case 2:
        return row == 0 ? std::string("b1") : "c" + std::to_string(row) + "+sum(b$1:b" + r + ")";
      case 3:
        return "if(a" + r + ">5,total,$a$1)+a:a b" + r + ":b" + std::to_string(row + 3);
      default:
        return "other!$b$2+rows(a$1:a" + r + ")+c" + r;
    }
  };
  // Each seed builds two books on one engine.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CalcEngine engine;
    Book shared(engine), separate(engine);
    // Both books get the same sheets, name and constants; only the way their formulas arrive
    // differs.
    for (Book* book : {&shared, &separate}) {
      const SheetId data = book->AddSheet("Data");
      const SheetId other = book->AddSheet("Other");
      book->DefineName("Total", "=Data!$A$1+Other!$A$1");
      for (int r = 0; r < kRows; ++r) {
        book->SetValue(data, {r, 0}, Value::Number(r + 1));
        book->SetValue(other, {r, 0}, Value::Number(10 * r));
        book->SetValue(other, {r, 1}, Value::Number(r % 3));
      }
      // The shared book loads its formulas inside a load; the other enters each one with an equals
      // sign.
      if (book == &shared) book->BeginLoad();
      for (int r = 0; r < kRows; ++r) {
        for (int c = 1; c <= 4; ++c) {
          if (book == &shared)
            book->LoadFormula(data, {r, c}, text_of(r, c), Value());
          else
            book->SetFormula(data, {r, c}, "=" + text_of(r, c));
        }
      }
      if (book == &shared) book->EndLoad();
      book->Calculate();
    }
    // Taken from the shared book and used for both, which add their sheets in the same order.
    const SheetId data = shared.SheetAt(0).Id();
    // Find's formula field is a handle that FormulaAt resolves; equal trees in rows 4 and 10 show
    // that loading shared one tree before any edit.
    auto slot = [&](int row, int col) { return shared.SheetAt(0).Find(row, col)->formula; };
    ASSERT_EQ(shared.FormulaAt(slot(3, 1)).formula, shared.FormulaAt(slot(9, 1)).formula);
    ASSERT_EQ(shared.FormulaAt(slot(3, 4)).formula, shared.FormulaAt(slot(9, 4)).formula);

    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Set once Other is gone from the shared book, so the sheet is deleted at most once.
    bool other_gone = false;
    for (int step = 0; step < 12; ++step) {
      // The same picks drive both books, so they receive identical edits.
      const int what = pick(0, 8);
      const int row = pick(0, kRows), col = pick(0, 5), count = pick(1, 2), extra = pick(0, 3);
      for (Book* book : {&shared, &separate}) {
        const std::optional<SheetId> other = book->FindSheet(std::string_view("Other"));
        // Odd edits go to Other while it exists, and all others go to Data.
        const SheetId target = what % 2 && other ? *other : data;
        switch (what) {
          // Whole rows on the target; an odd extra inserts and an even one removes.
          case 0:
          case 1:
            book->EditStructure(StructureEdit::Of(
                target, Area{target, row, 0, row + count - 1, kMaxColumns - 1}, true, extra % 2));
            break;
          // One whole column of Data; an odd row inserts.
          case 2:
            book->EditStructure(
                StructureEdit::Of(data, Area{data, 0, col, kMaxRows - 1, col}, false, row % 2));
            break;
          // A three-cell strip in one column; an even col shifts cells up or down, and an even row
          // inserts.
          case 3:
            book->EditStructure(StructureEdit::Of(data, Area{data, row, col, row + 2, col},
                                                  col % 2 == 0, row % 2 == 0));
            break;
          case 4:
            // Moves a 2 by 2 block from columns B:C three rows down and one column right.
            book->MoveCells(Area{data, row, 1, row + 1, 2}, data, CellAddress{row + 3, col + 1});
            break;
          case 5:
            // Copies rows row and row + 1 of columns B to E, and puts them extra rows lower at
            // column col.
            book->PutCells(book->TakeCells(Area{data, row, 1, row + 1, 4}), data,
                           CellAddress{extra + row, col}, Book::PutOptions{});
            break;
          case 6:
            // Replaces one cell's formula, so only that cell leaves its shared tree.
            book->SetFormula(data, {row, col}, "=A" + std::to_string(row + 2) + "+1");
            break;
          case 7:
            // The first edit of this kind with row a multiple of 3 deletes Other; otherwise Other
            // is renamed and Total is redefined with a factor taken from row.
            if (other && !other_gone && row % 3 == 0) {
              book->DeleteSheet(*other);
            } else if (other) {
              book->RenameSheet(*other, "Other");
              book->DefineName("Total", "=Data!$A$2*" + std::to_string(row));
            }
            break;
          default:
            // Changes a constant in column A.
            book->SetValue(data, {row, 0}, Value::Number(row * 7 % 5));
            break;
        }
      }
      // Both books had the same edit, so the shared book's sheet list stands for both.
      other_gone = other_gone || !shared.FindSheet(std::string_view("Other"));
      // Rows up to kRows + 6 and columns A to H cover cells moved past the filled block.
      for (int r = 0; r < kRows + 6; ++r) {
        for (int c = 0; c <= 7; ++c) {
          SCOPED_TRACE("step " + std::to_string(step) + " edit " + std::to_string(what) + " cell " +
                       A1Text(CellAddress{r, c}));
          ASSERT_EQ(shared.GetValue(data, {r, c}), separate.GetValue(data, {r, c}));
          ASSERT_EQ(shared.GetFormula(data, {r, c}), separate.GetFormula(data, {r, c}));
          // The formula texts must match in both notations.
          ASSERT_EQ(shared.GetFormula(data, {r, c}, Notation::kR1C1),
                    separate.GetFormula(data, {r, c}, Notation::kR1C1));
          // The stored text is the file's spelling (lower case) while the formula is unchanged;
          // a text that no longer describes the formula would differ in more than case.
          const auto stored = shared.FileFormulaText(data, {r, c});
          const auto written = separate.FileFormulaText(data, {r, c});
          // Either both books keep a file text for the cell or neither does.
          ASSERT_EQ(stored.has_value(), written.has_value());
          if (stored) {
            // Case is ignored because the shared book keeps the file's lower-case spelling.
            ASSERT_TRUE(platform::EqualsNoCase(*stored, *written)) << *stored;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace office::excel
