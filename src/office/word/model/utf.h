// UTF-8 and the story's characters (one char32_t per character) to and from each other.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace office::word {

// Decodes UTF-8; a byte that starts no valid character becomes U+FFFD.
std::u32string Utf8ToU32(std::string_view text);
// Encodes as UTF-8; a value that is no character (a surrogate, beyond U+10FFFF) becomes U+FFFD.
std::string U32ToUtf8(std::u32string_view text);
using platform::AppendUtf8;

}  // namespace office::word
