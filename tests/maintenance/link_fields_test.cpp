// The LINK fields as the link jobs read them: the path a code names as it stands there, and two
// paths compared as the link source resolves them.
#include "maintenance/link_fields.h"

#include <gtest/gtest.h>

namespace maintenance {
namespace {

TEST(LinkFields, ThePathOfACodeIsItsQuotedFileArgumentAsItStands) {
  struct Case {
    const char* code;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {R"( LINK Excel.Sheet.8 "C:\\Bank\\FIN.xls" "FIN!R1C1" \a \t )", R"(C:\\Bank\\FIN.xls)"},
      {R"( LINK Excel.Sheet.8 "/home/t/tb\\FIN\\FIN.xls" "FIN!R1C1" \a \t \* MERGEFORMAT )",
       R"(/home/t/tb\\FIN\\FIN.xls)"},
      {R"( link "Excel.Sheet.8" "/tb/a \"b\".xls" "S!R1C1" )", R"(/tb/a \"b\".xls)"},
      {R"( LINK Excel.Sheet.8 /tb/FIN.xls "FIN!R1C1" )", std::nullopt},  // file not quoted
      {R"( LINK Excel.Sheet.8 )", std::nullopt},
      {R"( HYPERLINK "/tb/FIN.xls" )", std::nullopt},
      {R"( INCLUDETEXT "/tb/FIN.doc" )", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkPathInCode(c.code), c.path) << c.code;
}

TEST(LinkFields, PathsAreComparedAsLocalPathsWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {R"(/home/t/tb\\FIN\\FIN.xls)", "/home/t/tb/FIN/FIN.xls", true},
      {R"(/home/t/tb\FIN\FIN.xls)", "/home/t/tb/FIN/FIN.xls", true},
      {"/HOME/T/TB/fin/fin.XLS", "/home/t/tb/FIN/FIN.xls", true},
      {"/home/t/tb/./FIN//FIN.xls", "/home/t/tb/FIN/FIN.xls", true},
      {"/home/t/tb/FIN/FIN.xls", "/home/t/old/FIN/FIN.xls", false},
      {"/home/t/tb/FIN/FIN.xlsx", "/home/t/tb/FIN/FIN.xls", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameLinkPath(c.a, c.b), c.same) << c.a << " ~ " << c.b;
  EXPECT_EQ(FieldCodeForm(R"(C:\Bank\a "b".xls)"), R"(C:\\Bank\\a \"b\".xls)");
}

}  // namespace
}  // namespace maintenance
