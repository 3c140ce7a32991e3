// The whole of one document as the engine holds it: the main story, the styles, the page set-up of
// its (last) section, and the parts of its file that the model does not interpret, kept for the
// writer. The model knows no file format; docx_reader and docx_writer fill and read it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "office/common/zip_package.h"
#include "office/word/model/story.h"
#include "office/word/model/styles.h"

namespace office::word {

// WdSectionStart, WdOrientation, WdVerticalAlignment, WdLineNumberRestart.
enum class SectionStart : int {
  kContinuous = 0,
  kNewColumn = 1,
  kNewPage = 2,
  kEvenPage = 3,
  kOddPage = 4
};
enum class Orientation : int { kPortrait = 0, kLandscape = 1 };
enum class VerticalAlignment : int { kTop = 0, kCenter = 1, kJustify = 2, kBottom = 3 };
enum class LineNumberRestart : int { kPerPage = 0, kPerSection = 1, kContinuous = 2 };

struct LineNumberingData {
  bool active = false;
  int count_by = 1;
  int starting_number = 1;
  double distance_from_text = 0;  // points; 0 is Word's automatic distance
  LineNumberRestart restart = LineNumberRestart::kPerPage;
  bool operator==(const LineNumberingData&) const = default;
};

// The page set-up of a section, in points. The defaults are a new document's (US Letter).
struct PageSetupData {
  double top_margin = 72, bottom_margin = 72, left_margin = 72, right_margin = 72;
  double gutter = 0;
  double header_distance = 36, footer_distance = 36;
  double page_width = 612, page_height = 792;
  Orientation orientation = Orientation::kPortrait;
  VerticalAlignment vertical_alignment = VerticalAlignment::kTop;
  SectionStart section_start = SectionStart::kNewPage;
  bool different_first_page = false;
  bool odd_and_even_pages = false;  // a document-wide setting in the file
  bool mirror_margins = false;      // a document-wide setting in the file
  LineNumberingData line_numbering;
  std::string preserved;  // the rest of the section properties, as the file had them
  bool operator==(const PageSetupData&) const = default;
};

// The parts of a package kept as loaded, by name, in their order in the file.
struct Package {
  ZipParts parts;
  std::string main_part;    // the main document part ("word/document.xml"); empty for a new one
  std::string styles_part;  // the styles part; empty when the file had none
  std::string settings_part;

  // The bytes of a part, or null.
  const std::string* Find(const std::string& name) const;
  // The main document part's name: the file's own, or where a save puts a new document's.
  std::string MainPart() const { return main_part.empty() ? "word/document.xml" : main_part; }
};

struct DocumentModel {
  Story story;
  StyleSheet styles = StyleSheet::Default();
  PageSetupData page_setup;
  Package package;

  // Grows with every change to the story, the styles or the page set-up.
  std::uint64_t Version() const { return story.Version() + other_changes; }
  void Changed() { ++other_changes; }
  std::uint64_t other_changes = 0;

  // The effective format of the character at pos.
  CharFormat EffectiveRunAt(long pos) const;
  // The effective format of the paragraph holding pos.
  ParaFormat EffectiveParaAt(long pos) const;
};

// Makes a fragment copied from a document with the `source` styles look the same in a document
// with the `target` styles (Word's "keep source formatting"): every character gets as direct
// format what of its effective format the target's styles would not give it, and references to
// styles the target lacks are dropped.
void KeepSourceFormatting(Fragment& fragment, const StyleSheet& source, const StyleSheet& target);

}  // namespace office::word
