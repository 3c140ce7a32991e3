// Workbook files: telling a file's format from its content, opening it (legacy binary workbooks
// through LibreOffice, text files as one sheet) and saving through a new file renamed into place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "office/common/legacy_conversion.h"
#include "office/excel/files/workbook_content.h"

namespace office::excel {

enum class WorkbookFormat {
  kOoxml,      // a ZIP package (.xlsx content, whatever the name says)
  kLegacy,     // an OLE compound file holding a workbook stream (.xls from Excel 97-2003)
  kEncrypted,  // an OLE compound file holding a password-encrypted package
  kText,       // text: UTF-32 or UTF-16 with a byte-order mark, or bytes without a NUL
  kOther,      // anything else
};

// The format of a file from its bytes.
WorkbookFormat DetectWorkbookFormat(std::string_view bytes);

// Whether the file holds a legacy binary workbook, which opens only after conversion; false when
// it cannot be read.
bool IsLegacyWorkbookFile(const std::string& path);

// Whether the file holds text, which opens as a workbook of its fields; false when it cannot be
// read.
bool IsTextWorkbookFile(const std::string& path);

// The number of fields each line of a text file gives, row by row, as LoadWorkbookFile reads it
// with those one-line columns; none when the file is no text or cannot be read.
std::optional<std::vector<std::size_t>> TextFileRowWidths(
    const std::string& path, const std::vector<int>& one_line_columns = {});

// The formats a workbook is written in.
enum class SaveFormat {
  kXlsx,     // the workbook as .xlsx content
  kCsv,      // the active sheet as comma-separated text
  kTabText,  // the active sheet as tab-separated text
  kHtml,     // the whole workbook as one web page
};

// Reads a workbook file with its stored values (nothing is recalculated). A text file becomes
// one sheet named after the file (ReadTextWorkbook), its fields cut by commas when the name ends
// in ".csv" and by tabs otherwise, the fields of `text_columns` (1 is the first) kept as text,
// those of `one_line_columns` never running over a line end (TextLayout);
// `format`, when given, receives the format a Save writes it back in (text is written back as
// the text it was). Throws office::Error 1004 with a message
// naming the file when it does not exist or cannot be read, is damaged, is encrypted, is in a
// format that holds no workbook (text under an .xlsx name included), or is a legacy workbook
// that cannot be converted (the message then gives the converting command).
WorkbookContent LoadWorkbookFile(const std::string& path, CalcEngine& engine,
                                 const office::ConversionSettings& conversion,
                                 SaveFormat* format = nullptr,
                                 const std::vector<int>& text_columns = {},
                                 const std::vector<int>& one_line_columns = {});

// Reads a text file as one sheet named after the file, each line whole in column A of its row
// (ReadTextWorkbook without a separator; `quoted`: a line in double quotes is the text inside
// them). Throws office::Error 1004 naming the file when it does not exist or cannot be read,
// holds no text, or has more lines than a sheet has rows.
WorkbookContent LoadTextLines(const std::string& path, CalcEngine& engine, bool quoted);

// Writes the workbook in a format to the path through a new file renamed into place; a web page
// takes the file's name without its extension as its title. Throws office::Error 1004 naming the
// file when it cannot be written; an old file then stays.
void SaveWorkbookFile(const std::string& path, const WorkbookContent& content,
                      SaveFormat format = SaveFormat::kXlsx);

}  // namespace office::excel
