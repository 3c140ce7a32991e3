/*
 * Picks a label by substring search: the text and each label are lowered, and the first label
 * found inside the text wins, so list order settles overlapping labels.
 */
#include "course/exams/label_files/label_match.h"

#include "platform/case_folding.h"

namespace course {

std::optional<std::size_t> MatchLabel(const std::vector<std::string>& labels,
                                      std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string folded = platform::ToLower(text);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (folded.find(platform::ToLower(labels[k])) != std::string::npos) return k;
  }
  return std::nullopt;
}

}  // namespace course
