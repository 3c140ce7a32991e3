// The text of an RTF file as a reader sees it: control words dropped, destinations such as the
// font and style tables skipped, \par as a paragraph mark, escaped and Unicode characters decoded
// to UTF-8.
#pragma once

#include <string>

namespace packaging::testing {

std::string RtfText(const std::string& rtf);

}  // namespace packaging::testing
