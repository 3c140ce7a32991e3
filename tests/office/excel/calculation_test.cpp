// Recalculation: dependency order, volatile functions and the seeded generator, circular
// references, manual and automatic modes, sheet-level calculation, add-in functions and the
// precision as displayed.
#include <iterator>
#include <map>
#include <utility>

#include "excel_test_support.h"
#include "support/error_number.h"

namespace office::excel::testing {
namespace {

using corvane::testing::ErrorNumberOf;

class Calculation : public ::testing::Test {
 protected:
  Calculation() : book(engine) {
    engine.Random().Seed(7);
    sheet = book.AddSheet("Sheet1");
  }
  Value At(int row, int col = 0) { return book.GetValue(sheet, {row, col}); }

  CalcEngine engine;
  Book book;
  SheetId sheet;
};

TEST_F(Calculation, SeededRandGivesTheSameDrawsAndEachCalculateDrawsAnew) {
  auto draws = [](std::uint64_t seed) {
    CalcEngine e;
    e.Random().Seed(seed);
    e.SetCalculation(CalculationMode::kManual);
    Book b(e);
    SheetId s = b.AddSheet("S");
    for (int r = 0; r < 3; ++r) b.SetFormula(s, {r, 0}, "=RAND()");
    b.SetFormula(s, {3, 0}, "=RANDBETWEEN(1,1000000)");
    std::vector<Value> out;
    for (int round = 0; round < 2; ++round) {
      b.Calculate();
      for (int r = 0; r < 4; ++r) out.push_back(b.GetValue(s, {r, 0}));
    }
    return out;
  };
  std::vector<Value> first = draws(99), again = draws(99), other = draws(100);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  for (int r = 0; r < 4; ++r) EXPECT_NE(first[r], first[r + 4]) << "row " << r;
  for (int r = 0; r < 3; ++r) {
    ASSERT_TRUE(first[r].IsNumber());
    EXPECT_GE(first[r].number(), 0);
    EXPECT_LT(first[r].number(), 1);
  }
}

TEST_F(Calculation, DependentsOfVolatileCellsFollowThem) {
  engine.SetCalculation(CalculationMode::kManual);
  book.SetFormula(sheet, {0, 0}, "=RAND()");
  book.SetFormula(sheet, {0, 1}, "=A1*2");
  book.SetFormula(sheet, {0, 2}, "=B1+A1");
  for (int i = 0; i < 3; ++i) {
    book.Calculate();
    ASSERT_TRUE(At(0).IsNumber());
    EXPECT_EQ(At(0, 1).number(), At(0).number() * 2);
    EXPECT_EQ(At(0, 2).number(), At(0).number() * 3);
  }
}

TEST_F(Calculation, TenThousandCellChainInEitherOrder) {
  engine.SetCalculation(CalculationMode::kManual);
  book.SetValue(sheet, {0, 0}, N(1));
  // Column A is filled top-down, column B bottom-up: both must come out in dependency order.
  for (int r = 1; r < 10000; ++r) book.SetFormula(sheet, {r, 0}, "=A" + std::to_string(r) + "+1");
  book.SetValue(sheet, {0, 1}, N(1));
  for (int r = 9999; r >= 1; --r) book.SetFormula(sheet, {r, 1}, "=B" + std::to_string(r) + "+1");
  book.Calculate();
  EXPECT_EQ(At(9999, 0), N(10000));
  EXPECT_EQ(At(9999, 1), N(10000));
  book.SetValue(sheet, {0, 0}, N(5));
  EXPECT_EQ(At(9999, 0), N(10000));  // manual: nothing moves before Calculate
  book.Calculate();
  EXPECT_EQ(At(9999, 0), N(10004));
  EXPECT_EQ(At(9999, 1), N(10000));
  EXPECT_EQ(book.DirtyFormulaCount(), 0u);
}

TEST_F(Calculation, CircularReferencesEndWithAnError) {
  book.SetFormula(sheet, {0, 0}, "=B1+1");
  book.SetFormula(sheet, {0, 1}, "=A1+1");
  EXPECT_EQ(At(0, 0), E(ErrorCode::kValue));
  EXPECT_EQ(At(0, 1), E(ErrorCode::kValue));
  book.SetFormula(sheet, {1, 0}, "=A2");
  EXPECT_EQ(At(1), E(ErrorCode::kValue));
  book.SetFormula(sheet, {2, 0}, "=SUM(A1:A5)");
  EXPECT_EQ(At(2), E(ErrorCode::kValue));
  // A long ring of 10,000 cells ends too.
  engine.SetCalculation(CalculationMode::kManual);
  for (int r = 0; r < 10000; ++r)
    book.SetFormula(sheet, {r, 3}, "=D" + std::to_string((r + 1) % 10000 + 1) + "+1");
  book.Calculate();
  EXPECT_TRUE(At(0, 3).IsError());
  EXPECT_TRUE(At(5000, 3).IsError());
  // Breaking the ring gives numbers again.
  book.SetValue(sheet, {9999, 3}, N(0));
  book.Calculate();
  EXPECT_EQ(At(0, 3), N(9999));
}

TEST_F(Calculation, ArrayFormulasAreCalculatedAsArraysAndFillTheirCells) {
  for (int r = 0; r < 5; ++r) book.SetValue(sheet, {r, 0}, N(r + 1));  // A1:A5 1 2 3 4 5
  book.SetFormula(sheet, {0, 3}, "=B4+1");  // D1 reads a cell of the array entered below
  book.SetArrayFormula(sheet, Area{kHostSheet, 0, 1, 4, 1}, "=A1:A5*10");
  book.SetArrayFormula(sheet, Area{kHostSheet, 0, 2, 0, 2}, "=MAX(IF(A1:A5<4,A1:A5))");
  book.SetArrayFormula(sheet, Area{kHostSheet, 1, 2, 1, 2}, "=SUM(IF(A1:A5>2,A1:A5))");
  for (int r = 0; r < 5; ++r) EXPECT_EQ(At(r, 1), N(10.0 * (r + 1))) << "row " << r;
  EXPECT_EQ(At(0, 2), N(3));
  EXPECT_EQ(At(1, 2), N(12));
  EXPECT_EQ(At(0, 3), N(41));
  // Every cell of the array shows the one formula.
  EXPECT_EQ(book.GetFormula(sheet, {3, 1}), "=A1:A5*10");
  EXPECT_EQ(book.GetFormula(sheet, {3, 1}, Notation::kR1C1), "=RC[-1]:R[4]C[-1]*10");
  EXPECT_EQ(book.ArrayFormulaCells(sheet, {3, 1}), (Area{sheet, 0, 1, 4, 1}));
  EXPECT_FALSE(book.ArrayFormulaCells(sheet, {0, 3}).has_value());
  EXPECT_TRUE(book.HoldsPartOfArray(sheet, Area{kHostSheet, 3, 0, 9, 1}));
  EXPECT_FALSE(book.HoldsPartOfArray(sheet, Area{kHostSheet, 0, 1, 4, 2}));

  // A change reaches the array, and what reads any of its cells.
  engine.SetCalculation(CalculationMode::kManual);
  book.SetValue(sheet, {3, 0}, N(7));
  book.Calculate();
  EXPECT_EQ(At(3, 1), N(70));
  EXPECT_EQ(At(0, 3), N(71));
  EXPECT_EQ(At(1, 2), N(15));
  engine.SetCalculation(CalculationMode::kAutomatic);

  // Part of an array is not covered by another one; the cells stay as they were.
  EXPECT_EQ(ErrorNumberOf([&] {
              book.SetArrayFormula(sheet, Area{kHostSheet, 3, 1, 5, 1}, "=1");
            }),
            1004);
  EXPECT_EQ(ErrorNumberOf([&] {
              book.SetArrayFormula(sheet, Area{kHostSheet, 0, 5, 1, 5}, "=SUM(");
            }),
            1004);
  EXPECT_EQ(book.ArrayFormulaCells(sheet, {4, 1}), (Area{sheet, 0, 1, 4, 1}));
  EXPECT_FALSE(book.HasFormula(sheet, {0, 5}));

  // Changing one cell takes the whole array out: its other cells are emptied.
  book.SetValue(sheet, {2, 1}, N(0));
  EXPECT_FALSE(book.ArrayFormulaCells(sheet, {0, 1}).has_value());
  EXPECT_FALSE(book.HasFormula(sheet, {3, 1}));
  EXPECT_EQ(At(3, 1), Value());
  EXPECT_EQ(At(2, 1), N(0));
  EXPECT_EQ(At(0, 3), N(1));
}

TEST_F(Calculation, ArrayResultsSpreadOverTheArraysCells) {
  struct Spread {
    const char* formula;
    int rows, columns;
    std::vector<Value> expected;  // row by row
  };
  const Value na = E(ErrorCode::kNA);
  const Spread cases[] = {
      {"=7", 1, 2, {N(7), N(7)}},                              // one value fills every cell
      {"={1,2}", 3, 2, {N(1), N(2), N(1), N(2), N(1), N(2)}},  // a row repeats down
      {"={1;2}", 3, 2, {N(1), N(1), N(2), N(2), na, na}},      // a column repeats across
      {"={1,2;3,4}", 3, 3, {N(1), N(2), na, N(3), N(4), na, na, na, na}},
      {"=K1:K2", 2, 1, {N(0), N(0)}},  // empty cells give 0
      {"=ROW(G1:G3)*10", 3, 1, {N(10), N(20), N(30)}},
  };
  for (const Spread& c : cases) {
    book.SetArrayFormula(sheet, Area{kHostSheet, 0, 0, c.rows - 1, c.columns - 1}, c.formula);
    std::vector<Value> got;
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.columns; ++col) got.push_back(At(r, col));
    EXPECT_EQ(got, c.expected) << c.formula;
    book.SetValue(sheet, {0, 0}, Value());
  }
  // An array that reads its own cells is circular.
  book.SetArrayFormula(sheet, Area{kHostSheet, 0, 4, 1, 4}, "=E1:E2+1");
  EXPECT_EQ(At(0, 4), E(ErrorCode::kValue));
  EXPECT_EQ(At(1, 4), E(ErrorCode::kValue));
}

TEST_F(Calculation, OnlyWhatChangedIsRecalculated) {
  int calls = 0;
  FunctionEntry entry;
  entry.name = "corv_count";
  entry.min_args = 1;
  entry.max_args = 1;
  entry.impl = [&calls](FunctionCall& call) -> Operand {
    ++calls;
    return call.Scalar(0);
  };
  engine.Functions().Add(std::move(entry));
  book.SetValue(sheet, {0, 0}, N(1));
  book.SetFormula(sheet, {0, 1}, "=CORV_COUNT(A1)+1");
  book.SetFormula(sheet, {0, 2}, "=B1*10");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(At(0, 2), N(20));
  book.SetValue(sheet, {5, 5}, N(3));  // unrelated
  EXPECT_EQ(calls, 1);
  book.SetValue(sheet, {0, 0}, N(4));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(At(0, 2), N(50));
  book.CalculateFull();
  EXPECT_EQ(calls, 3);
}

TEST_F(Calculation, AChangeReachesTheFormulasThatReadTheCellAndNoOthers) {
  // Each formula in column C counts its evaluations by row; A50 is the cell that changes.
  std::map<int, int> calls;
  FunctionEntry entry;
  entry.name = "corv_touch";
  entry.min_args = 1;
  entry.max_args = 1;
  entry.impl = [&calls](FunctionCall& call) -> Operand {
    ++calls[call.Host().row];
    return call.Scalar(0);
  };
  engine.Functions().Add(std::move(entry));
  engine.SetCalculation(CalculationMode::kManual);
  SheetId other = book.AddSheet("Other");
  book.DefineName("one", "=Sheet1!$A$50");
  book.DefineName("via", "=one*1");
  book.DefineName("next", "=Sheet1!$A$51");
  struct Reader {
    const char* argument;
    bool reads_a50;
  };
  const Reader readers[] = {
      {"A50", true},              // the cell itself
      {"SUM(A40:A60)", true},     // a small area
      {"SUM(A1:A1000)", true},    // a large one
      {"SUM(A:A)", true},         // a whole column
      {"one", true},              // a name
      {"via", true},              // a name that uses a name
      {"A49", false},             // the cell above
      {"SUM(A51:A1000)", false},  // an area below
      {"Other!A50", false},       // the same cell of another sheet
      {"next", false},            // a name of the cell below
  };
  const int count = static_cast<int>(std::size(readers));
  for (int r = 0; r < count; ++r)
    book.SetFormula(sheet, {r, 2}, std::string("=CORV_TOUCH(") + readers[r].argument + ")");
  book.Calculate();

  calls.clear();
  book.SetValue(sheet, {49, 0}, N(7));
  book.Calculate();
  for (int r = 0; r < count; ++r) {
    EXPECT_EQ(calls[r], readers[r].reads_a50 ? 1 : 0) << readers[r].argument;
    EXPECT_EQ(At(r, 2), N(readers[r].reads_a50 ? 7 : 0)) << readers[r].argument;
  }
  book.SetValue(other, {49, 0}, N(1));
  book.Calculate();
  EXPECT_EQ(At(8, 2), N(1));

  // A rewritten formula and a redefined name stop following the cell they no longer read.
  book.SetFormula(sheet, {0, 2}, "=CORV_TOUCH(A49)");
  book.DefineName("one", "=Sheet1!$A$49");
  book.Calculate();
  calls.clear();
  book.SetValue(sheet, {49, 0}, N(8));
  book.Calculate();
  for (int r : {0, 4, 5}) EXPECT_EQ(calls[r], 0) << readers[r].argument;
  EXPECT_EQ(calls[1], 1);
  EXPECT_EQ(At(1, 2), N(8));
}

// The readers a workbook was loaded with are indexed at once; formulas entered and rewritten
// afterwards join and leave them one by one. A change still reaches each live reader once.
TEST_F(Calculation, ReadersIndexedAtLoadAndEnteredSinceAreFoundOnceEach) {
  std::map<std::pair<int, int>, int> calls;
  FunctionEntry entry;
  entry.name = "corv_touch";
  entry.min_args = 1;
  entry.max_args = 1;
  entry.impl = [&calls](FunctionCall& call) -> Operand {
    ++calls[{call.Host().row, call.Host().col}];
    return call.Scalar(0);
  };
  engine.Functions().Add(std::move(entry));
  engine.SetCalculation(CalculationMode::kManual);
  book.BeginLoad();
  book.SetValue(sheet, {0, 0}, N(1));
  for (int r = 0; r < 12; ++r) book.LoadFormula(sheet, {r, 2}, "CORV_TOUCH($A$1)", N(1));
  book.EndLoad();
  // C1:C4 read A2 now; C5 is rewritten twice; D1:D8 join the readers of A1.
  for (int r = 0; r < 4; ++r) book.SetFormula(sheet, {r, 2}, "=CORV_TOUCH(A2)");
  book.SetFormula(sheet, {4, 2}, "=CORV_TOUCH($A$1)*1");
  book.SetFormula(sheet, {4, 2}, "=CORV_TOUCH($A$1)*2");
  for (int r = 0; r < 8; ++r) book.SetFormula(sheet, {r, 3}, "=CORV_TOUCH($A$1)+1");
  book.Calculate();
  calls.clear();
  book.SetValue(sheet, {0, 0}, N(5));
  book.Calculate();
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ((calls[{r, 2}]), r < 4 ? 0 : 1) << "C" << r + 1;
    EXPECT_EQ(At(r, 2), N(r < 4 ? 0 : r == 4 ? 10 : 5)) << "C" << r + 1;
  }
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ((calls[{r, 3}]), 1) << "D" << r + 1;
    EXPECT_EQ(At(r, 3), N(6)) << "D" << r + 1;
  }
}

