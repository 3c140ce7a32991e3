// What the objects of a story that the model keeps as the file had them (OpaqueObject) hold, read
// for the outputs that show them: pictures with their image bytes and size, text boxes with their
// text, equations, note references with the note's text, and symbol characters. The document's
// package holds the images and notes, reached through the main part's relationships.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "office/word/model/document_model.h"

namespace office::word {

inline constexpr double kEmuPerPoint = 12700;

// A picture: the image's bytes (empty when the package lacks the part it names), their content type
// told by the bytes ("image/png", "image/jpeg", "image/gif", "image/bmp", "image/x-emf",
// "image/x-wmf"; empty when unknown), and its size on the page in EMU.
struct PictureContent {
  std::string bytes;
  std::string content_type;
  std::int64_t cx = 0;
  std::int64_t cy = 0;
  std::string description;  // the alternative text, when it has one
  double WidthPoints() const { return static_cast<double>(cx) / kEmuPerPoint; }
  double HeightPoints() const { return static_cast<double>(cy) / kEmuPerPoint; }
};

// A text box: the text of its paragraphs (UTF-8), in order.
struct TextBoxContent {
  std::vector<std::string> paragraphs;
};

// An equation: the m:oMath or m:oMathPara element, as XML.
struct EquationContent {
  std::string omml;
  bool display = false;  // an equation paragraph, shown on a line of its own
};

// A reference to a footnote or an endnote, with the number it shows (counted in the document's
// order) and the text of the note's paragraphs.
struct NoteContent {
  bool endnote = false;
  int number = 0;
  std::vector<std::string> paragraphs;
};

// A character of a symbol font: the Unicode character it stands for (0 when not known).
struct SymbolContent {
  char32_t character = 0;
  std::string font;
  char32_t code = 0;
};

// Something that shows nothing (a comment's reference, a deletion, a range mark).
struct InvisibleContent {};

// Something shown that no output here can write; what names it to the teacher ("chart"), and its
// size on the page in EMU when the file gives one (a drawing's).
struct UnknownContent {
  std::string what;
  std::int64_t cx = 0;
  std::int64_t cy = 0;
};

using EmbeddedItem = std::variant<InvisibleContent, PictureContent, TextBoxContent, EquationContent,
                                  NoteContent, SymbolContent, UnknownContent>;

// What a kept object shows, in words for a log ("a picture (image/x-wmf)", "an equation").
std::string DescribeItem(const EmbeddedItem& item);

class EmbeddedContent {
 public:
  // Reads the relationships and note parts of the document's package.
  explicit EmbeddedContent(const DocumentModel& model);

  // What the object holds. Note references are numbered as they are read: the outputs read the
  // objects in the order of the story.
  EmbeddedItem Read(const OpaqueObject& object);

 private:
  struct Notes {
    std::map<std::string, std::vector<std::string>> by_id;
  };
  std::string PartBytes(const std::string& relationship_id) const;

  const DocumentModel& model_;
  std::map<std::string, std::string> targets_;  // internal relationship id -> part name
  Notes footnotes_, endnotes_;
  int footnote_count_ = 0, endnote_count_ = 0;
};

// The content type of an image told by its first bytes; empty when none of those above.
std::string ImageContentType(const std::string& bytes);

}  // namespace office::word
