// Field codes: splitting a code into its words and switches, the field type a code names, and the
// parts of LINK and INCLUDETEXT codes.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/common/link_source.h"

namespace office::word {

// Word's field type numbers (WdFieldType) for the keywords the engine knows.
namespace field_type {
inline constexpr int kEmpty = -1;
inline constexpr int kRef = 3;
inline constexpr int kPage = 33;
inline constexpr int kLink = 56;
inline constexpr int kEmbed = 58;
inline constexpr int kIncludeText = 68;
inline constexpr int kHyperlink = 88;
}  // namespace field_type

struct FieldToken {
  std::string text;  // escapes undone, quotes removed
  bool quoted = false;
  bool is_switch = false;  // \a, \t, \* MERGEFORMAT's "\*", ...
};

// Splits a field code into words: blanks separate them; "quoted text" is one word; inside a code a
// backslash is written twice ("\\") and a quote inside quotes as \"; a backslash followed by
// anything else starts a switch, or is taken as it is inside a word.
std::vector<FieldToken> TokenizeFieldCode(std::string_view code);

// The field type that the first word of a code names; kEmpty for an empty code, and for a keyword
// Word does not know.
int FieldTypeOfCode(std::string_view code);
// The same for a code as the story holds it, reading no further than the longest keyword reaches:
// what follows the first word (other fields, however many and however deep) is not read.
int FieldTypeOfCode(std::u32string_view code);
// How much of a code FieldTypeOfCode reads: its leading blanks and as many characters after them
// as the longest keyword and one more, at most `length`; at(i) gives the code's character i.
std::size_t FieldTypeReach(std::size_t length, const std::function<char32_t(std::size_t)>& at);

// The upper-case keyword of a code ("LINK"), or "".
std::string FieldKeyword(std::string_view code);

// The most characters the code of a field that names a file (LINK, INCLUDETEXT) may have: room for
// the longest path a file system takes, every separator a doubled backslash, with program, item
// and switches. Real codes have a few hundred; a longer one holds other fields (perhaps thousands,
// each in the code of the one around it) and is not read as naming a file.
inline constexpr long kLongestFileFieldCode = 16'384;

// The link a LINK code names; nullopt when the code is no LINK or names no file.
std::optional<LinkRequest> ParseLinkCode(std::string_view code);

struct IncludeTextCode {
  std::string file;      // local path
  std::string bookmark;  // empty: the whole document
};
// The file and bookmark an INCLUDETEXT code names; nullopt when the code is no INCLUDETEXT or
// names no file.
std::optional<IncludeTextCode> ParseIncludeTextCode(std::string_view code);

// Writes text as a quoted field-code word: backslashes doubled, quotes escaped.
std::string QuoteForField(std::string_view text);

}  // namespace office::word