TEST_F(Calculation, AddInFunctionsJoinTheTableAtRunTime) {
  book.SetFormula(sheet, {0, 0}, "=CORV_DOUBLE(21)");
  EXPECT_EQ(At(0), E(ErrorCode::kName));
  FunctionEntry entry;
  entry.name = "CORV_DOUBLE";
  entry.min_args = 1;
  entry.max_args = 1;
  entry.impl = [](FunctionCall& call) -> Operand {
    Value x = call.Number(0);
    return x.IsError() ? x : Value::Number(2 * x.number());
  };
  engine.Functions().Add(std::move(entry));
  book.CalculateFull();
  EXPECT_EQ(At(0), N(42));
  EXPECT_THROW(book.SetFormula(sheet, {1, 0}, "=CORV_DOUBLE(1,2)"), office::Error);
  engine.Functions().Remove("corv_double");
  book.CalculateFull();
  EXPECT_EQ(At(0), E(ErrorCode::kName));
}

TEST_F(Calculation, ManualAndAutomaticModes) {
  engine.SetCalculation(CalculationMode::kManual);
  book.SetValue(sheet, {0, 0}, N(2));
  book.SetFormula(sheet, {0, 1}, "=A1*3");
  EXPECT_EQ(At(0, 1), N(6));  // calculated as it is entered
  book.SetValue(sheet, {0, 0}, N(4));
  EXPECT_EQ(At(0, 1), N(6));  // not calculated yet
  book.Calculate();
  EXPECT_EQ(At(0, 1), N(12));
  engine.SetCalculation(CalculationMode::kAutomatic);
  book.SetValue(sheet, {0, 0}, N(5));
  EXPECT_EQ(At(0, 1), N(15));
  EXPECT_EQ(engine.MaxChange(), 0.001);
  engine.SetMaxChange(0.01);
  EXPECT_EQ(engine.MaxChange(), 0.01);
}

