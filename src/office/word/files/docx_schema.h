// What the .docx reader and writer share beyond the package layer: the element orders that
// WordprocessingML requires, and attribute values read as numbers and toggles.
#pragma once

#include <pugixml.hpp>

namespace office::word::docx {

// Element orders of the schema: CT_RPr, CT_PPr, CT_SectPr, CT_Style, CT_Settings.
enum class Order { kRunProperties, kParagraphProperties, kSectionProperties, kStyle, kSettings };
// Reorders the element children of a node into the schema's order (children the table does not
// name keep their place relative to each other, after the named ones).
void SortChildren(pugi::xml_node node, Order order);
// Inserts a new element child where the schema's order puts it (children the table does not name
// are passed over).
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name, Order order);

// Attribute values as numbers: the leading integer or decimal number of the text, else fallback.
long AttrLong(const pugi::xml_node& node, const char* attr, long fallback);
double AttrDouble(const pugi::xml_node& node, const char* attr, double fallback);
// A toggle property (<w:b/>, <w:b w:val="0"/>): true unless its value says false.
bool Toggle(const pugi::xml_node& node);

}  // namespace office::word::docx
