// Text in HTML: the escapes that keep any text, whatever it holds, as text on a web page.
#pragma once

#include <string>
#include <string_view>

namespace office {

// Appends one character to HTML text: & < > " and ' as their references, any other character as
// UTF-8.
void AppendHtmlEscaped(std::string& out, char32_t c);
// A UTF-8 text with every character escaped as AppendHtmlEscaped does (malformed bytes become
// U+FFFD), safe inside elements and quoted attributes alike.
std::string HtmlEscaped(std::string_view text);

}  // namespace office
