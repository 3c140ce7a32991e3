#include "generator/key_questions.h"

#include <algorithm>

#include "generator/document_names.h"
#include "platform/case_folding.h"

namespace generator {
namespace {

namespace word = office::word;

// A set-up passage: "AN05m" while a member of its family ("AN05am") is there too.
bool IsSetUp(const word::BookmarkMark& mark, const std::vector<word::BookmarkMark>& all) {
  if (!mark.name.ends_with('m') && !mark.name.ends_with('M')) return false;
  const std::string stem = mark.name.substr(0, mark.name.size() - 1);
  return std::ranges::any_of(all, [&](const word::BookmarkMark& other) {
    return !platform::EqualsNoCase(other.name, mark.name) && IsFamilyMember(other.name, stem);
  });
}

// The questions' bookmarks in the order of their starts, none within another.
std::vector<word::BookmarkMark> Questions(const std::vector<word::BookmarkMark>& all) {
  std::vector<word::BookmarkMark> marks;
  for (const word::BookmarkMark& mark : all) {
    if (!mark.name.starts_with('_') && mark.start < mark.end && !IsSetUp(mark, all))
      marks.push_back(mark);
  }
  std::ranges::stable_sort(marks, [](const word::BookmarkMark& a, const word::BookmarkMark& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  std::vector<word::BookmarkMark> questions;
  long reach = -1;  // the furthest end of the questions so far, which start no later
  for (const word::BookmarkMark& mark : marks) {
    if (mark.end <= reach) continue;
    questions.push_back(mark);
    reach = std::max(reach, mark.end);
  }
  return questions;
}

}  // namespace

std::vector<KeyedQuestion> KeyedQuestions(const word::Story& story,
                                          const std::vector<AnswerMarker>& markers) {
  const std::vector<word::BookmarkMark> questions = Questions(story.Bookmarks());
  // Questions and markers outside them, merged in the order of the story.
  std::vector<KeyedQuestion> lines;
  std::size_t m = 0;
  const auto stray_markers_before = [&](long pos) {
    for (; m < markers.size() && markers[m].at < pos; ++m) lines.push_back({"", markers[m].answer});
  };
  for (const word::BookmarkMark& question : questions) {
    stray_markers_before(question.start);
    KeyedQuestion line{question.name, std::nullopt};
    for (; m < markers.size() && markers[m].at < question.end; ++m) {
      if (!line.answer) line.answer = markers[m].answer;
    }
    lines.push_back(std::move(line));
  }
  stray_markers_before(story.Length() + 1);
  return lines;
}

}  // namespace generator
