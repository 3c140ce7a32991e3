// CLEAN and the information functions N, ERROR.TYPE and IFNA: each table row is a formula and the
// value the worksheet gives for it. C1 holds TRUE, C2 the text "7", C3 nothing, B1 "apple".
#include "excel_test_support.h"

namespace office::excel::testing {
namespace {

using InformationFunctions = BookFixture;
using K = ErrorCode;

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

}  // namespace
}  // namespace office::excel::testing