// Calculating by hand, what a calculation gave stands until the next one, whatever is written in
// between and however it is read: a value, the cells of a block, an entered formula or a save.
TEST_F(Calculation, ManualCalculationResultsStandUntilTheNextCalculation) {
  engine.SetCalculation(CalculationMode::kManual);
  book.SetValue(sheet, {0, 0}, N(1));
  book.SetValue(sheet, {1, 0}, N(2));
  book.SetFormula(sheet, {0, 1}, "=SUM(A1:A4)");
  book.SetFormula(sheet, {1, 1}, "=COUNT(A1:A4)*10+B1");
  const auto write_between = [&] {
    book.SetValue(sheet, {0, 0}, N(100));   // a cell read, overwritten
    book.SetValue(sheet, {1, 0}, Value());  // emptied
    book.SetValue(sheet, {2, 0}, N(5));     // written where nothing was
  };
  book.SetValue(sheet, {0, 0}, N(3));
  book.Calculate();
  write_between();
  EXPECT_EQ(At(0, 1), N(5));
  EXPECT_EQ(At(1, 1), N(25));
  EXPECT_EQ(At(0), N(100));
  EXPECT_TRUE(At(1).IsEmpty());
  EXPECT_EQ(At(2), N(5));
  book.Calculate();
  EXPECT_EQ(At(0, 1), N(105));
  EXPECT_EQ(At(1, 1), N(125));

  // An entered formula reads the results of the last calculation; a block taken shows them.
  book.SetValue(sheet, {2, 0}, N(6));
  book.Calculate();
  book.SetValue(sheet, {2, 0}, N(7));
  book.SetFormula(sheet, {0, 2}, "=B1+B2");
  EXPECT_EQ(At(0, 2), N(232));
  const Book::CellBlock block = book.TakeCells(Area{sheet, 0, 1, 1, 1});
  ASSERT_EQ(block.cells.size(), 2u);
  EXPECT_EQ(block.cells[0].value, N(106));
  EXPECT_EQ(book.GetText(sheet, {1, 1}), "126");
  EXPECT_EQ(book.DirtyFormulaCount(), 0u);

  // Many calculations with writes between them end where one would.
  for (int i = 0; i < 50; ++i) {
    book.SetValue(sheet, {3, 0}, N(i));
    book.Calculate();
  }
  EXPECT_EQ(At(0, 1), N(100 + 7 + 49));
  EXPECT_EQ(At(1, 1), N(30 + 156));
  EXPECT_EQ(At(0, 2), N(156 + 186));
}

