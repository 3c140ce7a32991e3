// Arrays that several formulas of one calculation compute alike are worked out once: every
// formula still ends with the value it has entered alone, whatever it shares with the others.
#include <algorithm>
#include <string>
#include <vector>

#include "excel_test_support.h"

namespace office::excel::testing {
namespace {

constexpr int kRows = 40;

class SharedArrays : public ::testing::Test {
 protected:
  SharedArrays() : book(engine) {
    engine.SetCalculation(CalculationMode::kManual);
    s = book.AddSheet("Data");
  }

  // Column A: numbers, texts that read as numbers, texts with an "x" at the second, third or
  // fourth character (each more often than the last), logicals, empty cells, an error and a
  // date; shifted by `turn` so that each turn holds other values.
  void FillColumnA(int turn) {
    for (int r = 0; r < kRows; ++r) {
      Value v;
      switch ((r + turn) % 13) {
        case 0:
          v = N(1);
          break;
        case 1:
          v = T("1");
          break;
        case 2:
        case 9:
          v = T("abx");
          break;
        case 3:
          v = T("Axe");
          break;
        case 4:
          v = B(true);
          break;
        case 5:
          break;
        case 6:
          v = r == 6 ? E(ErrorCode::kNA) : N(-2);
          break;
        case 7:
          v = Value::Date(45000);
          break;
        case 8:
          v = N(r % 4);
          break;
        default:
          v = T("abcX");
          break;
      }
      book.SetValue(s, {r, 0}, v);
    }
  }

  // Every formula cell's value after the calculation, against its formula entered alone.
  void ExpectEachAsEnteredAlone(const std::vector<CellAddress>& cells) {
    std::vector<Value> calculated;
    for (const CellAddress& at : cells) calculated.push_back(book.GetValue(s, at));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string formula = *book.GetFormula(s, cells[i]);
      book.SetFormula(s, cells[i], formula);
      EXPECT_EQ(Describe(calculated[i]), Describe(book.GetValue(s, cells[i])))
          << formula << " in column " << cells[i].col;
    }
  }

  CalcEngine engine;
  Book book;
  SheetId s = 0;
};

TEST_F(SharedArrays, FormulasSharingArraysEndAsEachEnteredAlone) {
  FillColumnA(0);
  // The formulas over column B come before it, so that a calculation reaches them while B is
  // still to be calculated.
  const std::string a = "$A$1:$A$40";
  const std::string b = "$B$1:$B$40";
  const std::vector<std::string> formulas = {
      "=SUMPRODUCT(--(" + b + "=2))",
      "=SUMPRODUCT(--(" + b + "=2))",
      "=SUMPRODUCT((" + b + ">0)*(" + b + "<5))",
      "=SUMPRODUCT(--(" + a + "=1))",
      "=SUMPRODUCT(--(" + a + "=\"1\"))",
      "=SUMPRODUCT(-(" + a + "=\"1\"))",
      "=SUMPRODUCT((" + a + "=\"1\")%)",
      "=SUMPRODUCT(--((" + a + "=1)*ROW(" + a + ")))",
      "=SUMPRODUCT(ROW(" + a + ")*(" + a + "=1))",
      "=SUMPRODUCT(--(MID(" + a + ",COLUMN()-3,1)=\"x\"))",
      "=SUMPRODUCT(--(MID(" + a + ",COLUMN()-3,1)=\"X\"))",
      "=SUMPRODUCT(--(MID(" + a + "&\"ax\",COLUMN()-3,1)=\"a\"))",
      "=SUMPRODUCT(LEN(MID(" + a + ",1,COLUMN()-3)))",
      "=SUMPRODUCT(IFERROR(--(" + a + ">0),7))",
      "=SUMPRODUCT(IFERROR((" + a + "=1)*(MID(" + b + ",1,1)=\"2\"),0))",
      "=SUMPRODUCT(--(" + a + "=DATE(2023,3,15)))",
  };
  std::vector<CellAddress> cells;
  for (std::size_t f = 0; f < formulas.size(); ++f) {
    for (int c = 4; c <= 6; ++c) {  // the same formula in three columns
      const CellAddress at{static_cast<int>(f), c};
      book.SetFormula(s, at, formulas[f]);
      cells.push_back(at);
    }
  }
  for (int r = 0; r < kRows; ++r)
    book.SetFormula(s, {r, 1},
                    "=IF(ISNUMBER(A" + std::to_string(r + 1) + "),A" + std::to_string(r + 1) +
                        "*2,A" + std::to_string(r + 1) + ")");
  for (int turn = 0; turn < 3; ++turn) {
    FillColumnA(turn);
    book.Calculate();
    ExpectEachAsEnteredAlone(cells);
  }
}

// A block put cell by cell: each formula entered reads the cells put before it, and the cells
// still to come as they were.
TEST_F(SharedArrays, ABlockReadsTheCellsPutBeforeEachOfItsFormulas) {
  const SheetId source = book.AddSheet("Source");
  for (int r = 0; r < 20; ++r) {
    book.SetValue(s, {r, 0}, N(-1));
    book.SetValue(source, {r, 0}, N(r + 1));
    book.SetFormula(source, {r, 1}, "=SUMPRODUCT(--($A$1:$A$20>0))");
    book.SetFormula(source, {r, 2}, "=SUMPRODUCT(--(MID($A$1:$A$20&\"\",1,1)=\"1\"))");
  }
  book.PutCells(book.TakeCells(Area{source, 0, 0, 19, 2}), s, CellAddress{0, 0},
                Book::PutOptions{});
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(book.GetValue(s, {r, 1}), N(r + 1)) << "row " << r + 1;
    // Numbers 1 and 10 to 19 begin with "1" (the -1 still to be replaced do not).
    const int ones = 1 + std::clamp(r - 8, 0, 10);
    EXPECT_EQ(book.GetValue(s, {r, 2}), N(ones)) << "row " << r + 1;
  }
}

// Formulas entered over cells still to be calculated stay to be calculated, however many of them
// read the same cells.
TEST_F(SharedArrays, ABlockOverCellsStillToBeCalculatedStaysToBeCalculated) {
  const SheetId source = book.AddSheet("Source");
  book.BeginLoad();
  for (int r = 0; r < 20; ++r) book.LoadFormula(s, {r, 0}, "ROW()", Value());
  book.EndLoad();
  for (int r = 0; r < 4; ++r) book.SetFormula(source, {r, 2}, "=SUMPRODUCT(--($A$1:$A$20>0))");
  book.PutCells(book.TakeCells(Area{source, 0, 2, 3, 2}), s, CellAddress{0, 2}, Book::PutOptions{});
  EXPECT_EQ(book.DirtyFormulaCount(), 24u);
  book.Calculate();
  for (int r = 0; r < 4; ++r) EXPECT_EQ(book.GetValue(s, {r, 2}), N(20)) << "row " << r + 1;
}

}  // namespace
}  // namespace office::excel::testing
