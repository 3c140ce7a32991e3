/*
 * Picks a label for a text, either the one it equals or the longest one it contains, with both
 * compared in lower case.
 */
#include "course/common/label_match.h"

#include "platform/case_folding.h"

namespace course {

std::optional<std::size_t> MatchLabel(const std::vector<std::string>& labels,
                                      std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string folded = platform::ToLower(text);
  std::optional<std::size_t> longest;
  std::size_t longest_size = 0;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const std::string label = platform::ToLower(labels[k]);
    if (label.empty()) continue;
    if (label == folded) return k;
    // "Smithson" is no student of "Smith": the longest label contained wins.
    if (label.size() > longest_size && folded.find(label) != std::string::npos) {
      // The strict > keeps the earlier of equally long labels: with labels "Ann" and "Bob", the
      // text "Ann Bob" gives index 0.
      longest = k;
      longest_size = label.size();
    }
  }
  return longest;
}

}  // namespace course
