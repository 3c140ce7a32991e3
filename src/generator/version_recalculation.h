// What recalculating a document from the testbank workbook needs, whether into versions or into
// question-set alternates: the program's add-in and the workbook in the Excel instance, the
// endings of a set-up family's members, and the check of LINK field results for spreadsheet errors.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "generator/request_context.h"
#include "office/excel/object_model/application.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"

namespace generator {

// The endings of the members of a set-up family ("mm" is none).
inline constexpr std::array<const char*, 13> kSetUpSuffixes = {
    "am", "bm", "cm", "dm", "em", "fm", "gm", "hm", "im", "jm", "km", "lm", "nm"};

// True when a field's result shows a spreadsheet error.
bool ShowsError(const std::string& result);

// The index of the first field of the list, from `from` on, that shows an error.
std::optional<long> FirstError(const office::word::Fields& fields, long from = 1);

// Updates the fields. A LINK field that the workbook could not answer throws 4198 naming `where`,
// since its number would be one of another calculation.
void UpdateFields(office::word::Fields fields, const std::string& where);

// Makes sure the program's add-in is installed in `xl`, running the data folder's loader when the
// add-in is not listed (a loader that fails tells the teacher, quits `xl`, shows `word` through the
// teacher-copies helper and ends the program), and opens the testbank workbook `workbook_path`
// without updating links, with the workbook password setting. Returns the failure of opening the
// workbook, if any, for the caller to raise where its handler expects it.
std::optional<office::Error> SetUpAddInsAndOpenWorkbook(RequestContext& context,
                                                        office::excel::Application& xl,
                                                        office::word::Application& word,
                                                        const std::string& workbook_path);

}  // namespace generator
