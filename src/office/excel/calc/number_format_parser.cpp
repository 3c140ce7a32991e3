// Reading a number-format code: the code cut into sections at ";", and each section's
// characters read into tokens, its brackets into a condition, a currency or an elapsed time.
#include "office/excel/calc/number_format_parser.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace office::excel {

namespace {

using Token = NumberFormat::Token;
using Kind = NumberFormat::Token::Kind;
using Section = NumberFormat::Section;

bool StartsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
  return s.size() - i >= word.size() && platform::EqualsNoCaseAscii(s.substr(i, word.size()), word);
}

void AddLiteral(std::vector<Token>& tokens, std::string text) {
  if (!tokens.empty() && tokens.back().kind == Kind::kLiteral)
    tokens.back().text += text;
  else
    tokens.push_back({Kind::kLiteral, std::move(text)});
}

// A bracketed part: colour, condition, elapsed time or currency/locale. False when malformed.
bool ParseBracket(std::string_view body, Section& section) {
  if (body.empty()) return false;
  char c = platform::AsciiLowerChar(body[0]);
  if (c == 'h' || c == 'm' || c == 's') {
    bool same = true;
    for (char x : body) same = same && platform::AsciiLowerChar(x) == c;
    if (same) {
      section.tokens.push_back(
          {Kind::kDate, "[" + std::string(1, c) + "]" + std::to_string(body.size())});
      section.is_date = true;
      return true;
    }
  }
  if (body[0] == '$') {
    std::size_t dash = body.find('-');
    std::string symbol(body.substr(1, dash == std::string_view::npos ? body.size() - 1 : dash - 1));
    if (!symbol.empty()) AddLiteral(section.tokens, symbol);
    return true;
  }
  if (body[0] == '<' || body[0] == '>' || body[0] == '=') {
    std::size_t i = 0;
    while (i < body.size() && i < 2 && (body[i] == '<' || body[i] == '>' || body[i] == '='))
      section.op[i] = body[i], ++i;
    char* end = nullptr;
    std::string rest(body.substr(i));
    section.operand = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return false;
    section.has_condition = true;
    return true;
  }
  // A colour such as [Red] or [Color10] is shown by no text; other brackets are passed over.
  static constexpr std::string_view kColors[] = {"black", "blue",  "cyan",   "green", "magenta",
                                                 "red",   "white", "yellow", "color"};
  for (std::string_view color : kColors)
    if (body.size() >= color.size() && platform::EqualsNoCase(body.substr(0, color.size()), color))
      section.has_color = true;
  return true;
}

// A "." at s[i]: after seconds, ".0", ".00" and ".000" show fractions of a second; otherwise a
// decimal point. Returns the position after it.
std::size_t AddPoint(std::string_view s, std::size_t i, std::vector<Token>& tokens) {
  bool after_seconds = false;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->kind == Kind::kDate) {
      after_seconds = platform::AsciiLowerChar(it->text[0]) == 's' || it->text.rfind("[s]", 0) == 0;
      break;
    }
    if (it->kind != Kind::kLiteral) break;
  }
  if (after_seconds && i + 1 < s.size() && s[i + 1] == '0') {
    std::size_t j = i + 1;
    while (j < s.size() && s[j] == '0' && j - i <= 3) ++j;
    tokens.push_back({Kind::kDate, "." + std::to_string(j - i - 1)});
    return j;
  }
  tokens.push_back({Kind::kPoint, "."});
  return i + 1;
}

