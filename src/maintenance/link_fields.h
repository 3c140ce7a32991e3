// The LINK fields of a testbank document as the link repair jobs of the maintenance menu see them:
// the workbook path a link names, paths compared as the link source resolves them, and a text
// replaced inside LINK field codes only, never in the question text or in other fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "office/word/object_model/document.h"
#include "office/word/object_model/fields.h"

namespace maintenance {

// The workbook path of a LINK field code as it stands in the code (backslashes doubled, as codes
// write them): the quoted argument that names the link's file. Nullopt for a field of another
// kind and for a LINK code whose file argument is not quoted.
std::optional<std::string> LinkPathInCode(std::string_view code);

// A path as a field code writes it: every backslash doubled, a double quote escaped.
std::string FieldCodeForm(std::string_view path);

// Whether two paths, each in field-code form or not, name the same workbook as the link source
// compares them: both made local paths (every backslash, doubled or not, a separator), absolute
// and normal, and compared without regard to case. An empty path names no workbook.
bool SameLinkPath(std::string_view a, std::string_view b);

// The document's first link: its first LINK field that names a workbook path, else its first
// LINK field; nullopt when it has none.
std::optional<office::word::Field> FirstLink(const office::word::Document& doc);

// The workbook path of the first link, as it stands in its code; empty when the document has no
// LINK field that names one.
std::string FirstLinkPath(const office::word::Document& doc);

// Replaces every occurrence of `from` by `to` inside the codes of the document's LINK fields, with
// Word's Find and Replace run on each code (ClearFormatting, Text, Replacement.Text, Forward, the
// case rule, replace all); the field codes must be shown. Nothing outside LINK codes changes.
void ReplaceInLinkCodes(const office::word::Document& doc, const std::string& from,
                        const std::string& to, bool match_case);

}  // namespace maintenance
