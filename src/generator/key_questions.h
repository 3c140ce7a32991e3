// The questions of a document as its answer key lists them: each question bookmark, in the
// document's order, with the answer of the marker it holds, and each marker that stands outside
// every question as a question of its own (documents typed without bookmarks). A question is keyed
// by its own marker only, so that one without a marker leaves its line empty instead of taking
// the next question's answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "office/word/model/story.h"

namespace generator {

// An answer marker ("{ANSWER:") of the document: where it begins and the answer after it.
struct AnswerMarker {
  long at = 0;
  std::string answer;
};

// One line of the key: the question's bookmark ("" for a marker outside every question) and the
// answer of its marker, none when the question holds no marker.
struct KeyedQuestion {
  std::string code;
  std::optional<std::string> answer;

  bool operator==(const KeyedQuestion&) const = default;
};

// The key's questions, given the story's markers in the order of their positions. Questions are
// the story's bookmarks except Word's hidden ones (names beginning with "_"), empty ones, set-up
// passages (a name ending in "m" whose family has a member in the story) and those lying within
// another question. A question takes the first marker within it; a further one is passed over.
std::vector<KeyedQuestion> KeyedQuestions(const office::word::Story& story,
                                          const std::vector<AnswerMarker>& markers);

}  // namespace generator
