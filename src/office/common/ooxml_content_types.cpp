/*
 * Keeps [Content_Types].xml as a pugixml tree edited in place. Default entries are found by
 * walking the Types children, and Override entries through an index from part name to node. Read
 * parses the part and builds that index, while the constructor starts an empty Types element in
 * the content-types namespace. The tree and the index agree only while edits go through these
 * methods. Callers pass part names without the leading slash, and one is added for lookup.
 */
#include "office/common/ooxml_content_types.h"

#include <pugixml.hpp>

#include "office/common/ooxml_package.h"
#include "office/common/ooxml_xml.h"
#include "platform/case_folding.h"

namespace office::ooxml {
namespace {

constexpr const char* kContentTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";

// Returns the first child of that name whose attribute equals the value exactly, with case
// counting, or a null node when there is none, which tests false.
pugi::xml_node Entry(pugi::xml_node types, const char* kind, const char* key,
                     std::string_view value) {
  for (pugi::xml_node n : types.children(kind))
    if (value == n.attribute(key).as_string()) return n;
  return {};
}

}  // namespace

ContentTypes::ContentTypes() : doc_(std::make_unique<pugi::xml_document>()) {
  doc_->append_child("Types").append_attribute("xmlns").set_value(kContentTypesNamespace);
}

ContentTypes ContentTypes::Read(const ZipParts& parts) {
  ContentTypes types;
  auto doc = std::make_unique<pugi::xml_document>();
  // A part that fails to parse or lacks a Types root leaves the empty tree from the constructor
  // and loaded_ false.
  if (ParsePart(*doc, parts, kContentTypesPart) && doc->child("Types")) {
    types.doc_ = std::move(doc);
    types.loaded_ = true;
    types.IndexOverrides();
  }
  return types;
}

void ContentTypes::IndexOverrides() {
  overrides_.clear();
  // try_emplace keeps the first Override of a repeated PartName, which is the same entry that
  // RemoveOverride falls back to.
  for (pugi::xml_node n : doc_->child("Types").children("Override"))
    overrides_.try_emplace(n.attribute("PartName").as_string(), n.internal_object());
}

ContentTypes::ContentTypes(ContentTypes&&) noexcept = default;
ContentTypes& ContentTypes::operator=(ContentTypes&&) noexcept = default;
ContentTypes::~ContentTypes() = default;

bool ContentTypes::HasDefault(std::string_view extension) const {
  return static_cast<bool>(Entry(doc_->child("Types"), "Default", "Extension", extension));
}

void ContentTypes::EnsureDefault(std::string_view extension, std::string_view content_type) {
  if (HasDefault(extension)) return;
  pugi::xml_node d = doc_->child("Types").prepend_child("Default");
  d.append_attribute("Extension").set_value(std::string(extension).c_str());
  d.append_attribute("ContentType").set_value(std::string(content_type).c_str());
}

bool ContentTypes::HasOverride(std::string_view part) const {
  return overrides_.count("/" + std::string(part)) != 0;
}

void ContentTypes::SetOverride(std::string_view part, std::string_view content_type) {
  const std::string name = "/" + std::string(part);
  const std::string type(content_type);
  pugi::xml_node types = doc_->child("Types");
  if (const auto it = overrides_.find(name); it != overrides_.end()) {
    // Only the first entry of the name is updated, and any later duplicates keep their own type.
    pugi::xml_node o(it->second);
    if (pugi::xml_attribute a = o.attribute("ContentType"))
      a.set_value(type.c_str());
    else
      o.append_attribute("ContentType").set_value(type.c_str());
    return;
  }
  pugi::xml_node o = types.append_child("Override");
  o.append_attribute("PartName").set_value(name.c_str());
  o.append_attribute("ContentType").set_value(type.c_str());
  overrides_.emplace(name, o.internal_object());
}

void ContentTypes::RemoveOverride(std::string_view part) {
  const auto it = overrides_.find("/" + std::string(part));
  if (it == overrides_.end()) return;
  pugi::xml_node types = doc_->child("Types");
  types.remove_child(pugi::xml_node(it->second));
  // A later entry of the same name, if the part repeats one, stands in its place.
  const std::string name = it->first;
  // The name is copied first because erasing the entry invalidates it->first.
  overrides_.erase(it);
  if (pugi::xml_node o = Entry(types, "Override", "PartName", name))
    overrides_.emplace(name, o.internal_object());
}

std::string ContentTypes::TypeOf(std::string_view part) const {
  pugi::xml_node types = doc_->child("Types");
  if (const auto it = overrides_.find("/" + std::string(part)); it != overrides_.end())
    return pugi::xml_node(it->second).attribute("ContentType").as_string();
  const std::size_t slash = part.rfind('/');
  const std::size_t dot = part.rfind('.');
  // There is no extension when there is no dot or the last dot lies in a folder name: "a.b/c"
  // gives none, and "word/x.XML" gives "XML".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  const std::string_view extension = part.substr(dot + 1);
  for (pugi::xml_node d : types.children("Default")) {
    // Unlike HasDefault, this match ignores ASCII case, so "XML" finds a Default written for
    // "xml".
    if (platform::EqualsNoCaseAscii(d.attribute("Extension").as_string(), extension))
      return d.attribute("ContentType").as_string();
  }
  return {};
}

std::string ContentTypes::Xml() const {
  return PartXml(*doc_);
}

}  // namespace office::ooxml
