// The link source: what a LINK field in a Word document asks for its display text. The Word engine
// asks; the Excel engine answers from the workbook open under the link's path (recalculated in
// memory) or else from the file on disk; tests answer with a fake.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace office {

// One link, as a LINK field names it: LINK <program> "<file>" "<item>" [switches].
struct LinkRequest {
  std::string program;  // the class of the source, e.g. "Excel.Sheet.8"
  std::string file;     // the source file as a local path: field-code escapes undone and every
                        // backslash (a folder separator in Windows paths) turned into "/"
  std::string
      raw_file;      // the file as the field code names it, escapes undone, separators unchanged
  std::string item;  // the part of the file, e.g. "Sheet1!R2C3"; empty when the code names none
};

// The most bytes of text a link's answer may hold. A real link answers one cell or a small table
// (a few kilobytes at the most); an item larger than this has no answer: the source refuses it,
// and so does the document that asks, whatever the source.
inline constexpr std::size_t kMaxLinkAnswerBytes = std::size_t{4} << 20;

// Why a link whose item is larger than kMaxLinkAnswerBytes has no answer.
inline std::string LinkItemTooLarge(const LinkRequest& request) {
  return "The item '" + request.item + "' of " + request.file +
         " is too large to show in a link: its text would be more than " +
         std::to_string(kMaxLinkAnswerBytes) + " bytes.";
}

// What the source answers: the display text, or why there is none.
struct LinkAnswer {
  std::optional<std::string> text;  // the item's display text (UTF-8), as the source shows it
  std::string error;                // why the link cannot be resolved, when text is empty
};

class LinkSource {
 public:
  virtual ~LinkSource() = default;
  // The display text of the item of the file. Never throws for a link it cannot resolve: it
  // answers with no text and a reason instead.
  virtual LinkAnswer Resolve(const LinkRequest& request) = 0;
};

}  // namespace office
