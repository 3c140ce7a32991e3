// Styles and Style: the document's styles as Word's object model shows them. A style's Font and
// ParagraphFormat change the style itself (and so every paragraph and run that uses it).
#pragma once

#include <string>

#include "office/word/object_model/document_data.h"

namespace office::word {

class Font;
class ParagraphFormat;

class Style {
 public:
  Style(DocumentPtr doc, std::string id) : doc_(std::move(doc)), id_(std::move(id)) {}
  std::string NameLocal() const;
  const std::string& Id() const { return id_; }
  office::word::Font Font() const;
  office::word::ParagraphFormat ParagraphFormat() const;

 private:
  DocumentPtr doc_;
  std::string id_;
};

class Styles {
 public:
  explicit Styles(DocumentPtr doc) : doc_(std::move(doc)) {}
  long Count() const;
  // A built-in style by Word's number (builtin_style::kNormal, kHeading1..kHeading9, ...), made
  // when the document lacks it. Throws office::Error 5941 for a number the engine does not know.
  Style Item(int builtin) const;
  // A style by name (or id); throws office::Error 5941 when there is none.
  Style Item(const std::string& name) const;

 private:
  DocumentPtr doc_;
};

}  // namespace office::word
