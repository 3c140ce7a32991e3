/*
 * Splits field codes into tokens, maps a code's first word to a field type number through a fixed
 * keyword table, and pulls the named file, program, item or bookmark out of LINK and INCLUDETEXT
 * codes. Both parsers first check the keyword with FieldTypeOfCode, then tokenize the code, skip
 * the first token (the keyword) and every switch with its argument, and read the remaining words
 * by position. The UTF-32 overload of FieldTypeOfCode converts only the prefix that FieldTypeReach
 * allows. QuoteForField writes exactly the escapes that the tokenizer's quoted branch undoes.
 */
#include "office/word/model/field_code.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

struct FieldKeywordEntry {
  const char* keyword;
  int type;
};

// Word's field keywords and their WdFieldType numbers.
constexpr FieldKeywordEntry kFieldTypes[] = {
    {"=", 34},
    {"ADVANCE", 84},
    {"ASK", 38},
    {"AUTHOR", 17},
    {"AUTONUM", 54},
    {"AUTONUMLGL", 53},
    {"AUTONUMOUT", 52},
    {"AUTOTEXT", 79},
    {"AUTOTEXTLIST", 89},
    {"BARCODE", 63},
    {"COMMENTS", 19},
    {"COMPARE", 80},
    {"CREATEDATE", 21},
    {"DATABASE", 78},
    {"DATE", 31},
    {"DDE", 45},
    {"DDEAUTO", 46},
    {"DOCPROPERTY", 85},
    {"DOCVARIABLE", 64},
    {"EDITTIME", 25},
    {"EMBED", 58},
    {"EQ", 49},
    {"FILENAME", 29},
    {"FILESIZE", 69},
    {"FILLIN", 39},
    {"FORMCHECKBOX", 71},
    {"FORMDROPDOWN", 83},
    {"FORMTEXT", 70},
    {"GOTOBUTTON", 50},
    {"HYPERLINK", 88},
    {"IF", 7},
    {"IMPORT", 55},
    {"INCLUDE", 36},
    {"INCLUDEPICTURE", 67},
    {"INCLUDETEXT", 68},
    {"INDEX", 8},
    {"INFO", 14},
    {"KEYWORDS", 18},
    {"LASTSAVEDBY", 20},
    {"LINK", 56},
    {"LISTNUM", 90},
    {"MACROBUTTON", 51},
    {"MERGEFIELD", 59},
    {"MERGEREC", 44},
    {"MERGESEQ", 75},
    {"NEXT", 41},
    {"NEXTIF", 42},
    {"NOTEREF", 72},
    {"NUMCHARS", 28},
    {"NUMPAGES", 26},
    {"NUMWORDS", 27},
    {"PAGE", 33},
    {"PAGEREF", 37},
    {"PRINT", 48},
    {"PRINTDATE", 23},
    {"PRIVATE", 77},
    {"QUOTE", 35},
    {"RD", 11},
    {"REF", 3},
    {"REVNUM", 24},
    {"SAVEDATE", 22},
    {"SECTION", 65},
    {"SECTIONPAGES", 66},
    {"SEQ", 12},
    {"SET", 6},
    {"SKIPIF", 43},
    {"STYLEREF", 10},
    {"SUBJECT", 16},
    {"SYMBOL", 57},
    {"TA", 74},
    {"TC", 9},
    {"TEMPLATE", 30},
    {"TIME", 32},
    {"TITLE", 15},
    {"TOA", 73},
    {"TOC", 13},
    {"USERADDRESS", 62},
    {"USERINITIALS", 61},
    {"USERNAME", 60},
    {"XE", 4},
};

// With the table as it stands this is 14, the length of "INCLUDEPICTURE"; FieldTypeReach uses it
// to bound how much of a code is read.
constexpr std::size_t LongestKeyword() {
  std::size_t longest = 0;
  for (const auto& e : kFieldTypes)
    longest = std::max(longest, std::char_traits<char>::length(e.keyword));
  return longest;
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v';
}

}  // namespace

