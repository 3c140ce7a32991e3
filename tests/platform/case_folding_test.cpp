#include "platform/case_folding.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CaseFolding, Latin1LettersBothWays) {
  EXPECT_EQ(ToUpper("stra\xC3\x9F"
                    "e \xC3\xA9"),
            "STRA\xC3\x9F"
            "E \xC3\x89");
  EXPECT_EQ(ToLower("\xC3\x80GE \xC3\x97 \xC5\xB8"), "\xC3\xA0ge \xC3\x97 \xC3\xBF");  // À × Ÿ
  EXPECT_EQ(ToUpper("\xC3\xBF \xC3\xB7 \xC2\xB5"), "\xC5\xB8 \xC3\xB7 \xC2\xB5");      // ÿ ÷ µ
  // Malformed bytes are read as Latin-1, so case works on them and the result is UTF-8.
  EXPECT_EQ(ToUpper("\xE9"), "\xC3\x89");
  EXPECT_EQ(ToLower("A\xC9"), "a\xC3\xA9");
}

TEST(CaseFolding, EuropeanLettersReachFurtherThanLatin1) {
  struct Case {
    char32_t capital, european, latin1;
  };
  const Case cases[] = {
      {U'A', U'a', U'a'},       {0x00C9, 0x00E9, 0x00E9},  // É
      {0x0178, 0x00FF, 0x00FF}, {0x00D7, 0x00D7, 0x00D7},  // Ÿ, ×
      {0x0152, 0x0153, 0x0152}, {0x0130, U'i', 0x0130},    // Œ, İ
      {0x0141, 0x0142, 0x0141}, {0x017D, 0x017E, 0x017D},  // Ł, Ž
      {0x03A9, 0x03C9, 0x03A9}, {0x03C2, 0x03C3, 0x03C2},  // Ω, final ς
      {0x0386, 0x03AC, 0x0386}, {0x038F, 0x03CE, 0x038F},  // Ά, Ώ
      {0x0416, 0x0436, 0x0416}, {0x0401, 0x0451, 0x0401},  // Ж, Ё
      {0x0153, 0x0153, 0x0153}, {0x4E00, 0x4E00, 0x4E00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToLowerChar(c.capital, CaseLetters::kEuropean), c.european) << int(c.capital);
    EXPECT_EQ(ToLowerChar(c.capital, CaseLetters::kLatin1), c.latin1) << int(c.capital);
  }
}

TEST(CaseFolding, NoCaseComparisons) {
  EXPECT_TRUE(EqualsNoCase("Sheet1", "SHEET1"));
  EXPECT_TRUE(EqualsNoCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"));
  EXPECT_TRUE(EqualsNoCase("\xE9", "\xC3\x89"));       // a Latin-1 byte and its UTF-8 capital
  EXPECT_FALSE(EqualsNoCase("\xC5\x92", "\xC5\x93"));  // Œ and œ: beyond Latin-1
  EXPECT_EQ(CompareNoCase("apple", "BANANA"), -1);
  EXPECT_EQ(CompareNoCase("Zebra", "apple"), 1);
  EXPECT_EQ(CompareNoCase("\xC3\x89", "\xC3\xA9"), 0);
  EXPECT_EQ(CompareNoCase("z", "\xC3\xA9"), -1);  // by character, é after z
}

// Texts that differ in their ASCII part, share it, or are prefixes of one another, with letters
// of two bytes, Latin-1 bytes and the marks between the capitals and the small letters.
TEST(CaseFolding, CompareNoCaseOrdersByLoweredCharacter) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "a", -1},
      {"abc", "ABD", -1},
      {"ABC", "abc", 0},
      {"ab", "ABC", -1},
      {"_", "A", -1},  // the capital lowers to after the underscore
      {"[", "a", -1},
      {"1", "1 ", -1},
      {"b\xC3\xA9", "a\xC3\xA9", 1},
      {"Ab\xC3\x89", "aB\xC3\xA9", 0},
      {"ab\xC3\xA9", "AB", 1},
      {"ab", "ab\xC3\xA9", -1},
      {"\xE9", "z", 1},
      {"\xC3\xA9", "\xE9", 0},
      {"a\xC3\xA9x", "A\xC3\x89Y", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNoCase(c.a, c.b), c.order) << c.a << " : " << c.b;
    EXPECT_EQ(CompareNoCase(c.b, c.a), -c.order) << c.b << " : " << c.a;
  }
}

TEST(CaseFolding, AsciiOnlyLeavesEveryOtherByte) {
  EXPECT_EQ(AsciiLower("Heading 1 \xC3\x89"), "heading 1 \xC3\x89");
  EXPECT_EQ(AsciiUpper("link \xC3\xA9\xE9"), "LINK \xC3\xA9\xE9");
  EXPECT_TRUE(EqualsNoCaseAscii("Q12_Start", "q12_START"));
  EXPECT_FALSE(EqualsNoCaseAscii("\xC3\x89", "\xC3\xA9"));
  EXPECT_FALSE(EqualsNoCaseAscii("ab", "abc"));
}

}  // namespace
}  // namespace platform
