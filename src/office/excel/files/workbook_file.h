// Workbook files: telling a file's format from its content, opening it (legacy binary workbooks
// through LibreOffice) and saving through a new file renamed into place.
#pragma once

#include <string>

#include "office/common/legacy_conversion.h"
#include "office/excel/files/workbook_content.h"

namespace office::excel {

enum class WorkbookFormat {
  kOoxml,      // a ZIP package (.xlsx content, whatever the name says)
  kLegacy,     // an OLE compound file holding a workbook stream (.xls from Excel 97-2003)
  kEncrypted,  // an OLE compound file holding a password-encrypted package
  kOther,      // anything else
};

// The format of a file from its bytes.
WorkbookFormat DetectWorkbookFormat(std::string_view bytes);

// Reads a workbook file with its stored values (nothing is recalculated). Throws office::Error
// 1004 with a message naming the file when it does not exist or cannot be read, is damaged, is
// encrypted, is in a format that holds no workbook, or is a legacy workbook that cannot be
// converted (the message then gives the converting command).
WorkbookContent LoadWorkbookFile(const std::string& path, CalcEngine& engine,
                                 const office::ConversionSettings& conversion);

// Writes the workbook as .xlsx content to the path through a new file renamed into place.
// Throws office::Error 1004 naming the file when it cannot be written; an old file then stays.
void SaveWorkbookFile(const std::string& path, const WorkbookContent& content);

}  // namespace office::excel