TEST_F(Calculation, ManualModeCalculatesTheEnteredFormulaFromTheCellsAsTheyStand) {
  engine.SetCalculation(CalculationMode::kManual);
  book.SetValue(sheet, {0, 0}, N(2));
  book.SetFormula(sheet, {0, 1}, "=A1*3");
  book.SetFormula(sheet, {0, 2}, "=B1+1");
  EXPECT_EQ(At(0, 2), N(7));
  book.SetValue(sheet, {0, 0}, N(5));
  book.SetFormula(sheet, {0, 3}, "=B1*10");  // B1 still shows 6
  EXPECT_EQ(At(0, 3), N(60));
  EXPECT_EQ(At(0, 2), N(7));  // what reads the changed cell waits for Calculate
  book.SetFormula(sheet, {1, 0}, "=A2+1");
  EXPECT_EQ(At(1, 0), E(ErrorCode::kValue));
  // A circle closed by the second entry shows at the next calculation.
  book.SetFormula(sheet, {1, 1}, "=C2+1");
  book.SetFormula(sheet, {1, 2}, "=B2+1");
  EXPECT_EQ(At(1, 2), N(2));
  book.Calculate();
  EXPECT_EQ(At(0, 1), N(15));
  EXPECT_EQ(At(0, 2), N(16));
  EXPECT_EQ(At(0, 3), N(150));
  EXPECT_EQ(At(1, 1), E(ErrorCode::kValue));
  EXPECT_EQ(At(1, 2), E(ErrorCode::kValue));
  EXPECT_EQ(book.DirtyFormulaCount(), 0u);
}

