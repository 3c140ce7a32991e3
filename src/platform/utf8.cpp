#include "platform/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// One character read from a text: its value and how many bytes it takes.
struct Sequence {
  char32_t c = 0;
  std::size_t length = 0;  // 0 when the bytes at that place start no valid character
};

// The valid UTF-8 sequence starting at i, if there is one.
Sequence SequenceAt(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len;
  char32_t least;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, least = 0x10000;
  } else {
    return {};
  }
  if (i + len > s.size()) return {};
  char32_t cp = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms (0xC0 0xBA for ":"), surrogates and values beyond Unicode are malformed.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len};
}

// Whether the eight bytes at i (all within s) are ASCII.
bool PlainWordAt(std::string_view s, std::size_t i) {
  std::uint64_t word;
  std::memcpy(&word, s.data() + i, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Plain ASCII, most of what is checked, passes a word at a time.
    while (i + sizeof(std::uint64_t) <= bytes.size() && PlainWordAt(bytes, i))
      i += sizeof(std::uint64_t);
    if (i == bytes.size()) break;
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = SequenceAt(bytes, i).length;
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::u32string DecodeUtf8(std::string_view text, MalformedUtf8 malformed) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Sequence seq = SequenceAt(text, i);
    if (seq.length > 0) {
      out.push_back(seq.c);
      i += seq.length;
    } else {
      out.push_back(malformed == MalformedUtf8::kLatin1 ? static_cast<std::uint8_t>(text[i])
                                                        : char32_t{0xFFFD});
      ++i;
    }
  }
  return out;
}

std::string ValidUtf8(std::string_view text, MalformedUtf8 malformed) {
  return IsValidUtf8(text) ? std::string(text) : EncodeUtf8(DecodeUtf8(text, malformed));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t len = SequenceAt(text, i).length;
    i += len > 0 ? len : 1;
  }
  return count;
}

std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() && (static_cast<std::uint8_t>(text[at + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  // Step back over continuation bytes so that the cut falls before a character's first byte.
  while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace platform
