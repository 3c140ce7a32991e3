/*
 * Walks the RTF once, keeping a stack of skip flags with one entry per open group. A new group
 * inherits its parent's flag, a closing brace returns to the parent's flag, and a skipped
 * destination word or \* sets the flag for the current group only. Text is appended only while the
 * top flag is clear. A control word is read as letters, an optional signed number and one
 * delimiting space.
 */
#include "rtf_text.h"

#include <cctype>
#include <set>
#include <vector>

#include "platform/utf8.h"
#include "platform/windows1252.h"

namespace packaging::testing {

std::string RtfText(const std::string& rtf) {
  static const std::set<std::string> kSkipped = {
      "fonttbl", "colortbl", "stylesheet", "info",    "listtable", "listoverridetable",
      "header",  "footer",   "pict",       "fldinst", "themedata", "latentstyles"};
  std::string out;
  // The outermost entry is never popped, so a stray closing brace cannot empty the stack.
  std::vector<bool> skip = {false};
  int uc = 1, pending_skip = 0;
  std::size_t i = 0;
  auto emit = [&](const std::string& s) {
    if (pending_skip > 0) {
      --pending_skip;
      return;
    }
    if (!skip.back()) out += s;
  };
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c == '{') {
      skip.push_back(skip.back());
      ++i;
    } else if (c == '}') {
      if (skip.size() > 1) skip.pop_back();
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= rtf.size()) break;
      const char n = rtf[i];
      if (n == '\'') {
        // Handles \'hh, two hex digits naming a Windows-1252 byte, decoded to UTF-8; i moves past
        // the quote and both digits.
        const int code = std::stoi(rtf.substr(i + 1, 2), nullptr, 16);
        emit(platform::Windows1252ToUtf8(std::string(1, static_cast<char>(code))));
        i += 3;
      } else if (n == '*') {
        skip.back() = true;
        ++i;
      } else if (!std::isalpha(static_cast<unsigned char>(n))) {
        // Other control symbols: an escaped backslash or brace is literal, \~ becomes a plain
        // space, and every other symbol is dropped.
        if (n == '\\' || n == '{' || n == '}') emit(std::string(1, n));
        if (n == '~') emit(" ");
        ++i;
      } else {
        std::string word;
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
        std::string digits;
        if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
          digits += rtf[i++];
          while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
            digits += rtf[i++];
          }
        }
        // The one space that ends a control word belongs to the word and is not text.
        if (i < rtf.size() && rtf[i] == ' ') ++i;
        if (kSkipped.contains(word)) {
          skip.back() = true;
        } else if (word == "par") {
          emit("\r");
        } else if (word == "tab") {
          emit("\t");
        } else if (word == "uc") {
          uc = std::stoi(digits);
        } else if (word == "u") {
          long code = std::stol(digits);
          // RTF writes codes above 32767 as negative 16-bit numbers, and adding 65536 restores the
          // unsigned value; for example, -4 becomes 65532.
          if (code < 0) code += 65536;
          emit(platform::EncodeUtf8(std::u32string(1, static_cast<char32_t>(code))));
          pending_skip = uc;
        }
      }
    } else {
      // Raw line breaks in the source are only layout; paragraphs come from \par as "\r".
      if (c != '\r' && c != '\n') emit(std::string(1, c));
      ++i;
    }
  }
  return out;
}

}  // namespace packaging::testing