// Calculating by hand, a calculation nobody read yet is taken into the next one: a circle and
// what reads it end as they end when each calculation is read before the next.
TEST(CalculationByHand, CalculationsTakenIntoEachOtherEndAsSeparateOnes) {
  auto run = [](bool read_between) {
    CalcEngine engine;
    engine.SetCalculation(CalculationMode::kManual);
    Book book(engine);
    const SheetId sheet = book.AddSheet("Sheet1");
    std::vector<Value> seen;
    auto calculate = [&] {
      book.Calculate();
      if (read_between) seen.push_back(book.GetValue(sheet, {0, 1}));
    };
    book.SetValue(sheet, {0, 2}, N(1));        // C1
    book.SetFormula(sheet, {0, 0}, "=A3+C1");  // A1..A3: a circle through C1
    book.SetFormula(sheet, {1, 0}, "=A1+1");
    book.SetFormula(sheet, {2, 0}, "=A2+1");
    book.SetFormula(sheet, {0, 1}, "=IFERROR(A2*2,-1)");  // B1 reads the circle
    book.SetFormula(sheet, {1, 1}, "=C1*10");             // B2 does not
    calculate();
    book.SetValue(sheet, {0, 2}, N(5));
    calculate();
    book.SetValue(sheet, {2, 0}, N(100));  // the circle broken by a value
    calculate();
    book.SetValue(sheet, {0, 2}, N(7));
    calculate();
    book.SetFormula(sheet, {2, 0}, "=A2+1");  // and closed again
    calculate();
    std::vector<Value> end;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) end.push_back(book.GetValue(sheet, {r, c}));
    return end;
  };
  const std::vector<Value> separate = run(true);
  EXPECT_EQ(run(false), separate);
  EXPECT_EQ(separate[0], E(ErrorCode::kValue));  // A1, in the closed circle
  EXPECT_EQ(separate[1], N(-1));                 // B1
  EXPECT_EQ(separate[4], N(70));                 // B2
}

