#include "platform/windows1252.h"

#include <array>

#include "platform/utf8.h"

namespace platform {
namespace {

// The characters of bytes 0x80 to 0x9F, where the code page differs from Latin-1; 0 where it has
// none.
constexpr std::array<char32_t, 32> kHighBytes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool InHighBytes(char32_t c) {
  return c >= 0x80 && c <= 0x9F;
}

}  // namespace

char32_t Windows1252ToChar(std::uint8_t byte) {
  if (!InHighBytes(byte)) return byte;
  const char32_t c = kHighBytes[byte - 0x80];
  return c ? c : char32_t{byte};
}

std::optional<std::uint8_t> CharToWindows1252(char32_t c, Undefined1252 undefined) {
  if (c <= 0xFF && !InHighBytes(c)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(0x80 + i);
    if (kHighBytes[i] == c ||
        (kHighBytes[i] == 0 && c == byte && undefined == Undefined1252::kControls)) {
      return byte;
    }
  }
  return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Windows1252ToChar(static_cast<std::uint8_t>(c)));
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

}  // namespace platform
