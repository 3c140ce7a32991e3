// The elements of a document part that the model keeps as part of a run's or a paragraph's
// format rather than as objects: tracked insertions and moves (w:ins, w:moveTo) and content
// controls (w:sdt) around runs, and content controls around paragraphs; and, kept by the marks
// of cells and rows, content controls around table cells and rows. Their text stays the
// story's own text; each wrapper is kept as the text that opens it and the text that closes it,
// printed as the writer prints elements, so that a save writes it back as it was read.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace office::word::docx {

struct Wrapper {
  std::string open;   // "<w:ins w:id=\"1\" ...>", or a content control up to its content's start
  std::string close;  // "</w:ins>", or "</w:sdtContent></w:sdt>"
  bool operator==(const Wrapper&) const = default;
};

// The wrapper an element makes: its start tag with its attributes and, for a content control, its
// properties (w:sdtPr, w:sdtEndPr) up to the start of its content.
Wrapper WrapperOf(const pugi::xml_node& element);

// The list of wrappers a format keeps (CharFormat::wrappers, ParaFormat::wrappers), outermost
// first, with one more inside the others.
std::string PushWrapper(const std::string& list, const Wrapper& inner);

// The wrappers of such a list, outermost first; none for "".
std::vector<Wrapper> Wrappers(const std::string& list);

// Appends to out what closes the wrappers of `open` that `wanted` does not share and opens those
// of `wanted` that `open` lacks, and makes `open` the wanted list.
void WrapperTransition(std::string& out, std::string& open, const std::string& wanted);

// The wrappers open around sibling elements a writer appends one after another to a parent (rows
// to a table, cells to a row), each element kept inside its own wrapper list.
class NestedWrappers {
 public:
  explicit NestedWrappers(pugi::xml_node parent) : parent_(parent) {}
  // The node the next element inside `wanted` goes into: the wrappers open so far that it does not
  // share are closed, and those it adds are appended inside the innermost one it shares.
  pugi::xml_node Into(const std::string& wanted);

 private:
  pugi::xml_node parent_;
  std::string open_;
  std::vector<pugi::xml_node> nodes_;  // the content node of each open wrapper, outermost first
};

}  // namespace office::word::docx
