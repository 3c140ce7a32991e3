// Text encodings of the files the program reads: UTF-8, or Windows-1252 for files made on Windows.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool IsValidUtf8(std::string_view bytes);

// Appends one character as UTF-8; a value that is no character (a surrogate, beyond U+10FFFF)
// becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Converts Windows-1252 bytes to UTF-8 (the five bytes the code page leaves undefined map to the
// control characters of the same value).
std::string Windows1252ToUtf8(std::string_view bytes);

// The text as UTF-8: kept as it is when it already is valid UTF-8, else read as Windows-1252.
std::string ToUtf8(std::string_view bytes);

// The longest prefix of a UTF-8 text that holds at most max_bytes bytes without cutting a
// character in half.
std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes);

}  // namespace platform
