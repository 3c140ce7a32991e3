/*
 * Keeps a part's relationships in two forms that must stay in step: a pugixml document, which Xml
 * writes back, and the all_ vector of parsed entries, which the lookups read. Read and FromBytes
 * parse the relationships part. When it is missing or unusable they keep an empty Relationships
 * root. Index rebuilds the vector from the document. Add and AddExternal append to both forms at
 * once, while RemoveByType edits the document and then re-indexes.
 */
#include "office/common/ooxml_relationships.h"

#include <pugixml.hpp>

#include "office/common/ooxml_package.h"
#include "office/common/ooxml_xml.h"

namespace office::ooxml {

std::string RelationshipType(std::string_view kind) {
  // For example, the kind "styles" gives kPartRelationshipsNamespace followed by "/styles".
  return std::string(kPartRelationshipsNamespace) + "/" + std::string(kind);
}

Relationships::Relationships(std::string_view source)
    : source_(source), doc_(std::make_unique<pugi::xml_document>()) {
  // The root and its namespace exist from the start, so a set that is never loaded still writes as
  // an empty relationships part.
  doc_->append_child("Relationships").append_attribute("xmlns").set_value(kRelationshipsNamespace);
}

Relationships Relationships::Read(const ZipParts& parts, std::string_view source) {
  return FromBytes(source, FindPart(parts, RelsPartName(source)));
}

Relationships Relationships::FromBytes(std::string_view source, const std::string* bytes) {
  Relationships rels(source);
  // Parsing goes into a separate document, so on failure the set keeps the constructor's empty
  // root and Loaded stays false; ParseXml can still throw for over-deep nesting or lack of memory.
  auto doc = std::make_unique<pugi::xml_document>();
  if (bytes && ParseXml(*doc, *bytes, "the part " + RelsPartName(source)) &&
      doc->child("Relationships")) {
    rels.doc_ = std::move(doc);
    rels.loaded_ = true;
    rels.Index();
  }
  return rels;
}

Relationships::Relationships(Relationships&&) noexcept = default;
Relationships& Relationships::operator=(Relationships&&) noexcept = default;
Relationships::~Relationships() = default;

std::string Relationships::PartName() const {
  return RelsPartName(source_);
}

void Relationships::Index() {
  all_.clear();
  // Missing attributes read as empty strings. Internal targets become part names resolved against
  // source_, and external ones keep their text as written.
  for (pugi::xml_node r : doc_->child("Relationships").children("Relationship")) {
    Relationship rel;
    rel.id = r.attribute("Id").as_string();
    rel.type = r.attribute("Type").as_string();
    rel.external = std::string_view(r.attribute("TargetMode").as_string()) == "External";
    const std::string target = r.attribute("Target").as_string();
    rel.target = rel.external ? target : ResolveTarget(source_, target);
    all_.push_back(std::move(rel));
  }
}

const Relationship* Relationships::FindByType(std::string_view type_suffix) const {
  for (const Relationship& r : all_)
    if (std::string_view(r.type).ends_with(type_suffix)) return &r;
  return nullptr;
}

bool Relationships::HasId(std::string_view id) const {
  for (const Relationship& r : all_)
    if (r.id == id) return true;
  return false;
}

void Relationships::Add(const std::string& id, const std::string& type, const std::string& target) {
  pugi::xml_node r = doc_->child("Relationships").append_child("Relationship");
  r.append_attribute("Id").set_value(id.c_str());
  r.append_attribute("Type").set_value(type.c_str());
  r.append_attribute("Target").set_value(target.c_str());
  // The XML keeps the target as given, while the index holds it resolved, as Index would read it
  // back; no check is made for a duplicate id.
  all_.push_back({id, type, ResolveTarget(source_, target), false});
}

void Relationships::AddExternal(const std::string& id, const std::string& type,
                                const std::string& target) {
  pugi::xml_node r = doc_->child("Relationships").append_child("Relationship");
  r.append_attribute("Id").set_value(id.c_str());
  r.append_attribute("Type").set_value(type.c_str());
  r.append_attribute("Target").set_value(target.c_str());
  r.append_attribute("TargetMode").set_value("External");
  all_.push_back({id, type, target, true});
}

void Relationships::RemoveByType(std::string_view type_suffix) {
  pugi::xml_node root = doc_->child("Relationships");
  for (pugi::xml_node r = root.child("Relationship"); r;) {
    // The next sibling is taken before removal, since r cannot be followed once it has been
    // removed.
    const pugi::xml_node next = r.next_sibling("Relationship");
    if (std::string_view(r.attribute("Type").as_string()).ends_with(type_suffix))
      root.remove_child(r);
    r = next;
  }
  // Rebuilding from the document keeps all_ in the same order as the written part.
  Index();
}

std::string Relationships::Xml() const {
  return PartXml(*doc_);
}

}  // namespace office::ooxml
