#include "office/excel/files/text_reader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "office/excel/calc/failures.h"
#include "platform/utf8.h"
#include "platform/windows1252.h"

namespace office::excel {
namespace {

constexpr std::size_t kMaxSheetNameChars = 31;

// UTF-16 bytes (after the byte-order mark) as UTF-8; a lone surrogate and an odd last byte
// become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (first << 8 | second) : (second << 8 | first);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    platform::AppendUtf8(out, c);  // a lone surrogate comes out as U+FFFD
  }
  if (i < bytes.size()) platform::AppendUtf8(out, 0xFFFD);
  return out;
}

// UTF-32 bytes (after the byte-order mark) as UTF-8; a value that is no character and a cut-short
// last unit become U+FFFD.
std::string Utf32ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    char32_t c = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto byte = static_cast<unsigned char>(bytes[i + (big_endian ? k : 3 - k)]);
      c = c << 8 | byte;
    }
    platform::AppendUtf8(out, c);
  }
  if (i < bytes.size()) platform::AppendUtf8(out, 0xFFFD);
  return out;
}

// The text without the byte-order marks it starts with: a file saved twice with one holds two.
std::string WithoutByteOrderMarks(std::string text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::size_t marks = 0;
  while (std::string_view(text).substr(marks).starts_with(kMark)) marks += kMark.size();
  text.erase(0, marks);
  return text;
}

// The name a sheet of a text file gets: the characters a sheet name cannot hold become "_", and
// the name is cut to 31 characters.
std::string SheetNameFor(const std::string& name) {
  std::u32string chars = platform::DecodeUtf8(name);
  if (chars.size() > kMaxSheetNameChars) chars.resize(kMaxSheetNameChars);
  for (char32_t& c : chars) {
    if (std::u32string_view(U":\\/?*[]").find(c) != std::u32string_view::npos) c = U'_';
  }
  return chars.empty() ? "Sheet1" : platform::EncodeUtf8(chars);
}

// Puts one field into a cell as typed, except that nothing becomes a formula: a field beginning
// with "=" or "'" stays the text it is.
void EnterField(Book& book, SheetId sheet, CellAddress at, const std::string& field, bool as_text) {
  if (field.empty()) return;
  if (as_text || field[0] == '=' || field[0] == '\'') {
    book.SetValue(sheet, at, Value::Text(field));
  } else {
    book.Enter(sheet, at, field);
  }
}

struct Quoted {
  std::string text;
  std::size_t end = 0;  // just after the closing quote
  bool over_line_end = false;
};

// The field in the quotes that open at `at`; none when the quote is never closed, or when the
// field runs over a line end and its closing quote is followed by anything but a separator or a
// line end: such a quote is a stray character, not the start of a field.
std::optional<Quoted> QuotedField(std::string_view text, std::size_t at,
                                  std::optional<char> separator) {
  Quoted quoted;
  bool& over_line_end = quoted.over_line_end;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '"') {
      over_line_end = over_line_end || c == '\r' || c == '\n';
      quoted.text += c;
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      quoted.text += '"';
      ++i;
    } else {
      quoted.end = i + 1;
      if (over_line_end && quoted.end < text.size()) {
        const char next = text[quoted.end];
        if (next != '\r' && next != '\n' && !(separator && next == *separator)) return std::nullopt;
      }
      return quoted;
    }
  }
  return std::nullopt;
}

bool Holds(const std::vector<int>& columns, std::size_t column) {
  return std::find(columns.begin(), columns.end(), static_cast<int>(column)) != columns.end();
}

}  // namespace

std::string DecodeTextFile(std::string_view bytes) {
  constexpr std::string_view kUtf32Big("\0\0\xFE\xFF", 4), kUtf32Little("\xFF\xFE\0\0", 4);
  if (bytes.starts_with(kUtf32Little))
    return WithoutByteOrderMarks(Utf32ToUtf8(bytes.substr(4), false));
  if (bytes.starts_with(kUtf32Big))
    return WithoutByteOrderMarks(Utf32ToUtf8(bytes.substr(4), true));
  if (bytes.starts_with("\xFF\xFE"))
    return WithoutByteOrderMarks(Utf16ToUtf8(bytes.substr(2), false));
  if (bytes.starts_with("\xFE\xFF"))
    return WithoutByteOrderMarks(Utf16ToUtf8(bytes.substr(2), true));
  while (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return platform::ToUtf8(bytes);
}

std::vector<std::vector<std::string>> SplitFields(std::string_view text, const TextLayout& layout) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto ends_field = [&](char c) {
    return c == '\r' || c == '\n' || (layout.separator && c == *layout.separator);
  };
  while (i < n) {
    // One field, from its first character.
    if (layout.quoted && text[i] == '"') {
      auto quoted = QuotedField(text, i, layout.separator);
      // A name or an identity is one line: a quote that would run one over a line end is a stray
      // character, and the lines after it are read as the records they are.
      if (quoted && quoted->over_line_end && Holds(layout.one_line_columns, row.size() + 1)) {
        quoted.reset();
      }
      if (quoted) {
        field = std::move(quoted->text);
        i = quoted->end;
      }
    }
    while (i < n && !ends_field(text[i])) field += text[i++];
    row.push_back(std::move(field));
    field.clear();
    if (i >= n) break;
    if (text[i] != '\r' && text[i] != '\n') {  // the separator
      ++i;
      if (i == n) row.emplace_back();  // a separator at the very end: one more empty field
      continue;
    }
    // A line end: CR LF, LF or CR.
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    ++i;
    rows.push_back(std::move(row));
    row.clear();
  }
  if (!row.empty()) rows.push_back(std::move(row));
  return rows;
}

WorkbookContent ReadTextWorkbook(std::string_view text, const TextLayout& layout,
                                 const std::string& sheet_name, CalcEngine& engine) {
  const std::vector<std::vector<std::string>> rows = SplitFields(text, layout);
  if (rows.size() > static_cast<std::size_t>(kMaxRows))
    ThrowExcelFailure("The file holds more lines than a sheet has rows (" +
                      std::to_string(kMaxRows) + ").");
  WorkbookContent content(engine);
  Book& book = *content.book;
  const SheetId sheet = book.AddSheet(SheetNameFor(sheet_name));
  book.BeginLoad();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() > static_cast<std::size_t>(kMaxColumns)) {
      ThrowExcelFailure("Line " + std::to_string(r + 1) +
                        " of the file holds more fields than a sheet has columns (" +
                        std::to_string(kMaxColumns) + ").");
    }
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const bool as_text = Holds(layout.text_columns, c + 1);
      EnterField(book, sheet, CellAddress{static_cast<int>(r), static_cast<int>(c)}, rows[r][c],
                 as_text);
    }
  }
  book.EndLoad();
  return content;
}

}  // namespace office::excel
