// A package the engine wrote, read for what its document part refers to: the bytes of each
// picture, the list format of each numbered paragraph, the text of each footnote.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/common/zip_package.h"

namespace corvane::testing {

class SavedPackage {
 public:
  explicit SavedPackage(const std::string& bytes)
      : parts_(office::ReadZip(bytes, 1)),
        rels_(office::ooxml::Relationships::Read(parts_, "word/document.xml")) {
    office::ooxml::ParsePart(document_, parts_, "word/document.xml");
    if (const auto* r = rels_.FindByType("/numbering"))
      office::ooxml::ParsePart(numbering_, parts_, r->target);
    if (const auto* r = rels_.FindByType("/footnotes"))
      office::ooxml::ParsePart(footnotes_, parts_, r->target);
  }

  // Every element of the document part of that name, in order.
  std::vector<pugi::xml_node> All(const char* name) const {
    std::vector<pugi::xml_node> out;
    for (const auto& x : document_.select_nodes((std::string("//") + name).c_str()))
      out.push_back(x.node());
    return out;
  }
  // The bytes of the part each picture's relationship leads to ("<none>" for a dangling one).
  std::vector<std::string> Pictures() const {
    std::vector<std::string> out;
    for (const pugi::xml_node blip : All("a:blip")) {
      std::string bytes = "<none>";
      for (const auto& r : rels_.All()) {
        if (r.id != blip.attribute("r:embed").value()) continue;
        if (const std::string* b = office::ooxml::FindPart(parts_, r.target)) bytes = *b;
      }
      out.push_back(bytes);
    }
    return out;
  }
  // The level-0 number format of each numbered paragraph's list ("<none>" for a dangling numId).
  std::vector<std::string> ListFormats() const {
    std::vector<std::string> out;
    const pugi::xml_node root = numbering_.document_element();
    for (const pugi::xml_node id : All("w:numId")) {
      std::string format = "<none>";
      const pugi::xml_node num =
          root.find_child_by_attribute("w:num", "w:numId", id.attribute("w:val").value());
      const pugi::xml_node abstract =
          root.find_child_by_attribute("w:abstractNum", "w:abstractNumId",
                                       num.child("w:abstractNumId").attribute("w:val").value());
      if (num && abstract)
        format = abstract.child("w:lvl").child("w:numFmt").attribute("w:val").value();
      out.push_back(format + " " + id.attribute("w:val").value());
    }
    return out;
  }
  // The nsid of each list definition, which tells lists apart.
  std::vector<std::string> ListNsids() const {
    std::vector<std::string> out;
    for (const pugi::xml_node a : numbering_.document_element().children("w:abstractNum"))
      out.push_back(a.child("w:nsid").attribute("w:val").value());
    return out;
  }
  // The text of the note each footnote reference names ("<none>" for a dangling one).
  std::vector<std::string> Footnotes() const {
    std::vector<std::string> out;
    for (const pugi::xml_node ref : All("w:footnoteReference")) {
      const pugi::xml_node note = footnotes_.document_element().find_child_by_attribute(
          "w:footnote", "w:id", ref.attribute("w:id").value());
      std::string text = note ? note.child("w:p").last_child().child_value("w:t") : "<none>";
      if (text.starts_with(' ')) text.erase(0, 1);
      out.push_back(text);
    }
    return out;
  }
  const office::ZipParts& Parts() const { return parts_; }

 private:
  office::ZipParts parts_;
  office::ooxml::Relationships rels_;
  pugi::xml_document document_, numbering_, footnotes_;
};

}  // namespace corvane::testing
