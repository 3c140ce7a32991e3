/*
 * Converts cell text to and from its stored form. EscapeCellText first turns bytes that are no
 * UTF-8 into Latin-1 characters, then writes control characters, escape look-alikes and
 * U+FFFE/U+FFFF as _xHHHH_. UnescapeCellText repairs the bytes the same way and decodes each
 * escape with AppendUtf8. Both sides match escapes with EscapeAt, so what one writes the other
 * reads back.
 */
#include "office/excel/files/xlsx_cell_text.h"

#include <cstdio>

#include "platform/utf8.h"

namespace office::excel {
namespace {

// Whether text at i is "_xHHHH_"; the code point in *code.
bool EscapeAt(std::string_view text, std::size_t i, unsigned* code) {
  // Needs seven characters: an underscore, x, four hex digits of either case and an underscore.
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_')
    return false;
  unsigned value = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const char c = text[k];
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<unsigned>(c - 'a' + 10);
    else
      return false;
  }
  *code = value;
  return true;
}

}  // namespace

std::string EscapeCellText(std::string_view raw) {
  // Bytes that are no UTF-8 would make the part no XML at all.
  const std::string text = platform::ValidUtf8(raw, platform::MalformedUtf8::kLatin1);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    unsigned code = 0;
    // An underscore that starts a valid escape is written as its own byte 0x5F, so "_x0041_"
    // becomes "_x005F_x0041_", which reads back as "_x0041_" and not as "A".
    if ((ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') || EscapeAt(text, i, &code)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "_x%04X_", ch);
      out += buf;
    } else if (text.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < text.size() &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      out += text[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";  // U+FFFE and U+FFFF: no XML characters
      // Both characters are three bytes, EF BF then BE or BF; this skips the last two.
      i += 2;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

std::string UnescapeCellText(std::string_view stored) {
  std::string text = platform::ValidUtf8(stored, platform::MalformedUtf8::kLatin1);
  // Without any "_x" nothing can decode, so the repaired text is returned unchanged.
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    if (EscapeAt(text, i, &code)) {
      platform::AppendUtf8(out, code);
      // With the loop's ++i, this passes all seven characters of the escape.
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace office::excel
