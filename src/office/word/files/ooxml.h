// What the .docx reader and writer share: the ZIP container (through libzip), XML text (through
// pugixml), package relationships, and the element orders that WordprocessingML requires.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace office::word::ooxml {

using Parts = std::vector<std::pair<std::string, std::string>>;

// The entries of a ZIP archive, in order. Throws office::Error(kFileCorrupt) for a damaged archive
// or one that unpacks to more than limit bytes.
Parts ReadZip(std::string_view bytes, std::size_t limit = std::size_t{1} << 30);
// A ZIP archive of the parts, compressed. Throws office::Error(kFileCorrupt) when libzip fails.
std::string WriteZip(const Parts& parts);

// Parses XML as the readers need it (whitespace-only text kept where it is an element's only
// content). Returns false for text that is no well-formed XML.
bool ParseXml(pugi::xml_document& doc, std::string_view bytes);
// The element and all it holds as XML text, without declaration or indentation.
std::string NodeToString(const pugi::xml_node& node);
// The whole document as XML text with its declaration.
std::string DocumentToString(const pugi::xml_document& doc);
// Appends the elements of an XML fragment as children; false when it does not parse.
bool AppendFragment(pugi::xml_node parent, std::string_view xml);

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // resolved to a part name for internal targets; as written for external
  bool external = false;
};
// The name of the relationships part of a part ("word/_rels/document.xml.rels").
std::string RelsPartName(std::string_view part);
// The relationships of a part, with internal targets resolved against the part's folder.
std::vector<Relationship> ReadRelationships(const Parts& parts, std::string_view part);
// The first relationship whose type ends with the suffix ("/styles"), or null.
const Relationship* FindRelationship(const std::vector<Relationship>& rels,
                                     std::string_view type_suffix);

// Element orders of the schema: CT_RPr, CT_PPr, CT_SectPr, CT_Style, CT_Settings.
enum class Order { kRunProperties, kParagraphProperties, kSectionProperties, kStyle, kSettings };
// Reorders the element children of a node into the schema's order (children the table does not
// name keep their place relative to each other, after the named ones).
void SortChildren(pugi::xml_node node, Order order);
// Inserts a new element child where the schema's order puts it.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name, Order order);

// Attribute values as numbers: the leading integer or decimal number of the text, else fallback.
long AttrLong(const pugi::xml_node& node, const char* attr, long fallback);
double AttrDouble(const pugi::xml_node& node, const char* attr, double fallback);
// A toggle property (<w:b/>, <w:b w:val="0"/>): true unless its value says false.
bool Toggle(const pugi::xml_node& node);

}  // namespace office::word::ooxml
