// The content types of a package's parts, as its [Content_Types].xml declares them: Default
// entries by file extension and Override entries by part name. Edited in place, so that what the
// engines do not touch is written back as it was read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "office/common/zip_package.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace office::ooxml {

class ContentTypes {
 public:
  // No declarations yet.
  ContentTypes();
  // The package's declarations; none when it has no content types part, or one that does not parse
  // or whose root is no Types element.
  static ContentTypes Read(const ZipParts& parts);
  ContentTypes(ContentTypes&&) noexcept;
  ContentTypes& operator=(ContentTypes&&) noexcept;
  ~ContentTypes();

  // Whether they were read from the package.
  bool Loaded() const { return loaded_; }

  // Whether a Default entry names the extension ("xml"), compared as written.
  bool HasDefault(std::string_view extension) const;
  // Adds a Default entry ahead of all other entries when the extension has none yet.
  void EnsureDefault(std::string_view extension, std::string_view content_type);
  // Whether an Override entry names the part ("xl/workbook.xml"), compared as written.
  bool HasOverride(std::string_view part) const;
  // Sets the content type of the part's Override entry, appending the entry when there is none.
  void SetOverride(std::string_view part, std::string_view content_type);
  // Removes the part's Override entry; nothing happens when it has none.
  void RemoveOverride(std::string_view part);
  // The content type of a part: its Override entry's, else the Default entry's for its extension
  // (compared without regard to case); "" when neither says.
  std::string TypeOf(std::string_view part) const;

  // The content types part's text.
  std::string Xml() const;

 private:
  void IndexOverrides();

  std::unique_ptr<pugi::xml_document> doc_;
  // The Override entries by part name ("/word/document.xml"), the first of each: a package of
  // many parts is looked up in without a walk of them all.
  std::unordered_map<std::string, pugi::xml_node_struct*> overrides_;
  bool loaded_ = false;
};

}  // namespace office::ooxml
