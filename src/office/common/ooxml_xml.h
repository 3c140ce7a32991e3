// The XML of OOXML parts through pugixml: parsed as both engines read parts, written as both write
// them, and new elements placed where a schema's element order wants them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "office/common/zip_package.h"

namespace office::ooxml {

// How deep elements may nest in a part. Nothing real comes near it (a table in a table in a table
// is a dozen levels); it keeps what works on a parsed tree, pugixml's node removal among it, from
// recursing without bound.
inline constexpr int kMaxXmlDepth = 1000;

// Parses XML as the readers need it: whitespace-only text is kept where it is an element's only
// content; entity references other than the predefined and numeric ones are left unexpanded, and a
// document type declaration is no error but is not read; namespace prefixes are brought to the
// engines' spelling (UnifyNamespaces). False for text that is no well-formed XML.
// Throws office::Error: kFileCorrupt for elements nested deeper than kMaxXmlDepth, kOutOfMemory
// when memory runs out; the description names `part` (the part's name in messages).
bool ParseXml(pugi::xml_document& doc, std::string_view bytes, std::string_view part = "a part");
// What a parsed part holds, counted in the pass that checks its depth: its elements, and the bytes
// of its text (after entities are expanded).
struct XmlCounts {
  std::size_t elements = 0;
  std::size_t text_bytes = 0;
};
// ParseXml, counting what the part holds into `counts` when it parses.
bool ParseXml(pugi::xml_document& doc, std::string_view bytes, std::string_view part,
              XmlCounts& counts);
// Parses a part of the package as ParseXml does; false when there is no such part or it does not
// parse.
bool ParsePart(pugi::xml_document& doc, const ZipParts& parts, std::string_view name);
// Appends the elements of an XML fragment, parsed as ParseXml does, as children; false when it does
// not parse (what parsed before the fault may have been appended).
bool AppendFragment(pugi::xml_node parent, std::string_view xml);

// The document as the text of a part: the standalone UTF-8 declaration on a line of its own, then
// the XML without indentation, with every prefix it uses declared (DeclareUsedPrefixes).
std::string PartXml(const pugi::xml_document& doc);
// The element and all it holds as XML text, without declaration or indentation, declaring the
// prefixes its ancestors bound for it (DeclarationsToCarry).
std::string ElementXml(const pugi::xml_node& node);

// Where elements that an order table does not name stand among those it names.
enum class Unnamed {
  kFirst,  // before all named ones: passed over when a named element is inserted
  kLast,   // after all named ones
};
// Inserts a new element child before the first element child that comes after it in the order
// (the table lists element names in the schema's order).
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name,
                             std::span<const char* const> order, Unnamed unnamed);

}  // namespace office::ooxml
