// CLEAN and the information functions N, ERROR.TYPE, IFNA, CELL and ISREF: each table row is a
// formula and the value the worksheet gives for it. C1 holds TRUE, C2 the text "7", C3 nothing,
// B1 "apple".
#include <filesystem>

#include "excel_test_support.h"
#include "office/excel/object_model/application.h"
#include "support/temp_dir.h"

namespace office::excel::testing {
namespace {

using InformationFunctions = BookFixture;
using K = ErrorCode;

// CLEAN drops control characters: tabs, line feeds, CHAR(1) and CHAR(31) go, while CHAR(127) and
// the two bytes after it stay. N gives 0 for any text, even "7", 1 for TRUE and a date's serial
// number. The formula sits in row 2, so N(A1:A5) takes A2, which holds 20.
TEST_F(InformationFunctions, CleanAndN) {
  RunTable({
      {"=CLEAN(CHAR(9)&\"Monthly report\"&CHAR(10))", T("Monthly report")},
      {"=CLEAN(CHAR(1)&\"a\"&CHAR(127)&CHAR(31)&\"\xC3\xA9\")", T("a\x7F\xC3\xA9")},
      {"=CLEAN(12.5)", T("12.5")},
      {"=CLEAN(TRUE)", T("TRUE")},
      {"=CLEAN(C3)", T("")},
      {"=CLEAN(1/0)", E(K::kDiv0)},
      {"=N(7)", N(7)},
      {"=N(\"7\")", N(0)},
      {"=N(C2)", N(0)},
      {"=N(C1)", N(1)},
      {"=N(FALSE)", N(0)},
      {"=N(C3)", N(0)},
      {"=N(B1)", N(0)},
      {"=N(DATE(2024,1,1))", N(45292)},
      {"=N(A1:A5)", N(20)},  // meets the formula's row
      {"=N(1/0)", E(K::kDiv0)},
  });
}

// ERROR.TYPE numbers the errors from 1 for #NULL! to 7 for #N/A. A number, an empty cell or text
// that only looks like an error gives #N/A. IFNA replaces only #N/A, works element by element on
// arrays ({1,10,3} sums to 14) and gives 0 when its fallback is left empty.
TEST_F(InformationFunctions, ErrorTypeAndIfna) {
  RunTable({
      {"=ERROR.TYPE(#NULL!)", N(1)},
      {"=ERROR.TYPE(1/0)", N(2)},
      {"=ERROR.TYPE(#VALUE!)", N(3)},
      {"=ERROR.TYPE(#REF!)", N(4)},
      {"=ERROR.TYPE(#NAME?)", N(5)},
      {"=ERROR.TYPE(#NUM!)", N(6)},
      {"=ERROR.TYPE(NA())", N(7)},
      {"=ERROR.TYPE(5)", E(K::kNA)},
      {"=ERROR.TYPE(C3)", E(K::kNA)},
      {"=ERROR.TYPE(\"#N/A\")", E(K::kNA)},
      {"=IFNA(NA(),\"x\")", T("x")},
      {"=IFNA(VLOOKUP(31,J1:K4,2,FALSE),\"none\")", T("none")},
      {"=IFNA(VLOOKUP(30,J1:K4,2,FALSE),\"none\")", T("c")},
      {"=IFNA(1/0,\"x\")", E(K::kDiv0)},
      {"=IFNA(5,1/0)", N(5)},  // the fallback is not evaluated
      {"=IFNA(NA(),)", N(0)},
      {"=SUM(IFNA({1,#N/A,3},10))", N(14)},
      {"=_xlfn.IFNA(NA(),2)", N(2)},  // as files store it
  });
}

TEST_F(InformationFunctions, CellDescribesTheFirstCellOfItsReference) {
  // Row and column are counted from zero, so {3, 2} is C4. Joining B1 with "" makes C4 a formula
  // whose result is text, which CELL("type") reports as "l" just as for a typed-in label.
  book.SetFormula(s1, {3, 2}, "=B1&\"\"");
  // Without a reference, CELL describes its own cell, Z2. A range stands for its first cell. Info
  // names are not case sensitive. An unknown name or a non-reference gives #VALUE!, and an error
  // in either argument passes through.
  RunTable({
      {"=CELL(\"address\",B3)", T("$B$3")},
      {"=CELL(\"ADDRESS\",B3:C4)", T("$B$3")},
      {"=CELL(\"address\",'My Sheet'!C4)", T("My Sheet!$C$4")},
      {"=CELL(\"address\")", T("$Z$2")},  // the formula's own cell
      {"=CELL(\"col\",C7)", N(3)},
      {"=CELL(\"row\",C7:D9)", N(7)},
      {"=CELL(\"row\")", N(2)},
      {"=CELL(\"contents\",A2)", N(20)},
      {"=CELL(\"contents\",B1)", T("apple")},
      {"=CELL(\"contents\",C3)", N(0)},
      {"=CELL(\"type\",C3)", T("b")},
      {"=CELL(\"type\",B1)", T("l")},
      {"=CELL(\"type\",C4)", T("l")},  // a formula giving text
      {"=CELL(\"type\",A1)", T("v")},
      {"=CELL(\"type\",C1)", T("v")},
      {"=CELL(\"filename\",A1)", T("")},  // never saved
      {"=CELL(\"width\",A1)", E(K::kValue)},
      {"=CELL(\"nonsense\",A1)", E(K::kValue)},
      {"=CELL(\"row\",5)", E(K::kValue)},
      {"=CELL(\"row\",1/0)", E(K::kDiv0)},
      {"=CELL(1/0,A1)", E(K::kDiv0)},
  });
}

// CELL("format") gives the documented code of each format, with "-" for negative numbers in a
// colour and "()" for positive ones in parentheses; "color" and "parentheses" say the same.
TEST_F(InformationFunctions, CellGivesTheCodeOfANumberFormat) {
  // Fraction and text formats fall back to "G". Date formats that also show a time share the code
  // of their date part, so "m/d/yy h:mm" gives "D4".
  const std::pair<const char*, const char*> formats[] = {
      {"General", "G"},
      {"0", "F0"},
      {"0.00", "F2"},
      {"#,##0", ",0"},
      {"#,##0.00", ",2"},
      {"$#,##0_);($#,##0)", "C0"},
      {"$#,##0_);[Red]($#,##0)", "C0-"},
      {"$#,##0.00_);($#,##0.00)", "C2"},
      {"0%", "P0"},
      {"0.00%", "P2"},
      {"0.00E+00", "S2"},
      {"# ?/?", "G"},
      {"m/d/yy", "D4"},
      {"m/d/yy h:mm", "D4"},
      {"d-mmm-yy", "D1"},
      {"d-mmm", "D2"},
      {"mmm-yy", "D3"},
      {"mm/dd", "D5"},
      {"h:mm:ss AM/PM", "D6"},
      {"h:mm AM/PM", "D7"},
      {"h:mm:ss", "D8"},
      {"h:mm", "D9"},
      {"0;[Red]-0", "F0-"},
      {"(0.0)", "F1()"},
      {"@", "G"},
  };
  // Each format in turn is put on X21 (row 20, column 23 counted from zero), and three CELL
  // queries read it back.
  for (const auto& [code, expected] : formats) {
    book.SetNumberFormat(s1, {20, 23}, code);
    EXPECT_EQ(Eval("=CELL(\"format\",X21)"), T(expected)) << code;
    // The expected flags come from the code itself: "C0-" contains '-', so "color" gives 1, and
    // "F1()" contains '(', so "parentheses" gives 1. "G" gives 0 for both.
    const bool color = std::string(expected).find('-') != std::string::npos;
    const bool parentheses = std::string(expected).find('(') != std::string::npos;
    EXPECT_EQ(Eval("=CELL(\"color\",X21)"), N(color ? 1 : 0)) << code;
    EXPECT_EQ(Eval("=CELL(\"parentheses\",X21)"), N(parentheses ? 1 : 0)) << code;
  }
}

// References returned by INDIRECT and OFFSET and unions count as references. An intersection with
// no cell in common evaluates to #NULL!, so it counts as an error.
TEST_F(InformationFunctions, IsrefTellsReferencesFromValues) {
  RunTable({
      {"=ISREF(A1)", B(true)},
      {"=ISREF(A1:B2)", B(true)},
      {"=ISREF('My Sheet'!A1)", B(true)},
      {"=ISREF(INDIRECT(\"A1\"))", B(true)},
      {"=ISREF(OFFSET(A1,1,1))", B(true)},
      {"=ISREF((A1,B2))", B(true)},
      {"=ISREF(\"A1\")", B(false)},
      {"=ISREF(5)", B(false)},
      {"=ISREF({1,2})", B(false)},
      {"=ISREF(1/0)", B(false)},
      {"=ISREF(NoSuchName)", B(false)},
      {"=ISREF(A1:A2 C1:C2)", B(false)},  // no cell in common: #NULL!
  });
}

// CELL("filename") and a reference to another sheet name the workbook's file once it has one.
TEST(InformationFunctionsInWorkbooks, CellNamesTheWorkbooksFile) {
  corvane::testing::TempDir dir;
  const std::string path = dir.File("grades.xlsx");
  // The folder keeps a trailing slash because "filename" puts it directly before "[grades.xlsx]".
  const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    // The new sheet goes after the first one, so Sheet2 exists for the reference in A2.
    wb.Worksheets().Add(std::nullopt, wb.Worksheets().Item(1));
    Worksheet s = wb.Worksheets().Item(1);
    s.Range("A1").Formula("=CELL(\"filename\",A1)");
    s.Range("A2").Formula("=CELL(\"address\",Sheet2!B2)");
    EXPECT_EQ(s.Range("A1").Value(), T(""));
    // Before the book is saved, the bracketed part holds the workbook's default name.
    EXPECT_EQ(s.Range("A2").Value(), T("[" + wb.Name() + "]Sheet2!$B$2"));
    wb.SaveAs(path);
    // Recalculating after SaveAs makes both formulas pick up the new file name.
    xl.Calculate();
    EXPECT_EQ(s.Range("A1").Value(), T(folder + "[grades.xlsx]Sheet1"));
    EXPECT_EQ(s.Range("A2").Value(), T("[grades.xlsx]Sheet2!$B$2"));
  }
  // A fresh Application opens the saved file to check that the stored result names the same path.
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  EXPECT_EQ(wb.Worksheets().Item(1).Range("A1").Value(), T(folder + "[grades.xlsx]Sheet1"));
}

}  // namespace
}  // namespace office::excel::testing
