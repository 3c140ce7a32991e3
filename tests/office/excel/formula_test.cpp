// The formula language: operators, precedence, coercions and errors in formulas; references and
// names; what the parser refuses; writing formulas back in A1 and R1C1 notation.
#include <algorithm>
#include <map>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "excel_test_support.h"
#include "platform/case_folding.h"
#include "platform/error.h"

namespace office::excel::testing {
namespace {

using Formulas = BookFixture;
using K = ErrorCode;

TEST(CellAddresses, A1TextsAndTheirCells) {
  struct Case {
    const char* text;
    std::optional<CellAddress> cell;
  };
  const Case cases[] = {
      {"A1", CellAddress{0, 0}},
      {"$B$3", CellAddress{2, 1}},
      {"b3", CellAddress{2, 1}},
      {"C$7", CellAddress{6, 2}},
      {"Z9", CellAddress{8, 25}},
      {"$AZ10", CellAddress{9, 51}},
      {"XFD1048576", CellAddress{1048575, 16383}},
      {"XFE1", std::nullopt},
      {"AAAA1", std::nullopt},
      {"A0", std::nullopt},
      {"A01", std::nullopt},
      {"A1048577", std::nullopt},
      {"A99999999999", std::nullopt},
      {"1", std::nullopt},
      {"A", std::nullopt},
      {"$", std::nullopt},
      {"", std::nullopt},
      {"$$A1", std::nullopt},
      {"A1B", std::nullopt},
      {"A 1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseA1(c.text), c.cell) << c.text;
  // An address that reads is written back as it reads, in upper case.
  for (const Case& c : cases) {
    if (!c.cell) continue;
    const std::string_view text = c.text;
    const bool col_abs = text.front() == '$';
    const bool row_abs = text.find('$', 1) != std::string_view::npos;
    EXPECT_EQ(A1Text(*c.cell, row_abs, col_abs), platform::AsciiUpper(text)) << c.text;
  }

  struct Written {
    CellAddress cell;
    bool row_absolute, col_absolute;
    const char* text;
  };
  const Written written[] = {
      {{0, 0}, false, false, "A1"},
      {{99, 25}, false, false, "Z100"},
      {{9, 27}, true, false, "AB$10"},
      {{0, 702}, false, true, "$AAA1"},
      {{1048575, 16383}, true, true, "$XFD$1048576"},
      {{-1, 1}, true, false, "B$0"},  // a row before the first, as the number it would have
  };
  for (const Written& w : written)
    EXPECT_EQ(A1Text(w.cell, w.row_absolute, w.col_absolute), w.text) << w.text;
  // Every length of column letters and row digits reads back as the cell it was written for.
  for (int col : {0, 25, 26, 51, 701, 702, 16383}) {
    for (int row : {0, 8, 9, 99, 999999, 1048575}) {
      for (int dollars = 0; dollars < 4; ++dollars) {
        const std::string text = A1Text({row, col}, dollars & 1, dollars & 2);
        EXPECT_EQ(ParseA1(text), (CellAddress{row, col})) << text;
        EXPECT_EQ(text.front() == '$', (dollars & 2) != 0) << text;
        EXPECT_EQ(text.find('$', 1) != std::string::npos, (dollars & 1) != 0) << text;
      }
    }
  }
}

TEST_F(Formulas, OperatorsPrecedenceAndCoercions) {
  RunTable({
      {"=1+2*3", N(7)},
      {"=(1+2)*3", N(9)},
      {"=-2^2", N(4)},    // negation binds before ^
      {"=2^3^2", N(64)},  // ^ is left-associative
      {"=10%*5", N(0.5)},
      {"=50%", N(0.5)},
      {"=2*-3", N(-6)},
      {"=\"a\"&\"b\"=\"ab\"", B(true)},  // & before =
      {"=1+1=2", B(true)},
      {"=\"3\"+1", N(4)},
      {"=\"3\"&1", T("31")},
      {"=1/3&\"\"", T("0.333333333333333")},
      {"=TRUE+TRUE", N(2)},
      {"=\"abc\"*1", E(K::kValue)},
      {"=\"\"+1", E(K::kValue)},
      {"=C3+1", N(1)},  // an empty cell is 0
      {"=C3&\"x\"", T("x")},
      {"=C3", N(0)},
      {"=\"a\"=\"A\"", B(true)},
      {"=\"a\"<\"B\"", B(true)},
      {"=1<\"a\"", B(true)},
      {"=\"z\"<TRUE", B(true)},
      {"=TRUE>1000", B(true)},
      {"=C3=0", B(true)},
      {"=C3=\"\"", B(true)},
      {"=0.1+0.2=0.3", B(true)},
      {"=0.5-0.4-0.1", N(0)},
      {"=1/0", E(K::kDiv0)},
      {"=#N/A+1", E(K::kNA)},
      {"=(1/0)+NA()", E(K::kDiv0)},  // the first error wins
      {"=NA()&1/0", E(K::kNA)},
      {"=0^-1", E(K::kDiv0)},
      {"=(-8)^(1/3)", E(K::kNum)},
      {"=1E+308*10", E(K::kNum)},
      {"=NOSUCHFUNCTION(1)", E(K::kName)},
      {"=no_such_name+1", E(K::kName)},
      {"=sum(a1:a2)", N(30)},
      {"=A1:A5", N(20)},  // implicit intersection with row 2
      {"=A1:A5*2", N(40)},
      {"=J1:K1", E(K::kValue)},      // column Z does not meet J:K
      {"=SUM(A1:A5 A3:B3)", N(30)},  // intersection
      {"=SUM(A1:A2 B3:B4)", E(K::kNull)},
      {"=SUM((A1,A3))", N(40)},  // union
      {"=SUM(A1:A2:A4)", N(100)},
      {"=SUM(A$1:$A3)", N(60)},
      {"=SUM(A3:A1)", N(60)},
      {"=Sheet2!A1*2", N(10)},
      {"='My Sheet'!A1+1", N(8)},
      {"=SUM(Sheet2!A1:A3)", N(5)},
      {"=SUM({1,2;3,4})", N(10)},
      {"=SUM(1:1)", N(24)},  // A1 10, D1 1, E1 3, J1 10; texts and TRUE passed over
  });
}

// A function given an array where it takes a value is applied element by element; inside
// SUMPRODUCT, LOOKUP's vectors and INDEX's array, ranges in expressions are arrays too. Elsewhere
// a range where a value belongs meets the formula's row (Z2: row 2), while functions that take
// ranges receive them whole.
TEST_F(Formulas, FunctionsAreAppliedElementByElementToArrays) {
  RunTable({
      {"=SUMPRODUCT(ROUND(A1:A5/3,0))", N(50)},  // 3+7+10+13+17
      {"=SUMPRODUCT(ABS(A1:A5-35))", N(65)},
      {"=SUMPRODUCT(INT(A1:A5/15))", N(8)},
      {"=SUMPRODUCT(LEN(B1:B5))", N(26)},
      {"=SUMPRODUCT(MOD(A1:A5,7))", N(17)},
      {"=SUMPRODUCT(--ISNUMBER(SEARCH(\"e\",B1:B5)))", N(4)},
      {"=SUMPRODUCT((LEFT(B1:B5,2)=\"ch\")*A1:A5)", N(30)},
      {"=SUMPRODUCT(--EXACT(B1:B5,PROPER(B1:B5)))", N(2)},
      {"=SUMPRODUCT(1/COUNTIF(E1:E6,E1:E6))", N(5)},  // distinct values of 3 1 4 1 5 9
      {"=SUMPRODUCT((MOD(ROW(A1:A5),2)=1)*A1:A5)", N(90)},
      {"=SUMPRODUCT(MATCH({\"b\",\"d\"},K1:K4,0))", N(6)},
      {"=SUM(ROUND({1.26,2.5},0))", N(4)},
      {"=SUM(SUMIF(B1:B5,{\"apple\",\"date\"},A1:A5))", N(50)},
      {"=SUM(CHOOSE({1,2},1,10))", N(11)},
      {"=SUM(IF({TRUE,FALSE,TRUE},{1,2,3},{10,20,30}))", N(24)},
      {"=SUM(IFERROR(1/{1,0,2},5))", N(6.5)},
      {"=SUM(--NOT({TRUE,FALSE,FALSE}))", N(2)},
      {"=INDEX(CONCATENATE({\"a\",\"b\"},\"c\"),2)", T("bc")},
      // A single column and a single row repeat across each other; sizes that do not fit give
      // #N/A where one array has no element.
      {"=SUMPRODUCT(ROUND({1.234;2.345},{0,1,2}))", N(10.08)},
      {"=SUMPRODUCT(ROUND({1,2,3},{0,0}))", E(K::kNA)},
      {"=SUMPRODUCT(A1:A60000*C10:CX10)", E(K::kNum)},  // more than 4,194,304 elements
      // The last match: 1/(condition) is 1 or #DIV/0!, and LOOKUP passes over the errors.
      {"=LOOKUP(2,1/(A1:A5<35),B1:B5)", T("cherry")},
      {"=INDEX(A1:A5*2,3)", N(60)},
      // Outside arrays: a range meets the formula's row; functions that take ranges keep them.
      {"=ROUND(A1:A5/3,0)", N(7)},
      {"=LEN(B1:B5)", N(6)},
      {"=LEN(B3:B5)", E(K::kValue)},
      {"=SUM(A1:A5*2)", N(40)},
      {"=COUNTIF(A1:A5,\">15\")", N(4)},
      {"=SUM(CHOOSE(1,A1:A5,J1:J4))", N(150)},
  });
}

// Answer sheets scored as the exam analyzer scores them: MID over a column of answers compared
// with a choice, times a key test, summed by SUMPRODUCT. The answers hold an empty cell, a
// character beyond ASCII, a text long enough to be shared among copies and an error.
TEST_F(Formulas, ElementByElementTextsAndChoices) {
  const Value keys[] = {N(1), N(2), N(1), Value(), N(1), N(2)};
  const Value answers[] = {T("1234"),
                           T("2143"),
                           T("31"),
                           Value(),
                           T("\xC3\xA9"
                             "2x4"),
                           T("4" + std::string(70, '3'))};
  for (int r = 0; r < 6; ++r) {
    book.SetValue(s1, {r, 12}, keys[r]);
    book.SetValue(s1, {r, 13}, answers[r]);
  }
  book.SetValue(s1, {0, 14}, T("ab"));
  book.SetValue(s1, {1, 14}, E(K::kNA));
  book.SetValue(s1, {2, 14}, T("cd"));
  RunTable({
      {"=SUMPRODUCT((M1:M6=1)*(MID(N1:N6,1,1)=\"1\"))", N(1)},
      {"=SUMPRODUCT((M1:M6=1)*(MID(N1:N6,2,1)=\"2\"))", N(2)},
      {"=SUMPRODUCT((M1:M6=2)*(MID(N1:N6,2,1)=\"3\"))", N(1)},
      {"=SUMPRODUCT((M1:M6=0)*(MID(N1:N6,1,1)=\"\"))", N(1)},  // empty key, empty answer
      {"=SUMPRODUCT(--(MID(N1:N6,3,1)=\"X\"))", N(1)},         // by characters, any case
      {"=SUMPRODUCT(--(MID(N1:N6,1,1)=\"\xC3\xA9\"))", N(1)},
      {"=SUMPRODUCT(--(MID(MID(N1:N6,2,3),2,1)=\"3\"))", N(2)},
      {"=SUMPRODUCT(--(MID(M1:M6,1,1)=\"1\"))", N(3)},  // numbers as their text
      {"=SUMPRODUCT(--(LEN(N1:N6)=71))", N(1)},
      {"=SUMPRODUCT(IF(M1:M6=1,LEN(N1:N6),0))", N(10)},
      {"=SUMPRODUCT(--(MID(N1,{1,2,3,4},1)={\"1\",\"2\",\"3\",\"4\"}))", N(4)},
      {"=SUMPRODUCT(--(MID({\"ab\";\"cd\"},{1,2},1)={\"a\",\"d\"}))", N(2)},
      {"=SUMPRODUCT(--ISTEXT(MID(N1:N6,5,1)))", N(6)},
      {"=SUMPRODUCT(--ISBLANK(N1:N6))", N(1)},
      {"=SUMPRODUCT(--ISERROR(O1:O3))", N(1)},
      // Errors: of the text, of the position, a position before the first character.
      {"=SUMPRODUCT(--(MID(O1:O3,1,1)=\"a\"))", E(K::kNA)},
      {"=SUMPRODUCT(IFERROR(--(MID(O1:O3,1,1)=\"a\"),5))", N(6)},
      {"=SUMPRODUCT(--(MID(N1:N6,1/0,1)=\"1\"))", E(K::kDiv0)},
      {"=SUMPRODUCT(--(MID(N1:N6,0,1)=\"1\"))", E(K::kValue)},
      {"=SUMPRODUCT(--(MID(N1:N6,{1,0},1)=\"1\"))", E(K::kValue)},
      // Arguments left out count as empty: no characters, or no first position.
      {"=SUMPRODUCT(LEN(MID(N1:N6,1,)))", N(0)},
      {"=SUMPRODUCT(--(MID(N1:N6,,1)=\"1\"))", E(K::kValue)},
      {"=SUMPRODUCT(--(MID(,1,1)={\"\",\"\"}))", N(2)},
      // Sizes that do not fit: #N/A where one array has no element; arguments of SUMPRODUCT
      // of different sizes: #VALUE!.
      {"=SUMPRODUCT((M1:M6=1)*(MID(N1:N5,1,1)=\"1\"))", E(K::kNA)},
      {"=SUMPRODUCT(--(M1:M6=1),--(MID(N1:N5,1,1)=\"1\"))", E(K::kValue)},
      {"=SUMPRODUCT(--(M1:M6=1),--(MID(N1:N6,2,1)=\"2\"))", N(2)},
      {"=SUMPRODUCT(M1:M6,LEN(N1:N6))", N(4 + 8 + 2 + 4 + 142)},
      {"=SUMPRODUCT(N1:N6)", N(0)},
      {"=SUMPRODUCT(M1:M6,M1:M6)", N(1 + 4 + 1 + 1 + 4)},
      {"=SUMPRODUCT(O1:O3)", E(K::kNA)},
      {"=SUMPRODUCT(5)", N(5)},
      // Operators between arrays of one size, of a size and a row, of sizes that do not fit.
      {"=SUMPRODUCT({1,2;3,4}-{10,20})", N(-50)},
      {"=SUMPRODUCT({10,20}-{1,2;3,4})", N(50)},
      {"=SUMPRODUCT({10;20}&{1,2;3,4}=\"203\")", N(0)},
      {"=SUMPRODUCT(--({10;20}&{1,2;3,4}=\"203\"))", N(1)},
      {"=SUMPRODUCT({1,2;3,4}-{10,20,30})", E(K::kNA)},
      {"=SUMPRODUCT({1,2}*{3;4})", N(21)},
      // One cell, as a row's formula reads its answer.
      {"=MID(N5,1,2)", T("\xC3\xA9"
                         "2")},
      {"=MID(N6,70,5)", T("33")},
      {"=MID(N1:N6,2,1)", T("1")},  // meets row 2
      {"=MID(M1,1,1)", T("1")},
      {"=MID(N1,\"2\",2)", T("23")},
      {"=MID(N1,TRUE,2)", T("12")},
      {"=MID(N4,1,1)", T("")},
      {"=MID(O2,1,1)", E(K::kNA)},
      {"=MID(N1,2,1/0)", E(K::kDiv0)},
      {"=MID(N1,0,1)", E(K::kValue)},
      {"=MID(N1,1,-1)", E(K::kValue)},
      {"=IF(AND(TRIM(MID(INDEX(N1:N6,M2),2,1))<>\"\",MID(N1,2,1)=MID(INDEX(N1:N6,M2),1,1)),1,0)",
       N(1)},
  });
}

TEST_F(Formulas, NamesReferToCellsAndConstants) {
  book.DefineName("rate", "=Sheet1!$A$1");
  book.DefineName("nums", "=Sheet1!$A$1:$A$5");
  book.DefineName("half", "=0.5");
  book.DefineName("local", "=Sheet2!$A$1", s1);
  RunTable({
      {"=rate*2", N(20)},
      {"=SUM(nums)", N(150)},
      {"=RATE*half", N(5)},
      {"=local", N(5)},
      {"=Sheet1!local", N(5)},
      {"=INDIRECT(\"nums\")", N(20)},
  });
  EXPECT_EQ(book.NameRefersTo("NUMS"), "=Sheet1!$A$1:$A$5");
  auto ref = book.ResolveName("nums", s2);
  ASSERT_TRUE(ref.has_value());
  EXPECT_EQ(ref->areas[0].CellCount(), 5);
  EXPECT_FALSE(book.ResolveName("half", s1).has_value());
  for (const char* bad : {"A1", "1abc", "my name", "R1C1", "TRUE", ""})
    EXPECT_THROW(book.DefineName(bad, "=1"), office::Error) << bad;
  EXPECT_THROW(book.DefineName("ok", "=1+"), office::Error);
  // A formula waiting for a name picks it up when the name is defined.
  book.SetFormula(s1, {9, 0}, "=later*2");
  EXPECT_EQ(book.GetValue(s1, {9, 0}), E(K::kName));
  book.DefineName("later", "=21");
  EXPECT_EQ(book.GetValue(s1, {9, 0}), N(42));
}

TEST_F(Formulas, UnparsableFormulasAreRefusedWith1004) {
  for (const char* bad : {"=",           "=1+",   "=SUM(1,2",      "=)",        "=1 2",
                          "=\"abc",      "=A1:",  "=#FOO!",        "=SUM(1;2)", "=Sheet9!A1",
                          "=ROUND(1)",   "=IF()", "='My Sheet'A1", "={1,2;3}",  "=1+*2",
                          "=A1B2C3(",    "=$A$",  "=\"a\":A1",     "=TRUE:A1",  "=RC+1",
                          "=Sheet2!R1C1"}) {
    try {
      book.SetFormula(s1, {0, 20}, bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const office::Error& e) {
      EXPECT_EQ(e.Number(), office::err::kExcelFailure) << bad;
    }
    EXPECT_FALSE(book.HasFormula(s1, {0, 20})) << bad;
  }
  // Deep nesting is refused, never a stack overflow.
  std::string deep = "=" + std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_THROW(book.SetFormula(s1, {0, 20}, deep), office::Error);
  std::string negations = "=" + std::string(5000, '-') + "1";
  EXPECT_THROW(book.SetFormula(s1, {0, 20}, negations), office::Error);
}

TEST_F(Formulas, WrittenBackInA1AndR1C1) {
  struct Row {
    std::string a1;
    std::string r1c1;
  };
  // Formulas longer than any buffer of the writer: many references, and one long text.
  std::string many_a1 = "=SUM(A1";
  std::string many_r1c1 = "=SUM(R[-2]C[-2]";
  for (int i = 1; i <= 60; ++i) {
    many_a1 += ",$A$" + std::to_string(i) + ":B" + std::to_string(i + 3);
    many_r1c1 += ",R" + std::to_string(i) + "C1:R[" + std::to_string(i) + "]C[-1]";
  }
  many_a1 += ")";
  many_r1c1 += ")";
  const std::string long_text =
      "=LEN(\"" + std::string(300, 'x') + "\"\"" + std::string(300, 'y') + "\")";
  // Entered in C3.
  const Row rows[] = {
      {many_a1, many_r1c1},
      {long_text, long_text},
      {"=SUM($A$1:B2,Sheet2!C3)*-2%", "=SUM(R1C1:R[-1]C[-1],Sheet2!R[0]C[0])*-2%"},
      {"='My Sheet'!A1+1", "='My Sheet'!R[-2]C[-2]+1"},
      {"=IF(A1>=2,\"x\"\"y\",FALSE)", "=IF(R[-2]C[-2]>=2,\"x\"\"y\",FALSE)"},
      {"=SUM(A:A)", "=SUM(C[-2])"},
      {"=SUM($1:$3)", "=SUM(R1:R3)"},
      {"=SUM({1,2;3,4})", "=SUM({1,2;3,4})"},
      {"=A2+$A$1", "=R[-1]C[-2]+R1C1"},
      {"=ROUND(A1,)", "=ROUND(R[-2]C[-2],)"},
      {"=SUM(A1:A2 B1:B2)", "=SUM(R[-2]C[-2]:R[-1]C[-2] R[-2]C[-1]:R[-1]C[-1])"},
  };
  for (const Row& r : rows) {
    book.SetFormula(s1, {2, 2}, r.a1);
    EXPECT_EQ(book.GetFormula(s1, {2, 2}), r.a1);
    std::string expected_r1c1 = r.r1c1;
    // R[0]C[0] is written RC.
    for (std::size_t p; (p = expected_r1c1.find("R[0]C[0]")) != std::string::npos;)
      expected_r1c1.replace(p, 8, "RC");
    EXPECT_EQ(book.GetFormula(s1, {2, 2}, Notation::kR1C1), expected_r1c1);
    // And the R1C1 text reads back to the same formula.
    book.SetFormula(s1, {2, 2}, expected_r1c1, Notation::kR1C1);
    EXPECT_EQ(book.GetFormula(s1, {2, 2}), r.a1);
  }
  // A name spelled like column letters next to ":" keeps its meaning when written in A1.
  book.DefineName("abc", "=Sheet1!$A$1:$A$2");
  book.SetFormula(s1, {2, 2}, "=SUM(C1:abc)", Notation::kR1C1);
  EXPECT_EQ(book.GetFormula(s1, {2, 2}), "=SUM($A:$A:(abc))");
  EXPECT_EQ(book.GetValue(s1, {2, 2}), N(150));
  // R1C1 offsets are whole numbers; a function's parenthesis follows its name at once.
  EXPECT_THROW(book.SetFormula(s1, {2, 2}, "=R[1x]C", Notation::kR1C1), office::Error);
  book.SetFormula(s1, {2, 2}, "=SUM (A1:B2)");
  EXPECT_EQ(book.GetValue(s1, {2, 2}), E(K::kName));
  book.RenameSheet(s2, "Renamed Sheet");
  book.SetFormula(s1, {2, 2}, "=Sheet1!A1+'Renamed Sheet'!A1");
  EXPECT_EQ(book.GetFormula(s1, {2, 2}), "=Sheet1!A1+'Renamed Sheet'!A1");
  EXPECT_EQ(book.GetValue(s1, {2, 2}), N(15));
}

// A formula's tree keeps its references anchored at its cell, so the same formula filled to
// other cells has the same tree; the shape key that lets a workbook being read reuse a tree is the
// same for such texts, and texts of one key always parse to one tree, whatever the cells.
TEST_F(Formulas, TextsOfOneShapeKeyParseToOneTreeWherever) {
  const char* texts[] = {
      "A1*2+1",
      "$A$1+B2",
      "SUM(A1:C1)",
      "Sheet2!B3+'My Sheet'!$C4",
      "A1:A$5",
      "A1:A5:A$3",
      "SUM(1:3)",
      "SUM(A:A)",
      "LOG10(A1)+A1",
      "\"A1\"&B1",
      "A1 B1:C2",
      "IF(TRUE,A2,FALSE)",
      "Sheet2!A1:B2",
      "$A1:$A3*A$1",
      "{1,2;3,4}+A1",
      "#REF!A1+C3",
      "INDEX(A1:B3,2,2)+A1:B1 A1:A2",
      "a1+b$2",
      "A2:B1",
  };
  const CellAddress hosts[] = {{0, 0}, {3, 2}, {9, 1}, {4, 6}, {20, 3}};
  auto context = [&](CellAddress host) { return book.ParsingContext(Notation::kA1, host); };
  for (const char* text : texts) {
    for (CellAddress from : hosts) {
      const auto tree = ParseFormula(text, context(from));
      ASSERT_TRUE(tree) << text;
      for (CellAddress to : hosts) {
        if (!FitsAt(*tree, to)) continue;
        // The same formula filled from `from` to `to`, as its text there reads.
        const std::string moved = book.FormulaText(*tree, Notation::kA1, to);
        const auto moved_tree = ParseFormula(moved, context(to));
        ASSERT_TRUE(moved_tree) << moved;
        const auto key = FormulaShapeKey(book.FormulaText(*tree, Notation::kA1, from), from);
        const auto moved_key = FormulaShapeKey(moved, to);
        SCOPED_TRACE(std::string(text) + " at " + A1Text(from) + ", " + moved + " at " +
                     A1Text(to));
        if (key && key == moved_key) {
          EXPECT_EQ(*moved_tree, *tree);
        }
      }
    }
  }
  // Texts filled in their own spelling: where the tree depends on the cell (corners of
  // different "$" that swap, a chain of ranges), they must not meet under one key.
  struct Filled {
    const char* text;
    CellAddress host;
    const char* filled;
    CellAddress filled_host;
  };
  const Filled filled[] = {
      {"A1:A$5", {0, 1}, "A10:A$5", {9, 1}},
      {"A$5:A1", {0, 1}, "A$5:A10", {9, 1}},
      {"$A1:B$1", {0, 2}, "$A6:C$1", {5, 3}},
      {"A1:A5:A$3", {0, 1}, "A11:A15:A$3", {10, 1}},
      {"SUM(1:3)", {0, 1}, "SUM(9:11)", {8, 1}},
      {"SUM(A:B)+A1", {0, 1}, "SUM(C:D)+C1", {0, 3}},
      {"LOG10(A1)+Sheet2!A1", {0, 1}, "LOG10(A3)+Sheet2!A3", {2, 1}},
      {"a1+$B2", {0, 2}, "a4+$B5", {3, 2}},
  };
  for (const Filled& f : filled) {
    const auto tree = ParseFormula(f.text, context(f.host));
    const auto filled_tree = ParseFormula(f.filled, context(f.filled_host));
    ASSERT_TRUE(tree && filled_tree) << f.text;
    const auto key = FormulaShapeKey(f.text, f.host);
    if (key && key == FormulaShapeKey(f.filled, f.filled_host)) {
      EXPECT_EQ(*filled_tree, *tree) << f.text;
    }
  }
  // Plain filled formulas meet under one key; text that is no formula has none.
  EXPECT_EQ(FormulaShapeKey("A1*2+SUM($B$1:B1)", {0, 3}),
            FormulaShapeKey("A8*2+SUM($B$1:B8)", {7, 3}));
  EXPECT_EQ(FormulaShapeKey("Sheet2!C5", {0, 0}), FormulaShapeKey("Sheet2!D6", {1, 1}));
  EXPECT_NE(FormulaShapeKey("A1*2", {0, 3}), FormulaShapeKey("A1*2", {7, 3}));
  EXPECT_FALSE(FormulaShapeKey("\"open", {0, 0}));
}

// Texts made of random pieces, each filled to several cells (its references moved along, in any
// case): calls fill(host, text) for each cell of each draw. The pieces are what tells a
// reference from a name, a call, a sheet name or text.
template <typename Fill>
void FillRandomTexts(int draws, std::span<const CellAddress> hosts, Fill&& fill) {
  // "@" stands for a cell reference, a column and row offset from the formula's cell with its
  // "$" drawn at random; the rest is taken as it is.
  const char* pieces[] = {
      "@",
      "@",
      "@:@",
      "@:@",
      "(@)",
      "@()",
      "@(1)",
      "@ (@)",
      "SUM(@)",
      "LOG10(@)",
      "LOG10 (@)",
      "Sheet2!@",
      "'My Sheet'!@",
      "Sheet2!@:@",
      "@!@",
      "\"@\"",
      "+",
      "-",
      "*",
      "&",
      "%",
      "^",
      "<>",
      ">=",
      "=",
      ":",
      ",",
      "(",
      ")",
      " ",
      "\n",
      "IF(",
      "TRUE",
      "false",
      "rate",
      "@B",
      "1",
      "2.5",
      ".5",
      "1E3",
      "7",
      "Nope!",
      "\"x\"\"y\"",
      "\"open",
      "#REF!",
      "#REF!@",
      "#N/A",
      "{1,2;3,4}",
      "[",
      "!",
      "'",
      "$",
      "B$",
      "\x01",
      "_x.y?",
      "@:@:@",
  };
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  struct Cell {
    int drow, dcol;
    bool row_abs, col_abs;
  };
  for (int draw = 0; draw < draws; ++draw) {
    std::string shape;
    for (int n = 1 + pick(5); n > 0; --n) shape += pieces[pick(std::size(pieces))];
    std::vector<Cell> cells;
    for (char c : shape)
      if (c == '@') cells.push_back({pick(5) - 1, pick(4) - 1, pick(3) == 0, pick(3) == 0});
    const bool lower = pick(4) == 0;
    for (CellAddress host : hosts) {
      std::string text;
      bool fits = true;
      std::size_t next = 0;
      for (char c : shape) {
        if (c != '@') {
          text += c;
          continue;
        }
        const Cell& p = cells[next++];
        const CellAddress cell{p.row_abs ? p.drow + 2 : host.row + p.drow,
                               p.col_abs ? p.dcol + 2 : host.col + p.dcol};
        fits = fits && cell.row >= 0 && cell.col >= 0;
        if (!fits) break;
        std::string a1 = A1Text(cell, p.row_abs, p.col_abs);
        text += lower ? platform::AsciiLower(a1) : a1;
      }
      if (fits) fill(host, text);
    }
  }
}

// Wherever two filled texts meet under one shape key, they parse to one tree, or neither parses.
TEST_F(Formulas, RandomTextsOfOneShapeKeyParseAlike) {
  const CellAddress hosts[] = {{0, 0}, {5, 3}, {12, 1}, {3, 9}};
  std::map<std::string, std::vector<std::pair<std::string, CellAddress>>> by_key;
  FillRandomTexts(6000, hosts, [&](CellAddress host, const std::string& text) {
    if (auto key = FormulaShapeKey(text, host)) by_key[*key].emplace_back(text, host);
  });
  int shared = 0;
  for (const auto& [key, texts] : by_key) {
    const auto& [first_text, first_host] = texts.front();
    const auto first = ParseFormula(first_text, book.ParsingContext(Notation::kA1, first_host));
    for (std::size_t i = 1; i < texts.size(); ++i) {
      const auto& [text, host] = texts[i];
      const auto tree = ParseFormula(text, book.ParsingContext(Notation::kA1, host));
      ASSERT_EQ(tree.has_value(), first.has_value()) << first_text << " / " << text;
      if (tree) {
        EXPECT_EQ(*tree, *first) << first_text << " / " << text;
      }
      shared += tree ? 1 : 0;
    }
  }
  // The draw fills enough formulas that parse for the check to mean something.
  EXPECT_GT(shared, 1000);
}

// A text is told to be the one above it filled down exactly when the two share a shape key.
TEST_F(Formulas, AFormulaFilledDownIsToldFromTheTextAboveIt) {
  const CellAddress hosts[] = {{2, 3}, {3, 3}, {9, 3}, {120, 3}, {1, 3}};
  struct Keyed {
    CellAddress host;
    std::string text, key;
    std::vector<RowSpelling> rows;
  };
  std::vector<Keyed> column;
  int filled = 0;
  auto check_column = [&] {
    for (std::size_t i = 1; i < column.size(); ++i) {
      const Keyed& above = column[i - 1];
      const Keyed& here = column[i];
      std::vector<RowSpelling> rows;
      const bool down =
          IsFilledDown(above.text, above.rows, here.host.row - above.host.row, here.text, rows);
      ASSERT_EQ(down, here.key == above.key) << above.text << " / " << here.text;
      if (!down) continue;
      ++filled;
      EXPECT_EQ(rows.size(), here.rows.size()) << here.text;
      for (std::size_t r = 0; r < std::min(rows.size(), here.rows.size()); ++r) {
        EXPECT_EQ(rows[r].at, here.rows[r].at) << here.text;
        EXPECT_EQ(rows[r].size, here.rows[r].size) << here.text;
        EXPECT_EQ(rows[r].row, here.rows[r].row) << here.text;
      }
    }
    column.clear();
  };
  FillRandomTexts(6000, hosts, [&](CellAddress host, const std::string& text) {
    if (host == hosts[0]) check_column();
    Keyed k{host, text, "", {}};
    if (FormulaShapeKey(text, host, k.key, &k.rows)) column.push_back(std::move(k));
  });
  check_column();
  EXPECT_GT(filled, 1000);
  // Rows written with more digits, absolute rows and rows leaving the sheet.
  struct Case {
    const char* above;
    int above_row;
    const char* text;
    int row;
    bool filled;
  };
  const Case cases[] = {
      {"A9+1", 8, "A10+1", 9, true},
      {"A$9+A9", 8, "A$9+A10", 9, true},
      {"A$9+A9", 8, "A$10+A10", 9, false},
      {"SUM(B9:C9)*$D$1", 8, "SUM(B1000:C1000)*$D$1", 999, true},
      {"A1048576", 1048575, "A1048577", 1048576, false},
      {"A2+1", 1, "A1+1", 0, true},
      {"A1+1", 0, "A2+10", 1, false},
      {"A1", 0, "A2 ", 1, false},
  };
  for (const Case& c : cases) {
    std::string key;
    std::vector<RowSpelling> rows, moved;
    ASSERT_TRUE(FormulaShapeKey(c.above, {c.above_row, 5}, key, &rows)) << c.above;
    EXPECT_EQ(IsFilledDown(c.above, rows, c.row - c.above_row, c.text, moved), c.filled)
        << c.above << " / " << c.text;
  }
}

TEST_F(Formulas, TextTypedIntoCellsIsConvertedUnlessTheCellIsText) {
  struct Row {
    const char* typed;
    Value value;
    const char* format;
  };
  const Row rows[] = {
      {"1,234", N(1234), "#,##0"},        {"50%", N(0.5), "0%"},
      {"1/2/2020", N(43832), "m/d/yyyy"}, {"TRUE", B(true), "General"},
      {"false", B(false), "General"},     {"#N/A", E(K::kNA), "General"},
      {"abc", T("abc"), "General"},       {"'123", T("123"), "General"},
      {" 42 ", N(42), "General"},         {"=1+1", N(2), "General"},
  };
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    book.Enter(s2, {i, 3}, rows[i].typed);
    EXPECT_EQ(book.GetValue(s2, {i, 3}), rows[i].value) << rows[i].typed;
    EXPECT_EQ(book.GetNumberFormat(s2, {i, 3}), rows[i].format) << rows[i].typed;
  }
  book.SetNumberFormat(s2, {20, 3}, "@");
  book.Enter(s2, {20, 3}, "00123");
  EXPECT_EQ(book.GetValue(s2, {20, 3}), T("00123"));
  book.Enter(s2, {20, 3}, "=1+1");
  EXPECT_EQ(book.GetValue(s2, {20, 3}), T("=1+1"));
  // A cell that already has a format keeps it.
  book.SetNumberFormat(s2, {21, 3}, "0.000");
  book.Enter(s2, {21, 3}, "25%");
  EXPECT_EQ(book.GetText(s2, {21, 3}), "0.250");
  EXPECT_THROW(book.SetNumberFormat(s2, {21, 3}, "0\""), office::Error);
}

TEST_F(Formulas, CellTextIsTheValueThroughItsFormat) {
  book.SetFormula(s1, {30, 0}, "=2.675");
  book.SetNumberFormat(s1, {30, 0}, "0.00");
  EXPECT_EQ(book.GetText(s1, {30, 0}), "2.68");
  book.SetFormula(s1, {31, 0}, "=1/0");
  EXPECT_EQ(book.GetText(s1, {31, 0}), "#DIV/0!");
  book.SetFormula(s1, {32, 0}, "=10^12+0.5");
  EXPECT_EQ(book.GetText(s1, {32, 0}), "1E+12");
  EXPECT_EQ(book.GetText(s1, {99, 99}), "");
}

}  // namespace
}  // namespace office::excel::testing