TEST_F(Calculation, FormulasLoadedWithoutAResultWaitForTheNextCalculation) {
  engine.SetCalculation(CalculationMode::kManual);
  book.BeginLoad();
  book.SetValue(sheet, {0, 0}, N(2));
  book.LoadFormula(sheet, {2, 1}, "(1+2)*3", Value());  // B3: no stored result
  book.LoadFormula(sheet, {2, 2}, "B3+1", Value());
  book.LoadFormula(sheet, {2, 3}, "B3*2", N(0));   // a result computed on the blank B3
  book.LoadFormula(sheet, {2, 4}, "A1*10", N(7));  // a stored result, out of date
  book.EndLoad();
  EXPECT_EQ(At(2, 1), Value());
  EXPECT_EQ(book.DirtyFormulaCount(), 2u);
  // Entered now, a formula reads B3 as it stands and is calculated again with it.
  book.SetFormula(sheet, {2, 5}, "=B3+1");
  EXPECT_EQ(At(2, 5), N(1));
  EXPECT_EQ(book.DirtyFormulaCount(), 3u);
  book.Calculate();
  EXPECT_EQ(At(2, 1), N(9));
  EXPECT_EQ(At(2, 2), N(10));
  EXPECT_EQ(At(2, 3), N(18));
  EXPECT_EQ(At(2, 5), N(10));
  EXPECT_EQ(At(2, 4), N(7));  // nothing it reads changed
  book.CalculateFull();
  EXPECT_EQ(At(2, 4), N(20));
}

// The first calculation of a loaded workbook whose results are all stored may have nothing to
// do, in either mode; what comes after it still reaches every formula it should. Volatile
// formulas, and readers of a volatile name, draw anew at that first calculation, with what reads
// them, and so are formulas stored without their results.
TEST(CalculationAfterLoad, WhatFollowsAFirstCalculationWithNothingToDoIsFollowed) {
  for (const CalculationMode mode : {CalculationMode::kManual, CalculationMode::kAutomatic}) {
    SCOPED_TRACE(mode == CalculationMode::kManual ? "manual" : "automatic");
    CalcEngine engine;
    engine.Random().Seed(3);
    engine.SetCalculation(mode);
    Book book(engine);
    const SheetId sheet = book.AddSheet("Sheet1");
    const SheetId other = book.AddSheet("Other");
    auto at = [&](int row, int col, SheetId s = 0) {
      return book.GetValue(s ? s : sheet, {row, col});
    };
    book.BeginLoad();
    book.SetValue(sheet, {0, 0}, N(1));
    book.LoadFormula(sheet, {0, 1}, "A1*2", N(2));                 // B1 reads a cell
    book.LoadFormula(sheet, {0, 2}, "SUM(A1:A200)", N(1));         // C1 reads an area
    book.LoadFormula(other, {0, 0}, "Sheet1!B1+Sheet1!C1", N(3));  // through another sheet
    book.EndLoad();
    book.Calculate();
    EXPECT_EQ(at(0, 1), N(2));
    EXPECT_EQ(at(0, 0, other), N(3));
    book.SetFormula(sheet, {1, 1}, "=A1+100");  // B2, entered after it
    book.SetValue(sheet, {0, 0}, N(5));
    book.Calculate();
    EXPECT_EQ(at(0, 1), N(10));
    EXPECT_EQ(at(0, 2), N(5));
    EXPECT_EQ(at(1, 1), N(105));
    EXPECT_EQ(at(0, 0, other), N(15));
    // A row inserted above moves the formulas, which go on following their cells.
    book.EditStructure(StructureEdit::Of(sheet, Area{sheet, 0, 0, 0, kMaxColumns - 1}, true, true));
    book.SetValue(sheet, {1, 0}, N(7));
    book.Calculate();
    EXPECT_EQ(at(1, 1), N(14));
    EXPECT_EQ(at(2, 1), N(107));
    EXPECT_EQ(at(0, 0, other), N(21));

    // Volatile at load: a formula calling RAND, with its readers; in a book of its own, one
    // reading a name that calls it.
    Book drawn(engine);
    const SheetId d = drawn.AddSheet("Sheet1");
    drawn.BeginLoad();
    drawn.LoadFormula(d, {0, 0}, "RAND()", N(2));
    drawn.LoadFormula(d, {0, 1}, "A1+1", N(3));
    drawn.LoadFormula(d, {0, 2}, "SUM(A1:A200)", N(2));
    drawn.EndLoad();
    drawn.Calculate();
    const Value a1 = drawn.GetValue(d, {0, 0});
    ASSERT_TRUE(a1.IsNumber());
    EXPECT_LT(a1.number(), 1);
    EXPECT_EQ(drawn.GetValue(d, {0, 1}), N(a1.number() + 1));
    EXPECT_EQ(drawn.GetValue(d, {0, 2}), a1);
    Book named(engine);
    const SheetId n = named.AddSheet("Sheet1");
    named.BeginLoad();
    named.DefineName("Rnd", "=RAND()");
    named.LoadFormula(n, {0, 0}, "Rnd", N(2));
    named.EndLoad();
    named.Calculate();
    ASSERT_TRUE(named.GetValue(n, {0, 0}).IsNumber());
    EXPECT_LT(named.GetValue(n, {0, 0}).number(), 1);

    // A formula stored without its result, read by one whose result was computed without it.
    Book unfinished(engine);
    const SheetId u = unfinished.AddSheet("Sheet1");
    unfinished.BeginLoad();
    unfinished.SetValue(u, {0, 0}, N(1));
    unfinished.LoadFormula(u, {0, 1}, "A1*3", Value());
    unfinished.LoadFormula(u, {0, 2}, "B1+1", N(1));
    unfinished.EndLoad();
    unfinished.Calculate();
    EXPECT_EQ(unfinished.GetValue(u, {0, 2}), N(4));
  }
}

