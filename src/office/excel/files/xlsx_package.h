// What the .xlsx reader and writer share: finding parts of a package, reading relationships and
// XML parts, and writing XML text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "office/common/zip_package.h"

namespace office::excel::xlsx {

inline constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kPackageRelNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // a part name for internal targets, as written for external ones
  bool external = false;
};

// Text as a cell text is stored: characters XML 1.0 cannot carry become "_xHHHH_", and an
// underscore that would read as such an escape becomes "_x005F_".
std::string EscapeCellText(std::string_view text);
// The stored form read back: every "_xHHHH_" becomes its character.
std::string UnescapeCellText(std::string_view text);

// The bytes of a part, or null when the package has none of that name.
const std::string* FindPart(const office::ZipParts& parts, std::string_view name);
// The relationships part of a part ("xl/_rels/workbook.xml.rels"; "_rels/.rels" for "").
std::string RelsPartName(std::string_view part);
// The relationships of a part (none when it has no relationships part or it does not parse),
// internal targets resolved against the part's folder.
std::vector<Relationship> ReadRelationships(const office::ZipParts& parts, std::string_view part);
// The first relationship whose type ends with the suffix ("/styles"), or null.
const Relationship* FindRelationship(const std::vector<Relationship>& rels,
                                     std::string_view type_suffix);
// Parses a part; false when it is missing or no well-formed XML.
bool LoadXml(pugi::xml_document& doc, const std::string* bytes);
// The document as XML text with its declaration.
std::string XmlText(const pugi::xml_document& doc);
// Inserts a new child element where the order table puts it among the existing children
// (elements the table does not name count as coming last).
pugi::xml_node InsertOrdered(pugi::xml_node parent, const char* name,
                             const std::vector<std::string_view>& order);

}  // namespace office::excel::xlsx
