// Text files read as workbooks: downloads (comma- or tab-separated fields) and plain text (one
// line a row). A download is outside data: its fields are taken as typed values, and none of them
// is ever a formula.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// The text of a file as UTF-8: UTF-8 with or without a byte-order mark, UTF-32 and UTF-16 (either
// byte order) with one, and otherwise Windows-1252 when the bytes are not valid UTF-8. The text
// starts after every byte-order mark it begins with.
std::string DecodeTextFile(std::string_view bytes);

// How a text is cut into fields.
struct TextLayout {
  std::optional<char> separator;  // none: a line is one field
  bool quoted = true;             // whether double quotes enclose fields
  // Columns (1 is the first) whose fields are kept as the text they are, never converted.
  std::vector<int> text_columns = {};
  // Columns (1 is the first) whose fields each hold one line, such as names and identities.
  std::vector<int> one_line_columns = {};
};

// The rows of fields of a text. Rows end at CR LF, LF or CR, fields at the separator; with
// quotes, a field that begins with a double quote runs to the closing quote and may hold
// separators, line breaks and doubled quotes (one quote each), and text after the closing quote
// belongs to the field. A quoted field that is closed and well formed is one field whatever the
// lines it runs over hold. A quote that is never closed, one whose field runs over a line end and
// whose closing quote is followed by anything but a separator or line end, and one whose field
// would run over a line end in a one-line column of the layout, opens no quoted field: it is a
// character of a field that ends at the next separator or line end, so a stray quote cannot
// swallow the lines after it, and each of them is the row it reads as (a damaged, short line
// too). A line end at the very end of the text starts no row.
std::vector<std::vector<std::string>> SplitFields(std::string_view text, const TextLayout& layout);

// A workbook of one sheet named `sheet_name` (cut to what a sheet name holds) whose cells hold the
// fields of the text, cut as SplitFields cuts them. A field is converted as typed (numbers,
// dates, TRUE, errors), except that one beginning with "=" or "'", or one in a text column of the
// layout, stays the text it is. Throws
// office::Error 1004 when the text has more rows or fields than a sheet holds.
WorkbookContent ReadTextWorkbook(std::string_view text, const TextLayout& layout,
                                 const std::string& sheet_name, CalcEngine& engine);

}  // namespace office::excel