TEST_F(Calculation, NamesThatCallVolatileFunctionsMakeTheirReadersVolatile) {
  engine.SetCalculation(CalculationMode::kManual);
  book.DefineName("Rnd", "=RAND()");
  book.DefineName("Twice", "=Rnd*2");
  book.DefineName("Half", "=0.5");
  book.DefineName("Local", "=RANDBETWEEN(1,1000000000)", sheet);
  const char* readers[] = {"=Rnd", "=Twice", "=Rnd+Half", "=Local"};
  const int count = static_cast<int>(std::size(readers));
  for (int r = 0; r < count; ++r) book.SetFormula(sheet, {r, 0}, readers[r]);
  book.Calculate();
  std::vector<Value> before;
  for (int r = 0; r < count; ++r) before.push_back(At(r));
  book.Calculate();
  for (int r = 0; r < count; ++r) {
    ASSERT_TRUE(At(r).IsNumber()) << readers[r];
    EXPECT_NE(At(r), before[r]) << readers[r];
  }
  // Redefined as a constant, the name stops drawing; redefined back, it draws again.
  book.DefineName("Rnd", "=0.25");
  book.Calculate();
  EXPECT_EQ(At(0), N(0.25));
  EXPECT_EQ(At(1), N(0.5));
  EXPECT_EQ(At(2), N(0.75));
  book.DefineName("Rnd", "=RAND()");
  book.Calculate();
  const Value drawn = At(1);
  book.Calculate();
  EXPECT_NE(At(1), drawn);
}

TEST_F(Calculation, NamesThatReachThemselvesThroughIndirectGiveAnError) {
  book.SetValue(sheet, {0, 1}, N(4));
  book.SetValue(sheet, {0, 2}, T("ByCell"));
  book.DefineName("Ind", "=INDIRECT(\"Ind\")");
  book.DefineName("Ping", "=INDIRECT(\"Pong\")");
  book.DefineName("Pong", "=INDIRECT(\"Ping\")");
  book.DefineName("ByCell", "=INDIRECT(Sheet1!$C$1)");
  book.DefineName("Wide",
                  "=INDIRECT(\"Wide\"):INDIRECT(\"Wide\"):INDIRECT(\"Wide\"):INDIRECT(\"Wide\")");
  book.DefineName("Target", "=Sheet1!$B$1");
  book.DefineName("Through", "=INDIRECT(\"Target\")");
  const char* loops[] = {"=INDIRECT(\"Ind\")",    "=Ind",    "=Ping",
                         "=INDIRECT(\"Pong\")+1", "=ByCell", "=SUM(Wide)"};
  const int count = static_cast<int>(std::size(loops));
  for (int r = 0; r < count; ++r) book.SetFormula(sheet, {r, 3}, loops[r]);
  book.SetFormula(sheet, {0, 4}, "=Through*2");  // no loop: B1 through two names
  for (int round = 0; round < 2; ++round) {
    for (int r = 0; r < count; ++r) {
      const Value v = At(r, 3);
      EXPECT_TRUE(v == E(ErrorCode::kRef) || v == E(ErrorCode::kValue)) << loops[r];
    }
    EXPECT_EQ(At(0, 4), N(8));
    book.Calculate();
  }
  EXPECT_FALSE(book.ResolveName("Ind", sheet).has_value());
  const auto through = book.ResolveName("Through", sheet);
  ASSERT_TRUE(through.has_value());
  ASSERT_EQ(through->areas.size(), 1u);
  EXPECT_EQ(through->areas[0], (Area{sheet, 0, 1, 0, 1}));
}

