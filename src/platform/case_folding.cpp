#include "platform/case_folding.h"

#include <algorithm>

#include "platform/utf8.h"

namespace platform {
namespace {

// Latin Extended-A, Greek and Cyrillic capitals to their small letters.
char32_t ToLowerEuropean(char32_t c) {
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return U'i';
    const bool even_upper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (even_upper && c % 2 == 0) return c + 1;
    if (odd_upper && c % 2 == 1) return c + 1;
    return c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::u32string DecodeLatin1Fallback(std::string_view text) {
  return DecodeUtf8(text, MalformedUtf8::kLatin1);
}

}  // namespace

char32_t ToLowerChar(char32_t c, CaseLetters letters) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  return letters == CaseLetters::kEuropean ? ToLowerEuropean(c) : c;
}

char32_t ToUpperChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}

std::string ToUpper(std::string_view text) {
  std::u32string u = DecodeLatin1Fallback(text);
  for (char32_t& c : u) c = ToUpperChar(c);
  return EncodeUtf8(u);
}

std::string ToLower(std::string_view text) {
  // Plain ASCII, the usual case for names and keywords, needs no decoding.
  if (IsAscii(text)) {
    return AsciiLower(text);
  }
  std::u32string u = DecodeLatin1Fallback(text);
  for (char32_t& c : u) c = ToLowerChar(c);
  return EncodeUtf8(u);
}

int CompareNoCase(std::string_view a, std::string_view b) {
  // Up to the first byte of 0x80 or more on either side the characters are the bytes: the first
  // difference there decides, and a text that ends there comes first.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i < common; ++i) {
    const char x = a[i], y = b[i];
    if (((x | y) & 0x80) != 0) break;
    const char lx = AsciiLowerChar(x), ly = AsciiLowerChar(y);
    if (lx != ly) return lx < ly ? -1 : 1;
  }
  if (i == common) return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  const int r = DecodeLatin1Fallback(ToLower(a)).compare(DecodeLatin1Fallback(ToLower(b)));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return ToLower(a) == ToLower(b);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLowerChar(c);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpperChar(c);
  return out;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLowerChar(x) == AsciiLowerChar(y);
         });
}

}  // namespace platform
