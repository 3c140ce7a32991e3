/*
 * Escapes text for HTML: HtmlEscaped decodes UTF-8 and passes each code point to
 * AppendHtmlEscaped, which writes the five markup characters as references and re-encodes every
 * other one as UTF-8.
 */
#include "office/common/html_text.h"

#include "platform/utf8.h"

namespace office {

void AppendHtmlEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      break;
    case U'<':
      out += "&lt;";
      break;
    case U'>':
      out += "&gt;";
      break;
    case U'"':
      out += "&quot;";
      break;
    case U'\'':
      out += "&#39;";
      break;
    default:
      platform::AppendUtf8(out, c);
  }
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (char32_t c : platform::DecodeUtf8(text)) AppendHtmlEscaped(out, c);
  return out;
}

}  // namespace office
