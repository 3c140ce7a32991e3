// The relationships of a part (or of the package itself), as its relationships part holds them:
// read with internal targets resolved to part names, and edited so that what the engines do not
// touch is written back as it was read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "office/common/zip_package.h"

namespace pugi {
class xml_document;
}

namespace office::ooxml {

// The namespace of relationships parts.
inline constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// The namespace of the relationship ids that parts refer to (xmlns:r); a part's relationship type
// is this namespace, "/" and the kind of part.
inline constexpr const char* kPartRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The full type URI of a relationship to a kind of part: "officeDocument", "styles", "worksheet".
std::string RelationshipType(std::string_view kind);

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // a part name for internal targets; as written for external ones
  bool external = false;
};

class Relationships {
 public:
  // No relationships yet, of the part `source` ("" for the package).
  explicit Relationships(std::string_view source = "");
  // The relationships of `source` as the package holds them; none when it has no relationships
  // part, or one that does not parse or whose root is no Relationships element.
  static Relationships Read(const ZipParts& parts, std::string_view source);
  // The relationships of `source` from the bytes of its relationships part (null: the package has
  // none), as Read reads them: for callers that find parts without a walk of the package.
  static Relationships FromBytes(std::string_view source, const std::string* bytes);
  Relationships(Relationships&&) noexcept;
  Relationships& operator=(Relationships&&) noexcept;
  ~Relationships();

  // Whether they were read from a relationships part of the package.
  bool Loaded() const { return loaded_; }
  // The name of the relationships part they belong in ("xl/_rels/workbook.xml.rels").
  std::string PartName() const;

  // All of them, in the order of the part.
  const std::vector<Relationship>& All() const { return all_; }
  // The first whose type ends with the suffix ("/styles"), or null.
  const Relationship* FindByType(std::string_view type_suffix) const;
  // Whether one has this id.
  bool HasId(std::string_view id) const;

  // Appends an internal relationship; the target is written as given (a part name with a leading
  // "/", or relative to the source's folder).
  void Add(const std::string& id, const std::string& type, const std::string& target);
  // Appends a relationship to an external target (TargetMode="External"), written as given.
  void AddExternal(const std::string& id, const std::string& type, const std::string& target);
  // Removes all whose type ends with the suffix.
  void RemoveByType(std::string_view type_suffix);
  // The relationships part's text.
  std::string Xml() const;

 private:
  void Index();

  std::string source_;
  std::unique_ptr<pugi::xml_document> doc_;
  std::vector<Relationship> all_;
  bool loaded_ = false;
};

}  // namespace office::ooxml
