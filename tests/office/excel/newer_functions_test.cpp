// IFS, SWITCH, XLOOKUP, XMATCH, TEXTJOIN, CONCAT and the functions whose results are arrays of
// their own size (SEQUENCE, UNIQUE, SORT, SORTBY, FILTER): each table row is a formula and the
// value the office suites document for it. The fixture's data: A1:A5 10..50, B1:B5 apple Banana
// cherry date Elder, C1 TRUE, C3 empty, E1:E6 3 1 4 1 5 9, J1:J4 10..40 beside K1:K4 a..d.
#include "excel_test_support.h"

namespace office::excel::testing {
namespace {

using NewerFunctions = BookFixture;
using K = ErrorCode;

TEST_F(NewerFunctions, IfsTakesTheFirstTestThatHoldsAndEvaluatesOnlyItsResult) {
  RunTable({
      {"=IFS(A1>40,\"high\",A1>5,\"mid\",TRUE,\"low\")", T("mid")},
      {"=IFS(A5>40,\"high\",A1>5,\"mid\")", T("high")},
      {"=IFS(A1>40,\"high\")", E(K::kNA)},
      {"=IFS(0,\"zero\",2,\"two\")", T("two")},  // numbers convert as IF's condition
      {"=IFS(\"x\",1)", E(K::kValue)},
      {"=IFS(1/0,1,TRUE,2)", E(K::kDiv0)},
      {"=IFS(FALSE,1/0,TRUE,2)", N(2)},
      {"=IFS(TRUE,1,TRUE,1/0)", N(1)},
      {"=IFS(TRUE,)", N(0)},
      {"=IFS(TRUE,1,FALSE)", E(K::kValue)},  // a test without its result
      {"=SUM(IFS({1,0,1},10,TRUE,1))", N(21)},
      {"=_xlfn.IFS(C1,\"yes\")", T("yes")},
  });
}

TEST_F(NewerFunctions, SwitchComparesAsEqualsDoesAndFallsBackToItsDefault) {
  RunTable({
      {"=SWITCH(2,1,\"one\",2,\"two\")", T("two")},
      {"=SWITCH(3,1,\"one\",2,\"two\")", E(K::kNA)},
      {"=SWITCH(3,1,\"one\",2,\"two\",\"other\")", T("other")},
      {"=SWITCH(WEEKDAY(DATE(2024,1,1)),1,\"Sunday\",2,\"Monday\",\"weekday\")", T("Monday")},
      {"=SWITCH(\"B\",\"a\",1,\"b\",2)", N(2)},  // texts without regard to case
      {"=SWITCH(\"1\",1,\"number\",\"text\")", T("text")},
      {"=SWITCH(1/0,1,\"a\",\"d\")", E(K::kDiv0)},
      {"=SWITCH(1,1,\"a\",2,1/0)", T("a")},
      {"=SWITCH(2,1,1/0,\"d\")", T("d")},
      {"=SWITCH(A2,10,\"ten\",20,\"twenty\")", T("twenty")},
  });
}

TEST_F(NewerFunctions, XlookupMatchModes) {
  RunTable({
      {"=XLOOKUP(30,J1:J4,K1:K4)", T("c")},
      {"=XLOOKUP(35,J1:J4,K1:K4)", E(K::kNA)},
      {"=XLOOKUP(35,J1:J4,K1:K4,\"none\")", T("none")},
      {"=XLOOKUP(30,J1:J4,K1:K4,1/0)", T("c")},  // if_not_found only when needed
      {"=XLOOKUP(35,J1:J4,K1:K4,,-1)", T("c")},
      {"=XLOOKUP(35,J1:J4,K1:K4,,1)", T("d")},
      {"=XLOOKUP(5,J1:J4,K1:K4,,-1)", E(K::kNA)},
      {"=XLOOKUP(45,J1:J4,K1:K4,,1)", E(K::kNA)},
      {"=XLOOKUP(2,E1:E6,A1:A6,,-1)", N(20)},  // unsorted: the largest below, first found
      {"=XLOOKUP(3.5,E1:E5,B1:B5,,1)", T("cherry")},
      {"=XLOOKUP(\"BANANA\",B1:B5,A1:A5)", N(20)},
      {"=XLOOKUP(\"ban*\",B1:B5,A1:A5)", E(K::kNA)},
      {"=XLOOKUP(\"ban*\",B1:B5,A1:A5,,2)", N(20)},
      {"=XLOOKUP(\"ch?rry\",B1:B5,A1:A5,,2)", N(30)},
      {"=XLOOKUP(\"~*\",{\"a\";\"*\"},{1;2},,2)", N(2)},
      {"=XLOOKUP(\"30\",J1:J4,K1:K4)", E(K::kNA)},  // a text is no number
      {"=XLOOKUP(30,J1:J4,K1:K4,,3)", E(K::kValue)},
      {"=XLOOKUP(1/0,J1:J4,K1:K4)", E(K::kDiv0)},
  });
}

TEST_F(NewerFunctions, XlookupSearchModesAndShapes) {
  RunTable({
      {"=XLOOKUP(1,E1:E6,A1:A6)", N(20)},
      {"=XLOOKUP(1,E1:E6,A1:A6,,0,-1)", N(40)},
      {"=XLOOKUP(2,E1:E6,A1:A6,,-1,-1)", N(40)},
      {"=XLOOKUP(25,J1:J4,K1:K4,,-1,2)", T("b")},
      {"=XLOOKUP(25,J1:J4,K1:K4,,1,2)", T("c")},
      {"=XLOOKUP(40,J1:J4,K1:K4,,0,2)", T("d")},
      {"=XLOOKUP(25,J1:J4,K1:K4,,0,2)", E(K::kNA)},
      {"=XLOOKUP(25,{40;30;20;10},{\"w\";\"x\";\"y\";\"z\"},,-1,-2)", T("y")},
      {"=XLOOKUP(25,{40;30;20;10},{\"w\";\"x\";\"y\";\"z\"},,1,-2)", T("x")},
      {"=XLOOKUP(40,{40;30;20;10},{\"w\";\"x\";\"y\";\"z\"},,0,-2)", T("w")},
      {"=XLOOKUP(\"a*\",B1:B5,A1:A5,,2,2)", E(K::kValue)},  // no pattern by halving
      {"=XLOOKUP(30,J1:J4,K1:K4,,0,0)", E(K::kValue)},
      {"=XLOOKUP(\"b\",{\"a\",\"b\",\"c\"},{1,2,3})", N(2)},
      {"=SUM(XLOOKUP(3,{1;2;3},{1,2;3,4;5,6}))", N(11)},  // a whole row of the result
      {"=SUM(XLOOKUP(\"b\",K1:K4,J1:J4):J4)", N(90)},     // a reference, as a range's end
      {"=XLOOKUP(30,J1:J4,K1:K3)", E(K::kValue)},         // sizes differ
      {"=XLOOKUP(1,A1:B2,A1:A2)", E(K::kValue)},          // no single row or column
      {"=XLOOKUP(40,A:A,B:B)", T("date")},
  });
}

TEST_F(NewerFunctions, XmatchGivesPositions) {
  RunTable({
      {"=XMATCH(30,J1:J4)", N(3)},
      {"=XMATCH(35,J1:J4)", E(K::kNA)},
      {"=XMATCH(35,J1:J4,1)", N(4)},
      {"=XMATCH(35,J1:J4,-1)", N(3)},
      {"=XMATCH(1,E1:E6,0,-1)", N(4)},
      {"=XMATCH(\"*e*\",B1:B5,2)", N(1)},
      {"=XMATCH(\"*e*\",B1:B5,2,-1)", N(5)},
      {"=XMATCH(4,{1,3,5,7},-1,2)", N(2)},
      {"=XMATCH(4,{1,3,5,7},1,2)", N(3)},
      {"=XMATCH(9,{1,3,5,7},1,2)", E(K::kNA)},
      {"=XMATCH(50,A:A)", N(5)},
      {"=XMATCH(99,A:A)", E(K::kNA)},
      {"=SUM(XMATCH({20,40},A1:A5))", N(6)},
      {"=XMATCH(1,A1:B2)", E(K::kValue)},
      {"=XMATCH(1,E1:E6,0,5)", E(K::kValue)},
  });
}

TEST_F(NewerFunctions, TextjoinAndConcatJoinRangesRowByRow) {
  RunTable({
      {"=TEXTJOIN(\", \",TRUE,B1:B3)", T("apple, Banana, cherry")},
      {"=TEXTJOIN(\"-\",TRUE,A1:A2,C3,\"x\")", T("10-20-x")},
      {"=TEXTJOIN(\"-\",FALSE,A1:A2,C3,\"x\")", T("10-20--x")},
      {"=TEXTJOIN(\"-\",TRUE,\"a\",\"\",\"b\")", T("a-b")},
      {"=TEXTJOIN({\"+\",\"=\"},TRUE,1,2,3,4)", T("1+2=3+4")},  // delimiters in turn
      {"=TEXTJOIN(\",\",TRUE,J1:K2)", T("10,a,20,b")},
      {"=TEXTJOIN(\",\",TRUE,C1,1.5)", T("TRUE,1.5")},
      {"=TEXTJOIN(,TRUE,\"a\",\"b\")", T("ab")},
      {"=TEXTJOIN(\",\",TRUE,IF(A1:A5>25,B1:B5,\"\"))", T("cherry,date,Elder")},
      {"=TEXTJOIN(\",\",TRUE,\"\",C3)", T("")},
      {"=TEXTJOIN(\",\",TRUE,A1,1/0)", E(K::kDiv0)},
      {"=TEXTJOIN(1/0,TRUE,\"a\")", E(K::kDiv0)},
      {"=TEXTJOIN(\",\",FALSE,REPT(\"a\",20000),REPT(\"b\",20000))", E(K::kValue)},
      {"=CONCAT(B1:C1)", T("appleTRUE")},
      {"=CONCAT(J1:K2)", T("10a20b")},
      {"=CONCAT(\"a\",C3,1)", T("a1")},
      {"=CONCAT(A1:A2,1/0)", E(K::kDiv0)},
      {"=_xlfn.CONCAT(\"x\",{1,2;3,4})", T("x1234")},
  });
}

TEST_F(NewerFunctions, SequenceUniqueAndSortMakeArraysOfTheirOwnSize) {
  RunTable({
      {"=SUM(SEQUENCE(3))", N(6)},
      {"=INDEX(SEQUENCE(2,3,10,5),2,3)", N(35)},
      {"=ROWS(SEQUENCE(4,2))", N(4)},
      {"=COLUMNS(SEQUENCE(1,5))", N(5)},
      {"=SEQUENCE(0)", E(K::kCalc)},
      {"=ERROR.TYPE(SEQUENCE(0))", N(14)},
      {"=SUM(UNIQUE(E1:E6))", N(22)},
      {"=ROWS(UNIQUE(E1:E6))", N(5)},
      {"=ROWS(UNIQUE(E1:E6,,TRUE))", N(4)},  // the values met exactly once
      {"=INDEX(UNIQUE({\"a\";\"A\";\"b\"}),2)", T("b")},
      {"=ROWS(UNIQUE({1;\"1\"}))", N(2)},
      {"=COLUMNS(UNIQUE({1,2,1},TRUE))", N(2)},
      {"=ROWS(UNIQUE(J1:K4))", N(4)},
      {"=UNIQUE({1;1},,TRUE)", E(K::kCalc)},
      {"=INDEX(SORT(E1:E6),1)", N(1)},
      {"=INDEX(SORT(E1:E6,,-1),1)", N(9)},
      {"=INDEX(SORT(B1:B5),2)", T("Banana")},
      {"=INDEX(SORT(J1:K4,2,-1),1,2)", T("d")},
      {"=INDEX(SORT({3,1,2},,,TRUE),1,3)", N(3)},
      {"=INDEX(SORT({\"b\";2;TRUE;1}),3)", T("b")},
      {"=SORT(E1:E6,3)", E(K::kValue)},
      {"=SORT(E1:E6,1,2)", E(K::kValue)},
  });
}

TEST_F(NewerFunctions, SortbyAndFilterTakeTheirOrderAndChoiceFromOtherCells) {
  RunTable({
      {"=INDEX(SORTBY(K1:K4,J1:J4,-1),1)", T("d")},
      {"=INDEX(SORTBY(B1:B5,A1:A5,-1),5)", T("apple")},
      {"=INDEX(SORTBY({\"x\";\"y\";\"z\"},{1;2;1},1,{\"b\";\"a\";\"a\"},1),1)", T("z")},
      {"=INDEX(SORTBY({1,2,3},{3,1,2}),1,1)", N(2)},
      {"=SORTBY(K1:K4,J1:J3)", E(K::kValue)},
      {"=SORTBY(K1:K4,J1:J4,0)", E(K::kValue)},
      {"=SUM(FILTER(A1:A5,A1:A5>25))", N(120)},
      {"=ROWS(FILTER(B1:B5,A1:A5>25))", N(3)},
      {"=INDEX(FILTER(B1:B5,A1:A5>25),1)", T("cherry")},
      {"=INDEX(FILTER(J1:K4,J1:J4>=30),2,2)", T("d")},
      {"=COLUMNS(FILTER({1,2,3},{TRUE,FALSE,TRUE}))", N(2)},
      {"=FILTER(A1:A5,A1:A5>99)", E(K::kCalc)},
      {"=FILTER(A1:A5,A1:A5>99,\"none\")", T("none")},
      {"=FILTER(A1:A5,A1:A5>25,1/0)", N(30)},  // if_empty only when nothing is left
      {"=FILTER(A1:A5,A1:A3>0)", E(K::kValue)},
      {"=FILTER(A1:A5,{1;0;\"x\";1;1})", E(K::kValue)},
  });
}

// SORT by several columns, each in its own direction, gives the rows SORTBY gives for the same
// keys. Q1:S5: name, section, score, with ties in both keys.
TEST_F(NewerFunctions, SortBySeveralColumnsAgreesWithSortby) {
  const char* names[] = {"Cy", "Ann", "Bo", "Al", "Di"};
  const double sections[] = {2, 1, 2, 1, 2}, scores[] = {70, 90, 85, 90, 70};
  for (int r = 0; r < 5; ++r) {
    book.SetValue(s1, {r, 16}, T(names[r]));
    book.SetValue(s1, {r, 17}, N(sections[r]));
    book.SetValue(s1, {r, 18}, N(scores[r]));
  }
  // Names in the order the keys give, as SORT and SORTBY give them over five rows.
  auto order = [&](const std::string& formula) {
    book.SetArrayFormula(s1, Area{s1, 10, 16, 14, 18}, formula);
    std::string names_in_order;
    for (int r = 10; r < 15; ++r) names_in_order += book.GetValue(s1, {r, 16}).text() + " ";
    return names_in_order;
  };
  struct SortCase {
    const char* sort;
    const char* sortby;
    const char* names;
  };
  const SortCase cases[] = {
      {"=SORT(Q1:S5,{2,1},{-1,1})", "=SORTBY(Q1:S5,R1:R5,-1,Q1:Q5,1)", "Bo Cy Di Al Ann "},
      {"=SORT(Q1:S5,{3,2,1},{-1,1,-1})", "=SORTBY(Q1:S5,S1:S5,-1,R1:R5,1,Q1:Q5,-1)",
       "Ann Al Bo Di Cy "},
      {"=SORT(Q1:S5,{3,1})", "=SORTBY(Q1:S5,S1:S5,1,Q1:Q5,1)", "Cy Di Bo Al Ann "},
      {"=SORT(Q1:S5,{2,3},-1)", "=SORTBY(Q1:S5,R1:R5,-1,S1:S5,-1)", "Bo Cy Di Ann Al "},
      {"=SORT(Q1:S5,{2;3},{1;-1})", "=SORTBY(Q1:S5,R1:R5,1,S1:S5,-1)", "Ann Al Bo Cy Di "},
  };
  for (const SortCase& c : cases) {
    EXPECT_EQ(order(c.sort), c.names) << c.sort;
    EXPECT_EQ(order(c.sortby), c.names) << c.sortby;
  }
  RunTable({
      {"=INDEX(SORT(Q1:S5,{2,1},{-1,1}),5,1)", T("Ann")},
      {"=INDEX(SORT({3,1,2;1,2,1},{2,1},{1,-1},TRUE),1,2)", N(2)},  // sorting columns by rows
      {"=SORT(Q1:S5,{1,2},{1,-1,1})", E(K::kValue)},  // orders and columns do not pair
      {"=SORT(Q1:S5,{1,4})", E(K::kValue)},
      {"=SORT(Q1:S5,{1,2},{1,0})", E(K::kValue)},
      {"=SORT(Q1:S5,{1,\"x\"})", E(K::kValue)},
      {"=SORT(Q1:S5,{1,2},1/0)", E(K::kDiv0)},
  });
}

// "M1#" as files store it: the cells M1's array formula fills, following what it reads.
TEST_F(NewerFunctions, AnchorArrayReadsTheCellsAFormulaFills) {
  book.SetArrayFormula(s1, Area{s1, 0, 12, 2, 12}, "=SORT(E1:E3)");
  book.SetFormula(s1, {0, 13}, "=RIGHT(A1)");
  RunTable({
      {"=SUM(_xlfn.ANCHORARRAY(M1))", N(8)},
      {"=ROWS(ANCHORARRAY(M1))", N(3)},
      {"=INDEX(ANCHORARRAY(M1),3)", N(4)},
      {"=ANCHORARRAY(N1)", T("0")},      // a formula of its own cell alone
      {"=ANCHORARRAY(A1)", E(K::kRef)},  // no formula there
      {"=SUM(ANCHORARRAY(M2))", E(K::kRef)},
      {"=ANCHORARRAY(1/0)", E(K::kDiv0)},
  });
  book.SetValue(s1, {0, 4}, N(7));
  EXPECT_EQ(Eval("=INDEX(ANCHORARRAY(M1),3)"), N(7));
}

}  // namespace
}  // namespace office::excel::testing