std::vector<FieldToken> TokenizeFieldCode(std::string_view code) {
  std::vector<FieldToken> tokens;
  std::size_t i = 0;
  const std::size_t n = code.size();
  while (i < n) {
    while (i < n && IsBlank(code[i])) ++i;
    if (i >= n) break;
    FieldToken t;
    if (code[i] == '"') {
      t.quoted = true;
      ++i;
      while (i < n && code[i] != '"') {
        if (code[i] == '\\' && i + 1 < n && (code[i + 1] == '\\' || code[i + 1] == '"')) {
          t.text += code[i + 1];
          i += 2;
        } else {
          t.text += code[i++];
        }
      }
      // An unclosed quote takes the rest of the code as its text.
      if (i < n) ++i;  // the closing quote
    } else if (code[i] == '\\' && i + 1 < n && code[i + 1] != '\\') {
      t.is_switch = true;
      t.text += code[i++];
      while (i < n && !IsBlank(code[i]) && code[i] != '"') t.text += code[i++];
    } else {
      // A quote ends a plain word without being consumed, so the next pass starts a quoted token:
      // abc"d e" gives abc, then d e.
      while (i < n && !IsBlank(code[i]) && code[i] != '"') {
        if (code[i] == '\\' && i + 1 < n && code[i + 1] == '\\') {
          t.text += '\\';
          i += 2;
        } else {
          t.text += code[i++];
        }
      }
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

std::string FieldKeyword(std::string_view code) {
  std::size_t i = 0;
  while (i < code.size() && IsBlank(code[i])) ++i;
  // A formula such as "=5+3" has no blank after the '=', so '=' alone is returned to match the
  // table's "=" entry.
  if (i < code.size() && code[i] == '=') return "=";
  const std::size_t start = i;
  while (i < code.size() && !IsBlank(code[i]) && code[i] != '"' && code[i] != '\\') ++i;
  // The keyword stops at a blank, quote or backslash: " page\* MERGEFORMAT" gives "PAGE".
  return platform::AsciiUpper(code.substr(start, i - start));
}

int FieldTypeOfCode(std::string_view code) {
  const std::string keyword = FieldKeyword(code);
  for (const auto& e : kFieldTypes) {
    if (keyword == e.keyword) return e.type;
  }
  // A code that is blank or starts with a quote or backslash yields the keyword "", which no entry
  // matches.
  return field_type::kEmpty;
}

int FieldTypeOfCode(std::u32string_view code) {
  // With reach 15 after the blanks, a 14-letter keyword plus its following blank is read whole,
  // while a longer first word is cut to 15 characters and still matches no keyword.
  const std::size_t end = FieldTypeReach(code.size(), [&](std::size_t i) { return code[i]; });
  return FieldTypeOfCode(platform::EncodeUtf8(code.substr(0, end)));
}

// at is called only while skipping leading blanks, never for the characters after them.
std::size_t FieldTypeReach(std::size_t length, const std::function<char32_t(std::size_t)>& at) {
  std::size_t start = 0;
  while (start < length && IsBlank(at(start))) ++start;
  // A first word longer than any keyword is no keyword, whatever its letters after that.
  return std::min(length, start + LongestKeyword() + 1);
}

std::optional<LinkRequest> ParseLinkCode(std::string_view code) {
  if (FieldTypeOfCode(code) != field_type::kLink) return std::nullopt;
  const auto tokens = TokenizeFieldCode(code);
  std::vector<const FieldToken*> words;
  // Starting at 1 skips the keyword token that FieldTypeOfCode has already matched.
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    if (tokens[k].is_switch) {
      // A switch that takes an argument (\* format, \# picture, \@ date) swallows the next word.
      if ((tokens[k].text == "\\*" || tokens[k].text == "\\#" || tokens[k].text == "\\@") &&
          k + 1 < tokens.size()) {
        ++k;
      }
      continue;
    }
    words.push_back(&tokens[k]);
  }
  // Program and file are both required: LINK Excel.Sheet.8 "C:\\a.xls" Sheet1 \a gives program
  // Excel.Sheet.8, raw_file C:\a.xls and item Sheet1, with \a ignored.
  if (words.size() < 2) return std::nullopt;
  LinkRequest r;
  r.program = words[0]->text;
  r.raw_file = words[1]->text;
  // raw_file keeps the text as tokenized; only file goes through the path normalization.
  r.file = platform::NormalizeWindowsPath(r.raw_file);
  if (words.size() >= 3) r.item = words[2]->text;
  return r;
}

std::optional<IncludeTextCode> ParseIncludeTextCode(std::string_view code) {
  if (FieldTypeOfCode(code) != field_type::kIncludeText) return std::nullopt;
  const auto tokens = TokenizeFieldCode(code);
  std::vector<const FieldToken*> words;
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    if (tokens[k].is_switch) {
      // For INCLUDETEXT, \* and \c take an argument, which is skipped with them.
      if ((tokens[k].text == "\\*" || tokens[k].text == "\\c") && k + 1 < tokens.size()) ++k;
      continue;
    }
    words.push_back(&tokens[k]);
  }
  if (words.empty()) return std::nullopt;
  IncludeTextCode r;
  r.file = platform::NormalizeWindowsPath(words[0]->text);
  if (words.size() >= 2) r.bookmark = words[1]->text;
  return r;
}

// The result is one quoted token when tokenized, with text equal to the input: a"b\c is written as
// "a\"b\\c".
std::string QuoteForField(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace office::word
