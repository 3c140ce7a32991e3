// The Windows-1252 code page, in which files made on Windows hold their text and in which the
// spreadsheet's CHAR and CODE number characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90 and 0x9D) decode to the
// control characters of the same value; whether those controls encode back to them is a choice.
enum class Undefined1252 {
  kControls,     // U+0081 encodes as 0x81, and so on: the reverse of decoding
  kNoCharacter,  // no character encodes as them, as the spreadsheet's CODE has it
};

// The character of a byte; the five undefined bytes give the control character of the same value.
char32_t Windows1252ToChar(std::uint8_t byte);

// The byte of a character, or nullopt when the code page has none for it (the controls of the
// undefined bytes as `undefined` says).
std::optional<std::uint8_t> CharToWindows1252(char32_t c, Undefined1252 undefined);

// Windows-1252 bytes as UTF-8, each byte read as Windows1252ToChar reads it.
std::string Windows1252ToUtf8(std::string_view bytes);

// The text as UTF-8: kept as it is when it already is valid UTF-8, else read as Windows-1252.
std::string ToUtf8(std::string_view bytes);

}  // namespace platform
