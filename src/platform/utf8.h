// UTF-8, the encoding of every text the program holds: characters to bytes and back, validity,
// counting characters and cutting a text without halving a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What a byte that starts no valid UTF-8 character (a stray continuation byte, a cut-short,
// overlong or surrogate sequence, a value beyond U+10FFFF) decodes to; each such byte is one
// character either way.
enum class MalformedUtf8 {
  kReplacementCharacter,  // U+FFFD, as the document engine reads its texts
  kLatin1,                // the character of the byte's own value, U+0080 to U+00FF, as the
                          // spreadsheet reads its texts
};

// Whether the bytes are UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// The characters of a UTF-8 text, malformed bytes read as `malformed` says.
std::u32string DecodeUtf8(std::string_view text,
                          MalformedUtf8 malformed = MalformedUtf8::kReplacementCharacter);

// The text as UTF-8 throughout: each malformed byte becomes the character DecodeUtf8 reads it as
// (U+FFFD by default); valid text comes back as it is.
std::string ValidUtf8(std::string_view text,
                      MalformedUtf8 malformed = MalformedUtf8::kReplacementCharacter);

// Appends one character as UTF-8; a value that is no character (a surrogate, beyond U+10FFFF)
// becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// The characters as UTF-8, each as AppendUtf8 writes it.
std::string EncodeUtf8(std::u32string_view text);

// The number of characters of a UTF-8 text; each malformed byte counts as one.
std::size_t CharCount(std::string_view text);
// Whether every byte is below 0x80, so that the text's characters are its bytes.
bool IsAscii(std::string_view text);

// The bytes of the character that starts at `at` (before text.size()): its first byte and the
// continuation bytes that follow it.
std::size_t Utf8CharLength(std::string_view text, std::size_t at);

// The longest prefix of a UTF-8 text that holds at most max_bytes bytes without cutting a
// character in half.
std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes);

}  // namespace platform
