// The numbers and bullets of list paragraphs, from the numbering definitions of the document's
// numbering part: a paragraph whose properties name a list (w:numPr) shows its level's text with
// the counters of its list ("1.", "a)", "2.1", a bullet), counted in the document's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "office/word/model/document_model.h"

namespace office::word {

// The longest label, in characters: a level's text may repeat its counters, and a label longer
// than this is cut there.
inline constexpr std::size_t kMaxListLabel = 255;

struct ListLabel {
  std::string text;    // UTF-8; empty for a paragraph of no list (or a level that shows nothing)
  std::string suffix;  // what follows it: "\t", " " or ""
};

class ListNumbering {
 public:
  // Reads the numbering part of the document's package (none: no paragraph is numbered).
  explicit ListNumbering(const DocumentModel& model);

  // The label of the paragraph that the mark at `mark` ends, counting it: the outputs ask for the
  // paragraphs in the order of the story. The list is the one its own properties name, else its
  // style's.
  ListLabel Next(long mark);

 private:
  struct Level {
    int start = 1;
    std::string format = "decimal";
    std::u32string text;  // the level text, %1 ... %9 standing for the counters
    std::string font;     // the font of the level's text (a bullet's)
    std::string suffix = "\t";
  };
  struct List {
    std::vector<Level> levels;  // by ilvl
    std::map<int, int> start_overrides;
  };
  struct Reference {
    int num_id = 0;
    int level = 0;
  };
  Reference ReferenceOf(std::uint32_t para_id);

  const DocumentModel& model_;
  std::map<int, List> lists_;                       // by numId
  std::map<int, std::vector<long long>> counters_;  // by numId: per level, the last number shown
  std::map<std::uint32_t, Reference> references_;   // by the paragraph's format id
};

// A counter's number as a list format writes it: "decimal" 3, "lowerLetter" c, "upperRoman" III.
// Numbers larger than kMaxSpelledListNumber are written in digits whatever the format, as letters
// and Roman numerals would grow with the number.
inline constexpr long long kMaxSpelledListNumber = 32767;
std::string FormatListNumber(long long number, const std::string& format);

}  // namespace office::word
