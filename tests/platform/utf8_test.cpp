#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(IsValidUtf8, AcceptsUtf8RefusesOtherBytes) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC"));
  EXPECT_FALSE(IsValidUtf8("\x80"));
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(IsValidUtf8, JudgesASequenceWhereverItStandsAmongPlainBytes) {
  struct Case {
    const char* name;
    std::string_view bytes;
    bool valid;
  };
  const Case cases[] = {
      {"two bytes", "\xC3\xA9", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"stray continuation", "\x80", false},
      {"cut short", "\xE2\x82", false},
      {"overlong", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
  };
  // Plain runs of every length up to past two words before and after the sequence.
  for (const Case& c : cases) {
    for (std::size_t before = 0; before <= 17; ++before) {
      for (std::size_t after = 0; after <= 17; ++after) {
        const std::string text =
            std::string(before, 'a') + std::string(c.bytes) + std::string(after, 'z');
        EXPECT_EQ(IsValidUtf8(text), c.valid)
            << c.name << " after " << before << " before " << after;
        // A sequence cut short by the end of the text is no character either.
        if (c.bytes.size() > 1 && after == 0) {
          EXPECT_FALSE(IsValidUtf8(text.substr(0, text.size() - 1))) << c.name << " cut";
        }
      }
    }
  }
  EXPECT_TRUE(IsValidUtf8(std::string(40, 'x')));
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(DecodeUtf8, MalformedBytesAreOneCharacterEachAsThePolicySays) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::u32string replaced;  // MalformedUtf8::kReplacementCharacter
    std::u32string latin1;    // MalformedUtf8::kLatin1
  };
  const Case cases[] = {
      {"valid", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9", U"\u00E9t\u00E9"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", U"\U0001F600"},
      {"an overlong \":\" is no \":\"", "\xC0\xBA", U"\uFFFD\uFFFD", {0xC0, 0xBA}},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", {0xED, 0xA0, 0x80}},
      {"cut short", "a\xE2\x82", U"a\uFFFD\uFFFD", {'a', 0xE2, 0x82}},
      {"stray continuation", "\x80z", U"\uFFFDz", {0x80, 'z'}},
      {"beyond U+10FFFF",
       "\xF4\x90\x80\x80",
       U"\uFFFD\uFFFD\uFFFD\uFFFD",
       {0xF4, 0x90, 0x80, 0x80}},
      {"no lead byte", "\xF8\xFF", U"\uFFFD\uFFFD", {0xF8, 0xFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.replaced) << c.name;
    EXPECT_EQ(DecodeUtf8(c.bytes, MalformedUtf8::kLatin1), c.latin1) << c.name;
    EXPECT_EQ(CharCount(c.bytes), c.latin1.size()) << c.name;
    EXPECT_EQ(ValidUtf8(c.bytes), EncodeUtf8(c.replaced)) << c.name;
  }
}

TEST(EncodeUtf8, WritesEveryLengthAndReplacesWhatIsNoCharacter) {
  EXPECT_EQ(EncodeUtf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  std::string out = "x";
  AppendUtf8(out, 0x00E9);
  EXPECT_EQ(out, "x\xC3\xA9");
}

TEST(Utf8Prefix, NeverCutsACharacterInHalf) {
  const std::string text =
      "ab\xE2\x82\xAC"
      "c";  // a b € c: 6 bytes
  EXPECT_EQ(Utf8Prefix(text, 10), text);
  EXPECT_EQ(Utf8Prefix(text, 5), "ab\xE2\x82\xAC");
  EXPECT_EQ(Utf8Prefix(text, 4), "ab");
  EXPECT_EQ(Utf8Prefix(text, 3), "ab");
  EXPECT_EQ(Utf8Prefix(text, 2), "ab");
}

TEST(Utf8CharLength, TakesACharacterWithItsContinuationBytes) {
  const std::string text =
      "a\xE2\x82\xAC"
      "\x80";  // a, €, then a stray continuation byte that belongs to the € before it
  EXPECT_EQ(Utf8CharLength(text, 0), 1u);
  EXPECT_EQ(Utf8CharLength(text, 1), 4u);
  EXPECT_EQ(Utf8CharLength(text, 4), 1u);  // the last byte alone
}

}  // namespace
}  // namespace platform
