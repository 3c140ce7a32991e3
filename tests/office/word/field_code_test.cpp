// Field codes: words, switches, escapes, and the paths of LINK and INCLUDETEXT codes.
#include "office/word/model/field_code.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace office::word {
namespace {

TEST(FieldCodeTest, LinkCodeNamesProgramFileAndItem) {
  const auto link =
      ParseLinkCode(" LINK Excel.Sheet.8 \"C:\\\\Bank\\\\FIN.xls\" \"Parameters!R3C2\" \\a \\t ");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->program, "Excel.Sheet.8");
  EXPECT_EQ(link->raw_file, "C:\\Bank\\FIN.xls");
  EXPECT_EQ(link->file, "C:/Bank/FIN.xls");
  EXPECT_EQ(link->item, "Parameters!R3C2");
}

TEST(FieldCodeTest, HalfRewrittenWindowsPathResolves) {
  // As the code writes it: /home/t/tb\\FIN\\FIN.xls
  const auto link =
      ParseLinkCode(" LINK Excel.Sheet.8 \"/home/t/tb\\\\FIN\\\\FIN.xls\" \"FIN!R1C1\" \\a \\t ");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->file, "/home/t/tb/FIN/FIN.xls");
}

TEST(FieldCodeTest, FormatSwitchArgumentIsNoItem) {
  const auto link = ParseLinkCode("LINK Excel.Sheet.8 \"/x/a.xls\" \\* MERGEFORMAT");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->item, "");
}

TEST(FieldCodeTest, IncludeTextNamesFileAndBookmark) {
  const auto inc =
      ParseIncludeTextCode(" INCLUDETEXT \"C:\\\\Bank\\\\AB.doc\" AB12 \\! \\* MERGEFORMAT ");
  ASSERT_TRUE(inc);
  EXPECT_EQ(inc->file, "C:/Bank/AB.doc");
  EXPECT_EQ(inc->bookmark, "AB12");
}

TEST(FieldCodeTest, TypesFromKeywords) {
  EXPECT_EQ(FieldTypeOfCode(" LINK x"), field_type::kLink);
  EXPECT_EQ(FieldTypeOfCode("includetext \"a\""), field_type::kIncludeText);
  EXPECT_EQ(FieldTypeOfCode(" HYPERLINK \"http://x\" "), field_type::kHyperlink);
  EXPECT_EQ(FieldTypeOfCode(" EMBED Equation.3 "), field_type::kEmbed);
  EXPECT_EQ(FieldTypeOfCode(" PAGE "), field_type::kPage);
  EXPECT_EQ(FieldTypeOfCode(" NOSUCHFIELD "), field_type::kEmpty);
  EXPECT_EQ(FieldTypeOfCode(""), field_type::kEmpty);
}

// The story's characters tell the type from the start of the code alone, and tell the same type
// the whole code does.
TEST(FieldCodeTest, TheTypeOfACodeAsTheStoryHoldsItIsThatOfItsText) {
  const std::u32string nested =
      U"\x13 QUOTE \x13 PAGE \x14"
      U"1\x15 \x14"
      U"1\x15";
  const std::u32string codes[] = {
      U" LINK Excel.Sheet.8 \"a.xls\" \"S!R1C1\" \\a " + nested,
      U"\t\r\n\v   link" + nested,
      U"=" + nested,
      U" INCLUDEPICTURE",
      U" INCLUDEPICTUREX",  // one letter longer than any keyword
      U" INCLUDETEXTXXXXXXXX",
      U" LINK" + nested,  // the keyword runs on into the nested field
      U"LINK\"a.xls\"",
      U"LINK\\a",
      U"\u00C9T\u00C9 LINK",
      nested + U" LINK",
      std::u32string(100, U' ') + U"PAGE",
      U"",
      U"   ",
  };
  for (const std::u32string& code : codes) {
    const std::string text = platform::EncodeUtf8(code);
    EXPECT_EQ(FieldTypeOfCode(code), FieldTypeOfCode(text)) << text;
    // What a reader of the story in place reads is enough to tell it.
    const std::size_t reach =
        FieldTypeReach(code.size(), [&](std::size_t i) { return code.at(i); });
    EXPECT_EQ(FieldTypeOfCode(code.substr(0, reach)), FieldTypeOfCode(text)) << text;
  }
  EXPECT_EQ(FieldTypeOfCode(codes[0]), field_type::kLink);
  EXPECT_NE(FieldTypeOfCode(codes[3]), field_type::kEmpty);
  EXPECT_EQ(FieldTypeOfCode(codes[4]), field_type::kEmpty);
}

TEST(FieldCodeTest, QuotingDoublesBackslashes) {
  EXPECT_EQ(QuoteForField("C:\\a \"b\""), "\"C:\\\\a \\\"b\\\"\"");
  const auto tokens = TokenizeFieldCode("X " + QuoteForField("C:\\a \"b\""));
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].text, "C:\\a \"b\"");
}

}  // namespace
}  // namespace office::word
