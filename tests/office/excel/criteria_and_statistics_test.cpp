// The functions of criteria (COUNTIFS and its kind), of ranks, percent ranks, modes and spreads,
// MROUND, AGGREGATE and SUBTOTAL, one table per family; each value worked out by hand or read from
// the functions' documented examples.
#include "excel_test_support.h"

namespace office::excel::testing {
namespace {

using K = ErrorCode;

// BookFixture's Sheet1 with a small grade book beside it:
//   M1:M6  Ann  Bob  ann  Cy*  Dee  Bo       (names)
//   N1:N6  1    2    1    2    "1"  empty    (sections, one typed as text)
//   O1:O6  90   80   70   60   50   40       (scores)
//   P1:P6  1    #DIV/0!  3  empty  "x"  5    (a column with an error, a gap and a text)
//   Q1 ="" (a formula giving empty text)
//   R1:R4  1    2    =AGGREGATE(9,0,R1:R2)   10   (a subtotal inside a column)
class CriteriaAndStatistics : public BookFixture {
 protected:
  CriteriaAndStatistics() {
    const char* names[] = {"Ann", "Bob", "ann", "Cy*", "Dee", "Bo"};
    const Value sections[] = {N(1), N(2), N(1), N(2), T("1"), Value()};
    for (int i = 0; i < 6; ++i) {
      book.SetValue(s1, {i, 12}, T(names[i]));
      book.SetValue(s1, {i, 13}, sections[i]);
      book.SetValue(s1, {i, 14}, N(90 - 10.0 * i));
    }
    book.SetValue(s1, {0, 15}, N(1));
    book.SetFormula(s1, {1, 15}, "=1/0");
    book.SetValue(s1, {2, 15}, N(3));
    book.SetValue(s1, {4, 15}, T("x"));
    book.SetValue(s1, {5, 15}, N(5));
    book.SetFormula(s1, {0, 16}, "=\"\"");
    book.SetValue(s1, {0, 17}, N(1));
    book.SetValue(s1, {1, 17}, N(2));
    book.SetFormula(s1, {2, 17}, "=AGGREGATE(9,0,R1:R2)");
    book.SetValue(s1, {3, 17}, N(10));
  }
};

TEST_F(CriteriaAndStatistics, SeveralCriteria) {
  RunTable({
      {"=COUNTIFS(N1:N6,1)", N(3)},  // the text "1" counts for 1, as COUNTIF counts it
      {"=COUNTIFS(N1:N6,1,O1:O6,\">60\")", N(2)},
      {"=COUNTIFS(M1:M6,\"ann\",N1:N6,1)", N(2)},  // without case
      {"=COUNTIFS(M1:M6,\"B*\")", N(2)},
      {"=COUNTIFS(M1:M6,\"b?\")", N(1)},
      {"=COUNTIFS(M1:M6,\"Cy~*\")", N(1)},
      {"=COUNTIFS(M1:M6,\"Cy*\",O1:O6,\"<=\"&O4)", N(1)},
      {"=COUNTIFS(N1:N6,\"\")", N(1)},
      {"=COUNTIFS(N1:N6,\"<>\")", N(5)},
      {"=COUNTIFS(N:N,2,O:O,\">=60\")", N(2)},
      // Every criterion takes empty cells: the rows where both columns are empty all count.
      {"=COUNTIFS(N:N,\"\",O:O,\"\")", N(1048576 - 6)},
      {"=COUNTIFS(N1:N6,1,O1:O5,\">0\")", E(K::kValue)},  // ranges of unequal size
      {"=COUNTIFS(N1:N6,1/0)", E(K::kDiv0)},
      {"=SUMIFS(O1:O6,N1:N6,1)", N(210)},
      {"=SUMIFS(O1:O6,M1:M6,\"b*\",N1:N6,\"<>\")", N(80)},
      {"=SUMIFS(O1:O6,N1:N6,\"=\")", N(40)},
      {"=SUMIFS(P1:P6,N1:N6,1)", N(4)},               // the text beside a match is passed over
      {"=SUMIFS(P1:P6,N1:N6,\">=1\")", E(K::kDiv0)},  // an error beside a match is the result
      {"=SUMIFS(P1:P6,N1:N6,\">=1\",O1:O6,\"<>80\")", N(4)},
      {"=SUMIFS(O1:O6,N1:N5,1)", E(K::kValue)},
      {"=SUMIFS(O1:O6,N1:O6,1)", E(K::kValue)},
      {"=AVERAGEIFS(O1:O6,N1:N6,2)", N(70)},
      {"=AVERAGEIFS(P1:P6,N1:N6,1)", N(2)},
      {"=AVERAGEIFS(O1:O6,N1:N6,9)", E(K::kDiv0)},
      {"=AVERAGEIF(N1:N6,1,O1:O6)", N(70)},
      {"=AVERAGEIF(O1:O6,\">55\")", N(75)},
      {"=AVERAGEIF(N1:N6,1,O1)", N(70)},  // the averaged cells take the range's size
      {"=AVERAGEIF(M1:M6,\"z*\",O1:O6)", E(K::kDiv0)},
      {"=MAXIFS(O1:O6,N1:N6,2)", N(80)},
      {"=MINIFS(O1:O6,N1:N6,2)", N(60)},
      {"=MINIFS(O1:O6,M1:M6,\"<>*n*\")", N(40)},
      {"=MAXIFS(O1:O6,N1:N6,7)", N(0)},
      {"=MAXIFS(O1:O6,N1:N6,2,M1:M5,\"*\")", E(K::kValue)},
  });
}

TEST_F(CriteriaAndStatistics, CriteriaGivenAsAnArrayGiveAnArray) {
  EXPECT_TRUE(Matches(Eval("=SUM(COUNTIFS(N1:N6,{1,2}))"), {"", N(5)}));
  EXPECT_TRUE(Matches(Eval("=SUM(SUMIFS(O1:O6,N1:N6,{1,2}))"), {"", N(350)}));
}

TEST_F(CriteriaAndStatistics, RoundingToAMultiple) {
  RunTable({
      {"=MROUND(10,3)", N(9)},
      {"=MROUND(-10,-3)", N(-9)},
      {"=MROUND(1.3,0.2)", N(1.4)},
      {"=MROUND(7.5,5)", N(10)},  // halves away from zero
      {"=MROUND(-7.5,-5)", N(-10)},
      {"=MROUND(0.15,0.1)", N(0.2)},
      {"=MROUND(5,-2)", E(K::kNum)},  // opposite signs
      {"=MROUND(-5,2)", E(K::kNum)},
      {"=MROUND(5,0)", N(0)},
      {"=MROUND(0,-2)", N(0)},
      {"=MROUND(\"6\",4)", N(8)},
      {"=MROUND(\"x\",4)", E(K::kValue)},
  });
}

TEST_F(CriteriaAndStatistics, RanksAndPercentRanks) {
  RunTable({
      {"=RANK.EQ(4,E1:E6)", N(3)},
      {"=RANK.EQ(1,E1:E6)", N(5)},
      {"=RANK.AVG(1,E1:E6)", N(5.5)},  // the tied 1s take places 5 and 6
      {"=RANK.AVG(1,E1:E6,1)", N(1.5)},
      {"=RANK.AVG(9,E1:E6)", N(1)},
      {"=RANK.AVG(2,E1:E6)", E(K::kNA)},
      {"=RANK.AVG(1,D1:D3)", N(1)},  // the text and the logical are no numbers
      {"=RANK.AVG(3,P1:P6)", E(K::kDiv0)},
      // The documented sample: 13 12 11 8 4 3 2 1 1 1.
      {"=PERCENTRANK.INC({13,12,11,8,4,3,2,1,1,1},2)", N(0.333)},
      {"=PERCENTRANK.INC({13,12,11,8,4,3,2,1,1,1},4)", N(0.555)},  // 5/9 cut, not rounded
      {"=PERCENTRANK.INC({13,12,11,8,4,3,2,1,1,1},8)", N(0.666)},
      {"=PERCENTRANK.INC({13,12,11,8,4,3,2,1,1,1},5)", N(0.583)},  // between 4 and 8
      {"=PERCENTRANK.INC({13,12,11,8,4,3,2,1,1,1},1)", N(0)},
      {"=PERCENTRANK.INC({13,12,11,8,4,3,2,1,1,1},13)", N(1)},
      {"=PERCENTRANK({13,12,11,8,4,3,2,1,1,1},4,1)", N(0.5)},
      {"=PERCENTRANK({13,12,11,8,4,3,2,1,1,1},4,6)", N(0.555555)},
      {"=PERCENTRANK({13,12,11,8,4,3,2,1,1,1},0)", E(K::kNA)},
      {"=PERCENTRANK({13,12,11,8,4,3,2,1,1,1},14)", E(K::kNA)},
      {"=PERCENTRANK({1,2},1,0)", E(K::kNum)},
      {"=PERCENTRANK(A1:A5,30)", N(0.5)},
      {"=PERCENTRANK(A1:A5,25)", N(0.375)},
      {"=PERCENTRANK(J1:K4,30)", N(0.666)},  // the texts beside are passed over
      {"=PERCENTRANK(B1:B5,1)", E(K::kNum)},
      {"=PERCENTRANK({5},5)", N(1)},
  });
}

TEST_F(CriteriaAndStatistics, ModesAveragesAndSpreads) {
  RunTable({
      {"=MODE(E1:E6)", N(1)},
      {"=MODE.SNGL({2,1,1,2,3})", N(2)},  // of equally frequent numbers, the first
      {"=MODE.SNGL({1,2,3})", E(K::kNA)},
      {"=MODE(B1:B5)", E(K::kNA)},
      {"=MODE(A1:A5,10)", N(10)},
      {"=MODE(P1:P6)", E(K::kDiv0)},
      {"=AVERAGEA(D1:D3)", N(2.0 / 3)},  // 1, "x" as 0, TRUE as 1
      {"=AVERAGEA(C1:C3)", N(0.5)},      // TRUE as 1, the text "7" as 0, the empty cell left out
      {"=AVERAGEA(Q1,10)", N(5)},        // empty text is a text
      {"=AVERAGEA(1,\"2\",TRUE)", N(4.0 / 3)},
      {"=AVERAGEA(\"x\")", E(K::kValue)},
      {"=AVERAGEA(C3)", E(K::kDiv0)},
      {"=AVERAGEA(A1:A5,P1:P6)", E(K::kDiv0)},
      {"=STDEV.S(E1:E6)", N(2.994439290863427)},
      {"=STDEV.P(E1:E6)", N(2.733536577809454)},
      {"=VAR.S(E1:E6)", N(8.966666666666667)},
      {"=VAR.P(E1:E6)", N(7.472222222222222)},
      {"=VAR.S(5)", E(K::kDiv0)},
      {"=STDEV.S(C1:C3)", E(K::kDiv0)},  // no numbers among a logical, a text and a gap
      {"=STDEV.S(1,\"3\")", N(1.414213562373095)},
      {"=PERCENTILE.INC(E1:E6,0.25)", N(1.5)},
      {"=PERCENTILE.INC(E1:E6,-0.1)", E(K::kNum)},
      {"=QUARTILE.INC(E1:E6,3)", N(4.75)},
      {"=QUARTILE.INC(E1:E6,4.9)", N(9)},
      {"=COUNTBLANK(Q1:Q2)", N(2)},  // empty text counts as blank
      {"=COUNTBLANK(N1:P6)", N(2)},
  });
}

TEST_F(CriteriaAndStatistics, Aggregate) {
  RunTable({
      // P1:P6 holds 1, #DIV/0!, 3, a gap, "x" and 5.
      {"=AGGREGATE(9,6,P1:P6)", N(9)},
      {"=AGGREGATE(9,7,P1:P6)", N(9)},
      {"=AGGREGATE(9,4,P1:P6)", E(K::kDiv0)},
      {"=AGGREGATE(9,0,P1:P6)", E(K::kDiv0)},
      {"=AGGREGATE(1,6,P1:P6)", N(3)},
      {"=AGGREGATE(2,6,P1:P6)", N(3)},
      {"=AGGREGATE(3,6,P1:P6)", N(4)},
      {"=AGGREGATE(4,6,P1:P6)", N(5)},
      {"=AGGREGATE(5,6,P1:P6)", N(1)},
      {"=AGGREGATE(6,6,P1:P6)", N(15)},
      {"=AGGREGATE(7,6,P1:P6)", N(2)},
      {"=AGGREGATE(8,6,P1:P6)", N(1.632993161855452)},
      {"=AGGREGATE(10,6,P1:P6)", N(4)},
      {"=AGGREGATE(11,6,P1:P6)", N(8.0 / 3)},
      {"=AGGREGATE(12,6,P1:P6)", N(3)},
      {"=AGGREGATE(13,4,E1:E6)", N(1)},
      {"=AGGREGATE(14,6,P1:P6,2)", N(3)},
      {"=AGGREGATE(15,6,P1:P6,1)", N(1)},
      {"=AGGREGATE(16,6,P1:P6,0.5)", N(3)},
      {"=AGGREGATE(17,6,P1:P6,1)", N(2)},
      {"=AGGREGATE(18,4,E1:E6,0.5)", N(3.5)},
      {"=AGGREGATE(19,4,E1:E6,1)", N(1)},
      {"=AGGREGATE(19,4,E1:E6,4)", E(K::kNum)},
      {"=AGGREGATE(9,4,A1:A2,J1:J2)", N(60)},
      // The subtotal in R3 is left out unless the options ask for everything.
      {"=AGGREGATE(9,0,R1:R4)", N(13)},
      {"=AGGREGATE(9,4,R1:R4)", N(16)},
      // The array form: the best and worst score of section 2, the other rows' #DIV/0! left out.
      {"=AGGREGATE(14,6,O1:O6/(N1:N6=2),1)", N(80)},
      {"=AGGREGATE(15,6,O1:O6/(N1:N6=2),1)", N(60)},
      {"=AGGREGATE(14,4,O1:O6/(N1:N6=2),1)", E(K::kDiv0)},
      {"=AGGREGATE(9,6,O1:O6*2)", E(K::kValue)},  // the reference form takes references only
      {"=AGGREGATE(14,6,O1:O6)", E(K::kValue)},   // k is missing
      {"=AGGREGATE(20,0,A1:A5)", E(K::kValue)},
      {"=AGGREGATE(9,8,A1:A5)", E(K::kValue)},
  });
}

// SUBTOTAL's eleven statistics over E1:E6 (3 1 4 1 5 9), the same numbered from 101 while no row
// is hidden; nested subtotals left out, errors passed on, references only.
TEST_F(CriteriaAndStatistics, Subtotal) {
  const double var_s = 44.833333333333333 / 5, var_p = 44.833333333333333 / 6;
  const double expected[] = {23.0 / 6,         6,  6,     9,    1, 540, std::sqrt(var_s),
                             std::sqrt(var_p), 23, var_s, var_p};
  for (int which = 1; which <= 11; ++which) {
    for (int base : {0, 100}) {
      const std::string formula = "=SUBTOTAL(" + std::to_string(base + which) + ",E1:E6)";
      EXPECT_TRUE(Matches(Eval(formula), {formula, N(expected[which - 1])}));
    }
  }
  // S1:S3: 5, a SUBTOTAL of S1, 7.
  book.SetValue(s1, {0, 18}, N(5));
  book.SetFormula(s1, {1, 18}, "=SUBTOTAL(9,S1)*2");
  book.SetValue(s1, {2, 18}, N(7));
  RunTable({
      {"=SUBTOTAL(3,B1:D3)", N(8)},  // texts, logicals and numbers; the gap in C3 not
      {"=SUBTOTAL(2,B1:D3)", N(1)},
      {"=SUBTOTAL(9,A1:A2,J1:J2)", N(60)},
      {"=SUBTOTAL(9.9,A1:A5)", N(150)},
      {"=SUBTOTAL(\"9\",A1:A5)", N(150)},
      {"=SUBTOTAL(9,R1:R4)", N(13)},  // R3 holds an AGGREGATE
      {"=SUBTOTAL(9,S1:S3)", N(12)},  // S2 holds a SUBTOTAL, within a larger formula
      {"=AGGREGATE(9,0,S1:S3)", N(12)},
      {"=AGGREGATE(9,4,S1:S3)", N(22)},
      {"=SUM(S1:S3)", N(22)},
      {"=SUBTOTAL(1,C3)", E(K::kDiv0)},
      {"=SUBTOTAL(4,C3)", N(0)},
      {"=SUBTOTAL(9,P1:P6)", E(K::kDiv0)},
      {"=SUBTOTAL(109,P1:P6)", E(K::kDiv0)},
      {"=SUBTOTAL(0,A1:A5)", E(K::kValue)},
      {"=SUBTOTAL(12,A1:A5)", E(K::kValue)},
      {"=SUBTOTAL(100,A1:A5)", E(K::kValue)},
      {"=SUBTOTAL(112,A1:A5)", E(K::kValue)},
      {"=SUBTOTAL(\"x\",A1:A5)", E(K::kValue)},
      {"=SUBTOTAL(9,{1,2,3})", E(K::kValue)},
      {"=SUBTOTAL(9,5)", E(K::kValue)},
      {"=SUBTOTAL(9,1/0)", E(K::kDiv0)},
      {"=SUBTOTAL(9,Sheet1:Sheet2!A1)", E(K::kValue)},
  });
}

// Rows 2 and 4 hidden: SUBTOTAL from 101 and AGGREGATE's odd options pass over them, and a
// subtotal already calculated follows when rows are hidden or shown. Rows a filter hid are passed
// over by SUBTOTAL from 1 too.
TEST_F(CriteriaAndStatistics, HiddenRowsArePassedOverWhereAsked) {
  book.SetFormula(s1, {9, 0}, "=SUBTOTAL(109,A1:A5)");
  EXPECT_EQ(book.GetValue(s1, {9, 0}), N(150));
  book.SetRowsHidden(s1, 1, 1, true);
  book.SetRowsHidden(s1, 3, 3, true);
  EXPECT_EQ(book.GetValue(s1, {9, 0}), N(90));
  RunTable({
      {"=SUBTOTAL(9,A1:A5)", N(150)},
      {"=SUBTOTAL(109,A1:A5)", N(90)},
      {"=SUBTOTAL(101,A1:A5)", N(30)},
      {"=SUBTOTAL(102,A1:A5)", N(3)},
      {"=SUBTOTAL(103,B1:B5)", N(3)},
      {"=SUBTOTAL(104,A1:A5)", N(50)},
      {"=SUBTOTAL(105,A1:A5)", N(10)},
      {"=SUBTOTAL(106,A1:A5)", N(15000)},
      {"=SUBTOTAL(109,A1:A5,E1:E6)", N(90 + 3 + 4 + 5 + 9)},
      {"=SUBTOTAL(109,P1:P6)", N(9)},  // the error stands in a hidden row
      {"=AGGREGATE(9,5,A1:A5)", N(90)},
      {"=AGGREGATE(9,1,R1:R4)", N(1)},  // R2 and R4 hidden, R3 a subtotal
      {"=AGGREGATE(9,4,A1:A5)", N(150)},
      {"=AGGREGATE(15,7,A1:A5,2)", N(30)},
  });
  book.SetRowsHidden(s1, 0, 4, false);
  EXPECT_EQ(book.GetValue(s1, {9, 0}), N(150));
  book.SetRowsHidden(s1, 4, 4, true);
  EXPECT_EQ(book.GetValue(s1, {9, 0}), N(100));
  // A row a filter hid is passed over by every SUBTOTAL.
  book.SetRowsHidden(s1, 4, 4, false);
  book.SetRowsHidden(s1, 1, 1, true, true);
  RunTable({
      {"=SUBTOTAL(9,A1:A5)", N(130)},
      {"=SUBTOTAL(109,A1:A5)", N(130)},
      {"=SUBTOTAL(3,A1:A5)", N(4)},
      {"=AGGREGATE(9,4,A1:A5)", N(150)},
      {"=AGGREGATE(9,5,A1:A5)", N(130)},
  });
  book.SetRowsHidden(s1, 1, 1, true);  // hidden by hand now
  EXPECT_EQ(Eval("=SUBTOTAL(9,A1:A5)"), N(150));
}

// A hidden row moves with whole rows inserted or deleted above it, goes with its row, and
// stays hidden in a copy of its sheet.
TEST_F(CriteriaAndStatistics, HiddenRowsMoveWithTheirRows) {
  book.SetRowsHidden(s1, 2, 3, true);
  auto hidden = [&](SheetId sheet) {
    std::string seen;
    for (int r = 0; r < 7; ++r) seen += book.RowHidden(sheet, r) ? 'h' : '.';
    return seen;
  };
  EXPECT_EQ(hidden(s1), "..hh...");
  book.EditStructure(StructureEdit::Of(s1, Area{s1, 0, 0, 1, kMaxColumns - 1}, true, true));
  EXPECT_EQ(hidden(s1), "....hh.");
  book.EditStructure(StructureEdit::Of(s1, Area{s1, 4, 0, 4, kMaxColumns - 1}, true, false));
  EXPECT_EQ(hidden(s1), "....h..");
  // A block of cells shifted down leaves the rows as they are.
  book.EditStructure(StructureEdit::Of(s1, Area{s1, 0, 0, 0, 0}, true, true));
  EXPECT_EQ(hidden(s1), "....h..");
  const SheetId copy = book.CopySheet(s1, "Copy", 3);
  EXPECT_EQ(hidden(copy), "....h..");
  EXPECT_FALSE(book.RowHidden(s2, 4));
}

}  // namespace
}  // namespace office::excel::testing