TEST_F(Calculation, SheetCalculateUsesTheOtherSheetsCurrentValues) {
  engine.SetCalculation(CalculationMode::kManual);
  SheetId params = book.AddSheet("Parameters");
  SheetId part = book.AddSheet("Part");
  SheetId other = book.AddSheet("Other");
  book.SetFormula(params, {0, 0}, "=RAND()");
  book.SetFormula(part, {0, 0}, "=Parameters!A1*100");
  book.SetFormula(part, {0, 1}, "=RAND()");
  book.SetFormula(other, {0, 0}, "=Parameters!A1*100");
  book.Calculate();
  double p0 = book.GetValue(params, {0, 0}).number();
  double part_rand = book.GetValue(part, {0, 1}).number();
  EXPECT_EQ(book.GetValue(part, {0, 0}).number(), p0 * 100);

  book.CalculateSheet(params);
  double p1 = book.GetValue(params, {0, 0}).number();
  EXPECT_NE(p1, p0);
  EXPECT_EQ(book.GetValue(part, {0, 0}).number(), p0 * 100);  // not yet
  book.CalculateSheet(part);
  EXPECT_EQ(book.GetValue(part, {0, 0}).number(), p1 * 100);
  EXPECT_NE(book.GetValue(part, {0, 1}).number(), part_rand);
  EXPECT_EQ(book.GetValue(other, {0, 0}).number(), p0 * 100);  // left alone
  EXPECT_EQ(book.GetValue(params, {0, 0}).number(), p1);
  book.Calculate();
  EXPECT_EQ(book.GetValue(other, {0, 0}).number(), book.GetValue(params, {0, 0}).number() * 100);
}

TEST_F(Calculation, IndirectAndOffsetFollowTheCellsTheyReach) {
  book.SetValue(sheet, {0, 2}, N(1));
  book.SetFormula(sheet, {0, 1}, "=C1*2");
  book.SetFormula(sheet, {0, 0}, "=INDIRECT(\"B1\")+OFFSET(C1,0,0)");
  EXPECT_EQ(At(0), N(3));
  book.SetValue(sheet, {0, 2}, N(10));
  EXPECT_EQ(At(0), N(30));
}

TEST_F(Calculation, PrecisionAsDisplayedRoundsStoredNumbers) {
  book.SetValue(sheet, {0, 0}, N(1.005));
  book.SetNumberFormat(sheet, {0, 0}, "0.00");
  book.SetFormula(sheet, {0, 1}, "=1/3");
  book.SetNumberFormat(sheet, {0, 1}, "0.00");
  book.SetFormula(sheet, {0, 2}, "=A1*100");
  EXPECT_EQ(At(0, 2), N(100.49999999999999));
  book.SetPrecisionAsDisplayed(true);
  book.Calculate();
  EXPECT_EQ(At(0), N(1.01));
  EXPECT_EQ(At(0, 1), N(0.33));
  EXPECT_EQ(At(0, 2), N(101));
  book.SetPrecisionAsDisplayed(false);
  book.SetFormula(sheet, {1, 1}, "=1/3");
  book.SetNumberFormat(sheet, {1, 1}, "0.00");
  EXPECT_EQ(At(1, 1), N(1.0 / 3));
}

TEST_F(Calculation, SheetNamesAreCheckedAndFormulasFollowRenames) {
  EXPECT_THROW(book.AddSheet("sheet1"), office::Error);
  EXPECT_THROW(book.AddSheet("a/b"), office::Error);
  EXPECT_THROW(book.AddSheet(""), office::Error);
  EXPECT_THROW(book.AddSheet(std::string(32, 'x')), office::Error);
  SheetId data = book.AddSheet("Data");
  book.SetValue(data, {0, 0}, N(4));
  book.SetFormula(sheet, {0, 0}, "=Data!A1*2");
  book.RenameSheet(data, "Numbers 2");
  EXPECT_EQ(book.GetFormula(sheet, {0, 0}), "='Numbers 2'!A1*2");
  book.SetValue(data, {0, 0}, N(5));
  EXPECT_EQ(At(0), N(10));
}

}  // namespace
}  // namespace office::excel::testing
