#include "course/imports/gradebook_plan.h"

#include "course/settings/course_state.h"
#include "office/common/vb_value.h"
#include "platform/error.h"

namespace course {
namespace {

constexpr const char* kMarker = "instructor.download";

std::vector<std::string> Items(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = text.find(' ', start);
    items.emplace_back(text.substr(start, blank - start));
    if (blank == std::string_view::npos) return items;
    start = blank + 1;
  }
}

// An item as a whole number, as the language converts a typed number.
int WholeNumber(std::string_view item) {
  if (!office::vb::IsNumericText(item)) {
    throw office::Error(office::err::kTypeMismatch, "Type mismatch");
  }
  const double number = office::vb::RoundHalfEven(office::vb::Val(item));
  if (number < -32768 || number > 32767) throw office::Error(office::err::kOverflow, "Overflow");
  return static_cast<int>(number);
}

std::vector<int> WholeNumbers(std::string_view text) {
  std::vector<int> numbers;
  for (const std::string& item : Items(text)) numbers.push_back(WholeNumber(item));
  return numbers;
}

}  // namespace

std::optional<GradebookColumns> GradebookColumnsFor(std::string_view roster_type) {
  if (roster_type == kPart2RosterType || roster_type == kOnlineRosterType ||
      roster_type == kLabRosterType) {
    return GradebookColumns{{13, 24, 35, 46}, 92, 5};
  }
  if (roster_type == kProjectRosterType) return GradebookColumns{{13, 24, 35, 42}, 92, 5};
  if (roster_type == kQuizRosterType) return GradebookColumns{{38, 46, 54, 62}, std::nullopt, 2};
  return std::nullopt;
}

std::string ListedHeading(const std::string& heading) {
  const std::size_t at = heading.find(kMarker);
  if (at == std::string::npos) return heading;
  return heading.substr(0, at == 0 ? 0 : at - 1);
}

HeadingSelection ReadHeadingSelection(const std::string& answer) {
  HeadingSelection selection;
  const std::size_t dash = answer.find('-');
  if (dash == std::string::npos) {
    selection.exams = WholeNumbers(answer);
    return selection;
  }
  const std::size_t blank = answer.rfind(' ', dash);
  const std::size_t start = blank == std::string::npos ? 0 : blank + 1;
  if (start == 0) return selection;
  const std::size_t end = answer.find_first_not_of("0123456789", dash + 1);
  const std::string_view text(answer);
  selection.quizzes = QuizRange{
      WholeNumber(text.substr(start, dash - start)),
      WholeNumber(text.substr(dash + 1, end == std::string::npos ? end : end - dash - 1))};
  selection.exams = WholeNumbers(text.substr(0, start - 1));
  return selection;
}

std::vector<int> ReadExamAssignment(const std::string& answer) {
  return WholeNumbers(answer);
}

std::string MergeFields(const std::vector<std::string>& exam_headings,
                        const std::vector<int>& exams, const std::optional<QuizRange>& quizzes) {
  const std::string indent = "\r\n" + std::string(10, ' ');
  std::string text;
  for (std::size_t k = 0; k < exam_headings.size() && k < exams.size(); ++k) {
    text += indent + exam_headings[k] + " merges into Exam #" + std::to_string(exams[k]);
  }
  if (quizzes) {
    text += indent + "Headings " + std::to_string(quizzes->first) + " to " +
            std::to_string(quizzes->last) + " merge into the Quiz array";
  }
  return text;
}

}  // namespace course
