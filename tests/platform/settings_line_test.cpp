#include "platform/settings_line.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace platform {
namespace {

TEST(SettingValue, RunsFromFirstSeparatorToTheNextOrTheEnd) {
  struct Case {
    std::string line, value;
  };
  const Case cases[] = {
      {"TITLE/\\Finance", "Finance"},
      {"TITLE/\\A/\\B", "A"},
      {"TESTBANKDIR/\\/home/t/tb", "/home/t/tb"},
      {"TESTBANKDIR/\\C:\\tb\\FIN", "C:\\tb\\FIN"},
      {"INIFILE/\\", ""},
      {"X/\\ with blanks  ", " with blanks  "},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingValue(c.line), c.value) << c.line;
}

TEST(SettingValue, LineWithoutSeparatorIsSubscriptOutOfRange) {
  try {
    SettingValue("TITLE Finance");
    FAIL() << "no error";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kSubscriptOutOfRange);
  }
}

TEST(LineBeginsWith, ExactLettersAndCase) {
  EXPECT_TRUE(LineBeginsWith("TITLE/\\x", "TITLE"));
  EXPECT_TRUE(LineBeginsWith("TITLEBAR/\\x", "TITLE"));  // a prefix is all that is compared
  EXPECT_FALSE(LineBeginsWith("title/\\x", "TITLE"));
  EXPECT_FALSE(LineBeginsWith(" TITLE/\\x", "TITLE"));
  EXPECT_FALSE(LineBeginsWith("TITL", "TITLE"));
}

TEST(LastSettingValue, AnyOrderOtherLinesBetweenLastOneWins) {
  const std::vector<std::string> lines = {
      "STITLECODE/\\FIN", "; a comment",    "TITLE/\\First",     "",
      "title/\\lower",    "TITLE/\\Second", "INIFILE/\\fin.ini",
  };
  EXPECT_EQ(LastSettingValue(lines, "TITLE"), "Second");
  EXPECT_EQ(LastSettingValue(lines, "STITLECODE"), "FIN");
  EXPECT_EQ(LastSettingValue(lines, "INIFILE"), "fin.ini");
  EXPECT_EQ(LastSettingValue(lines, "TESTBANKDIR"), std::nullopt);
}

TEST(SettingLine, WritesKeySeparatorValue) {
  EXPECT_EQ(SettingLine("TITLE", "Finance"), "TITLE/\\Finance");
  EXPECT_EQ(SettingValue(SettingLine("DOCDIR", "/home/t/docs")), "/home/t/docs");
}

}  // namespace
}  // namespace platform