// "m" next to hours or seconds means minutes: such codes become "n" and "nn".
void MarkMinutes(std::vector<Token>& tokens) {
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != Kind::kDate || tokens[k].text[0] != 'm' || tokens[k].text.size() > 2)
      continue;
    bool minutes = false;
    for (std::size_t p = k; p-- > 0;) {
      if (tokens[p].kind != Kind::kDate) continue;
      char f = tokens[p].text[0];
      minutes = f == 'h' || tokens[p].text.rfind("[h]", 0) == 0;
      break;
    }
    for (std::size_t q = k + 1; !minutes && q < tokens.size(); ++q) {
      if (tokens[q].kind != Kind::kDate) continue;
      minutes = tokens[q].text[0] == 's' || tokens[q].text.rfind("[s]", 0) == 0;
      break;
    }
    if (minutes) tokens[k].text = tokens[k].text.size() == 1 ? "n" : "nn";
  }
}

// In a date section, "/", digit placeholders, commas, percent signs and points are literal text
// (in a number section "/" is a fraction bar between digit placeholders or a fixed denominator).
void TurnNumberPartsIntoLiterals(std::vector<Token>& tokens) {
  for (Token& t : tokens) {
    if (t.kind == Kind::kSlash || t.kind == Kind::kDigit || t.kind == Kind::kComma ||
        t.kind == Kind::kPercent || t.kind == Kind::kPoint)
      t.kind = Kind::kLiteral;
  }
}

// Reads the characters of one section into tokens, one step per kind of character. Each step
// takes the position of its character and returns the position after what it read, or
// kMalformed.
class SectionReader {
 public:
  explicit SectionReader(std::string_view code) : s_(code) {}

  std::optional<Section> Run() {
    for (std::size_t i = 0; i < s_.size();) {
      i = ReadAt(i);
      if (i == kMalformed) return std::nullopt;
    }
    MarkMinutes(section_.tokens);
    if (section_.is_date) TurnNumberPartsIntoLiterals(section_.tokens);
    return std::move(section_);
  }

 private:
  static constexpr std::size_t kMalformed = std::string_view::npos;

  // Reads what the character at i begins.
  std::size_t ReadAt(std::size_t i) {
    const char c = s_[i];
    switch (c) {
      case '"':
        return ReadQuotedText(i);
      case '\\':
      case '!':
        return ReadEscapedCharacter(i);
      case '_':
        return ReadBlankAsWideAsNext(i);
      case '*':
        return SkipFill(i);
      case '[':
        return ReadBracket(i);
      case '0':
      case '#':
      case '?':
        return Add(Kind::kDigit, std::string(1, c), i + 1);
      case '.':
        return AddPoint(s_, i, section_.tokens);
      case ',':
        return Add(Kind::kComma, ",", i + 1);
      case '%':
        return Add(Kind::kPercent, "%", i + 1);
      case '@':
        section_.is_text = true;
        return Add(Kind::kAt, "@", i + 1);
      default:
        return ReadWordOrLiteral(i);
    }
  }

  // An exponent, General, AM/PM or A/P, a date or time code, a fraction bar, or else one
  // character shown as it is.
  std::size_t ReadWordOrLiteral(std::size_t i) {
    const char c = s_[i];
    if ((c == 'E' || c == 'e') && i + 1 < s_.size() && (s_[i + 1] == '+' || s_[i + 1] == '-'))
      return Add(Kind::kExponent, std::string(1, s_[i + 1]), i + 2);
    if (StartsWithNoCase(s_, i, "General")) {
      section_.has_general = true;
      return Add(Kind::kGeneral, "", i + 7);
    }
    if (StartsWithNoCase(s_, i, "AM/PM")) return AddDateCode("AM/PM", i + 5);
    if (StartsWithNoCase(s_, i, "A/P"))
      return AddDateCode(std::string("A/P") + (c == 'a' ? "l" : "u"), i + 3);
    const char lc = platform::AsciiLowerChar(c);
    if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') return ReadDateCode(i);
    if (c == '/') return Add(Kind::kSlash, "/", i + 1);
    return ReadLiteralCharacter(i);
  }

  std::size_t Add(Kind kind, std::string text, std::size_t next) {
    section_.tokens.push_back({kind, std::move(text)});
    return next;
  }

