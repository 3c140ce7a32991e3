#include "platform/file_names.h"

#include <algorithm>

namespace platform {
namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool StartsWithDrive(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return false;
  const char letter = text[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace

std::optional<std::string> FileNamePartFault(std::string_view what, std::string_view text) {
  // Without a separator, dots lead elsewhere only as a whole name.
  const bool refused = text.empty() || text == "." || text == ".." ||
                       text.find_first_of("/\\") != std::string_view::npos ||
                       std::any_of(text.begin(), text.end(), IsControl) || StartsWithDrive(text);
  if (!refused) return std::nullopt;
  return std::string(what) + " \"" + std::string(text) +
         "\" cannot be used in a file name: a name may not be empty, \".\" or \"..\", hold \"/\", "
         "\"\\\" or a control character, or begin with a drive such as \"C:\".";
}

}  // namespace platform
