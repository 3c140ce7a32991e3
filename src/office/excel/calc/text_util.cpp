// UTF-8, case and wildcard helpers.
#include "office/excel/calc/text_util.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace office::excel {

namespace {
// The smallest code point each length of UTF-8 sequence may carry.
constexpr char32_t kLeastCodePoint[5] = {0, 0, 0x80, 0x800, 0x10000};
}  // namespace

// Decodes one sequence per step, with its length set by the lead byte. Any byte that does not
// start a well-formed sequence (a bad lead, a cut-off end, a bad continuation byte, an overlong
// form, a surrogate or a value past 0x10FFFF) is passed through as a value of its own, and
// decoding resumes at the next byte. The call never fails and never yields more characters than
// bytes. For example, 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4; continuation
    // bytes (10xxxxxx) and 0xF8..0xFF give 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms (0xC0 0xBA for ":"), surrogates and code points beyond Unicode are malformed.
    if (ok && (cp < kLeastCodePoint[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The reserve is a lower bound of one byte per character; AppendUtf8 grows the string past it as
// needed.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) platform::AppendUtf8(out, c);
  return out;
}

std::size_t CharCount(std::string_view s) {
  return DecodeUtf8(s).size();
}

// Latin-1 small letters 0xE0..0xFE sit 32 above their capitals, except 0xF7, which is no letter;
// 0xFF maps outside Latin-1, to 0x178. 0xDF lies below the range and stays unchanged.
char32_t ToUpperChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}

char32_t ToLowerChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  return c;
}

std::string ToUpper(std::string_view s) {
  std::u32string u = DecodeUtf8(s);
  for (char32_t& c : u) c = ToUpperChar(c);
  return EncodeUtf8(u);
}

std::string ToLower(std::string_view s) {
  std::u32string u = DecodeUtf8(s);
  for (char32_t& c : u) c = ToLowerChar(c);
  return EncodeUtf8(u);
}

// A pure-ASCII text skips the decode and re-encode that ToLower does, and the result is the same.
std::string FoldCase(std::string_view s) {
  bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
  }
  return ToLower(s);
}

// Both sides are folded and then compared by code point, not by byte; the sign of compare is
// reduced to -1, 0 or 1.
int CompareNoCase(std::string_view a, std::string_view b) {
  std::u32string x = DecodeUtf8(FoldCase(a));
  std::u32string y = DecodeUtf8(FoldCase(b));
  int r = x.compare(y);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return FoldCase(a) == FoldCase(b);
}

// Greedy match with one backtrack point. On a mismatch the last "*" absorbs one more text
// character and matching restarts just after it. For "a*c" against "abc": "a" matches, "*" is
// noted at t=1, "c" fails on "b", the star takes "b", and "c" then matches "c".
bool WildcardMatch(std::u32string_view pattern, std::u32string_view text) {
  // Iterative matching with one backtrack point for the last "*".
  std::size_t p = 0, t = 0, star_p = std::u32string_view::npos, star_t = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      star_p = p++;
      star_t = t;
      continue;
    }
    if (p < pattern.size()) {
      char32_t pc = pattern[p];
      std::size_t adv = 1;
      bool literal = false;
      if (pc == U'~' && p + 1 < pattern.size() &&
          (pattern[p + 1] == U'*' || pattern[p + 1] == U'?' || pattern[p + 1] == U'~')) {
        pc = pattern[p + 1];
        adv = 2;
        literal = true;
      }
      // "~" before "*", "?" or "~" consumes two pattern characters and compares the second
      // literally. Before any other character, "~" is compared as itself.
      if ((!literal && pc == U'?') || ToLowerChar(pc) == ToLowerChar(text[t])) {
        p += adv;
        ++t;
        continue;
      }
    }
    if (star_p == std::u32string_view::npos) return false;
    p = star_p + 1;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

// The scan is byte by byte. This works for UTF-8 because no byte of a multi-byte sequence equals
// "~", "*" or "?". The character after "~" is skipped, so "~*" alone is no wildcard.
bool HasWildcards(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '~') {
      ++i;
      continue;
    }
    if (pattern[i] == '*' || pattern[i] == '?') return true;
  }
  return false;
}

namespace {
// Windows-1252 characters 0x80..0x9F; 0 where the code page has none.
constexpr char32_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

// Only codes 0x80..0x9F go through the table; where the table holds 0, the code itself comes back.
char32_t CharFromCode1252(int code) {
  if (code >= 0x80 && code <= 0x9F) {
    char32_t c = k1252High[code - 0x80];
    return c ? c : static_cast<char32_t>(code);
  }
  return static_cast<char32_t>(code);
}

// Characters below 0x80 and 0xA0..0xFF map to themselves. Others are looked up by a linear scan of
// the 32 table entries.
int CodeFromChar1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (k1252High[i] == c) return 0x80 + i;
  return '?';
}

}  // namespace office::excel
