// What a copied piece of a story refers to outside the story, taken from the package it was copied
// from: the relationships its objects name and the parts they lead to (pictures, embedded objects,
// charts), the definitions of its lists and its footnotes and endnotes. The model only holds them;
// the file layer gathers them on a copy and brings them into the target's package on a paste,
// under names and ids free there.
#pragma once

#include <string>
#include <vector>

namespace office::word {

// A relationship of a part of the source package, as its relationships part held it.
struct CarriedRelationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // the part's name in the source package; an external target as written
  bool external = false;
};

// A part of the source package that the copied text leads to, with its own relationships.
struct CarriedPart {
  std::string name;  // in the source package
  std::string content_type;
  std::string bytes;
  std::vector<CarriedRelationship> relationships;
};

// A list the copied paragraphs use: its w:num element and the w:abstractNum it names.
struct CarriedList {
  std::string num_id;  // as the source names it
  std::string num_xml;
  std::string abstract_xml;
};

// A footnote or endnote the copied text refers to, with the relationships of its part it names.
struct CarriedNote {
  std::string id;   // as the source names it
  std::string xml;  // the w:footnote or w:endnote element
  std::vector<CarriedRelationship> relationships;
};

struct CarriedParts {
  std::vector<CarriedRelationship> relationships;  // of the main part, those the text names
  std::vector<CarriedPart> parts;  // every part those and the notes' lead to, and theirs in turn
  std::vector<CarriedList> lists;
  std::vector<CarriedNote> footnotes;
  std::vector<CarriedNote> endnotes;

  bool Empty() const {
    return relationships.empty() && lists.empty() && footnotes.empty() && endnotes.empty();
  }
};

}  // namespace office::word