  std::size_t AddDateCode(std::string code, std::size_t next) {
    section_.is_date = true;
    return Add(Kind::kDate, std::move(code), next);
  }

  // "text" shown as it is.
  std::size_t ReadQuotedText(std::size_t i) {
    const std::size_t end = s_.find('"', i + 1);
    if (end == std::string_view::npos) return kMalformed;
    AddLiteral(section_.tokens, std::string(s_.substr(i + 1, end - i - 1)));
    return end + 1;
  }

  // The bytes of the character after the one at i, which applies to it ("\-", "_)", "*x"); 0 when
  // the code ends first. One character may take several UTF-8 bytes.
  std::size_t LengthOfNextCharacter(std::size_t i) const {
    return i + 1 < s_.size() ? platform::Utf8CharLength(s_, i + 1) : 0;
  }

  // "\x" and "!x": the character x shown as it is.
  std::size_t ReadEscapedCharacter(std::size_t i) {
    const std::size_t length = LengthOfNextCharacter(i);
    if (length == 0) return kMalformed;
    AddLiteral(section_.tokens, std::string(s_.substr(i + 1, length)));
    return i + 1 + length;
  }

  // "_x": a blank as wide as x, shown as one space.
  std::size_t ReadBlankAsWideAsNext(std::size_t i) {
    const std::size_t length = LengthOfNextCharacter(i);
    if (length == 0) return kMalformed;
    AddLiteral(section_.tokens, " ");
    return i + 1 + length;
  }

  // "*x" fills the cell with x: a cell of standard width shows none.
  std::size_t SkipFill(std::size_t i) const {
    const std::size_t length = LengthOfNextCharacter(i);
    if (length == 0) return kMalformed;
    return i + 1 + length;
  }

  std::size_t ReadBracket(std::size_t i) {
    const std::size_t end = s_.find(']', i);
    if (end == std::string_view::npos) return kMalformed;
    if (!ParseBracket(s_.substr(i + 1, end - i - 1), section_)) return kMalformed;
    return end + 1;
  }

  // A run of one of the letters y, m, d, h and s, in any case: "yyyy", "mmm", "h".
  std::size_t ReadDateCode(std::size_t i) {
    const char letter = platform::AsciiLowerChar(s_[i]);
    std::size_t j = i;
    while (j < s_.size() && platform::AsciiLowerChar(s_[j]) == letter) ++j;
    return AddDateCode(std::string(j - i, letter), j);
  }

  std::size_t ReadLiteralCharacter(std::size_t i) {
    const std::size_t length = platform::Utf8CharLength(s_, i);
    AddLiteral(section_.tokens, std::string(s_.substr(i, length)));
    return i + length;
  }

  std::string_view s_;
  Section section_;
};

// The code cut at each ";" outside quotes, brackets and escapes; nullopt for an open quote or
// bracket.
std::optional<std::vector<std::string_view>> SplitSections(std::string_view code) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  bool quote = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (quote) {
      if (c == '"') quote = false;
      continue;
    }
    if (c == '"')
      quote = true;
    else if (c == '\\' || c == '_' || c == '*' || c == '!')
      ++i;
    else if (c == '[') {
      std::size_t end = code.find(']', i);
      if (end == std::string_view::npos) return std::nullopt;
      i = end;
    } else if (c == ';') {
      parts.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quote) return std::nullopt;
  parts.push_back(code.substr(std::min(start, code.size())));
  return parts;
}

}  // namespace

std::optional<std::vector<Section>> ParseFormatSections(std::string_view code) {
  const std::optional<std::vector<std::string_view>> parts = SplitSections(code);
  if (!parts || parts->size() > 4) return std::nullopt;
  std::vector<Section> sections;
  for (std::string_view part : *parts) {
    std::optional<Section> section = SectionReader(part).Run();
    if (!section) return std::nullopt;
    sections.push_back(std::move(*section));
  }
  return sections;
}

}  // namespace office::excel
