#include "platform/windows1252.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Windows1252, DecodesHighBytesAndUndefinedOnesAsControls) {
  EXPECT_EQ(Windows1252ToChar('A'), U'A');
  EXPECT_EQ(Windows1252ToChar(0x80), U'\u20AC');
  EXPECT_EQ(Windows1252ToChar(0x96), U'\u2013');
  EXPECT_EQ(Windows1252ToChar(0x9F), U'\u0178');
  EXPECT_EQ(Windows1252ToChar(0xE9), U'\u00E9');
  for (std::uint8_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    EXPECT_EQ(Windows1252ToChar(undefined), char32_t{undefined}) << int{undefined};
  EXPECT_EQ(Windows1252ToUtf8("na\xEFve \x96 \x80\x81"),
            "na\xC3\xAFve \xE2\x80\x93 \xE2\x82\xAC\xC2\x81");
}

TEST(Windows1252, EncodesEveryByteBackAndUndefinedOnesAsThePolicySays) {
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t c = Windows1252ToChar(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(CharToWindows1252(c, Undefined1252::kControls), byte) << byte;
    const bool undefined =
        byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    EXPECT_EQ(CharToWindows1252(c, Undefined1252::kNoCharacter).has_value(), !undefined) << byte;
  }
  EXPECT_EQ(CharToWindows1252(U'\u0080', Undefined1252::kControls), std::nullopt);  // € has 0x80
  EXPECT_EQ(CharToWindows1252(U'\u0100', Undefined1252::kControls), std::nullopt);
  EXPECT_EQ(CharToWindows1252(U'\u4E00', Undefined1252::kNoCharacter), std::nullopt);
}

TEST(ToUtf8, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
  EXPECT_EQ(ToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

}  // namespace
}  // namespace platform
