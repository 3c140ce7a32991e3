// The failures the spreadsheet engine raises, by name: each throws office::Error with the number
// and the text the spreadsheet application gives for it, so that no file keeps its own thrower.
#pragma once

#include <string>

namespace office::excel {

// Error 1004 with the spreadsheet's text for what failed.
[[noreturn]] void ThrowExcelFailure(std::string text);
// Error 1004 for a workbook file that cannot be read: "The workbook is damaged: <what>."
[[noreturn]] void ThrowDamagedWorkbook(const std::string& what);
// Error 9: a collection has no member of that name or position.
[[noreturn]] void ThrowSubscriptOutOfRange();
// Error 91: an object the call needs is not there (no workbook open).
[[noreturn]] void ThrowObjectNotSet();

}  // namespace office::excel
