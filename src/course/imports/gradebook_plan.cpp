/*
 * Turns the roster type and the teacher's typed answers into what the merge needs.
 * GradebookColumnsFor gives fixed exam, quiz and username offsets per roster type and gathers the
 * owned columns from the buyback and exam-transfer layouts. ReadHeadingSelection and
 * ReadExamAssignment split answers with Items and accept only WholeNumber items, and MergeFields
 * writes the lines the summary shows.
 */
#include "course/imports/gradebook_plan.h"

#include <algorithm>

#include "course/exams/scaling/roster_exam_columns.h"
#include "course/imports/buyback_import.h"
#include "course/settings/course_state.h"

namespace course {
namespace {

constexpr const char* kMarker = "instructor.download";

// The items of an answer: the texts between blanks and commas, however many stand together.
std::vector<std::string_view> Items(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t at = 0;
  // Separators are skipped before each item and end it, so "8,, 9  12-38" gives "8", "9" and
  // "12-38", and an empty or all-separator answer gives no items; min() turns a missing separator
  // into the end of the text.
  for (;;) {
    at = text.find_first_not_of(" ,", at);
    if (at == std::string_view::npos) return items;
    const std::size_t end = std::min(text.find_first_of(" ,", at), text.size());
    items.push_back(text.substr(at, end - at));
    at = end;
  }
}

// An item of digits alone as a whole number from 1 up to the largest the import takes; none for
// anything else.
std::optional<int> WholeNumber(std::string_view item) {
  constexpr int kLargest = 32767;
  // The five-digit limit keeps std::stoi within int before the range check: "00007" reads as 7,
  // "0" and "40000" give none, and so do "+5" and "-3".
  if (item.empty() || item.size() > 5 || item.find_first_not_of("0123456789") != item.npos)
    return std::nullopt;
  const int number = std::stoi(std::string(item));
  if (number < 1 || number > kLargest) return std::nullopt;
  return number;
}

std::optional<std::vector<int>> WholeNumbers(const std::vector<std::string_view>& items) {
  // One bad item spoils the whole list, while no items give an empty list rather than none.
  std::vector<int> numbers;
  for (std::string_view item : items) {
    const std::optional<int> number = WholeNumber(item);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace

std::optional<GradebookColumns> GradebookColumnsFor(std::string_view roster_type) {
  std::optional<GradebookColumns> columns;
  if (roster_type == kPart2RosterType || roster_type == kOnlineRosterType ||
      roster_type == kLabRosterType) {
    // Offsets count from the student-number cell: here exams 1 to 4 sit at 13, 24, 35 and 46, the
    // first quiz at 92 and the username at 5.
    columns = GradebookColumns{{13, 24, 35, 46}, 92, 5};
  } else if (roster_type == kProjectRosterType) {
    columns = GradebookColumns{{13, 24, 35, 42}, 92, 5};
  } else if (roster_type == kQuizRosterType) {
    columns = GradebookColumns{{38, 46, 54, 62}, std::nullopt, 2};
  } else {
    return std::nullopt;
  }
  // Owned columns are keyed by offset, so a column named twice keeps the later text. An exam's
  // buyback column is recorded even when its exam has no transfer columns.
  for (const std::string exam : {"1", "2", "3", "4"}) {
    const std::string of = "exam " + exam + "'s ";
    if (const std::optional<int> buyback = BuybackColumn(exam))
      columns->owned[*buyback] = of + "buyback points";
    const std::optional<RosterExamColumns> transfer = ExamColumns(std::string(roster_type), exam);
    if (!transfer) continue;
    columns->owned[transfer->version] = of + "version";
    columns->owned[transfer->raw_points] = of + "raw points";
    if (transfer->part2_points) columns->owned[*transfer->part2_points] = of + "Part 2 points";
    if (transfer->exam_total) columns->owned[*transfer->exam_total] = of + "total";
    if (transfer->essay_points) columns->owned[*transfer->essay_points] = of + "essay points";
  }
  return columns;
}

std::string ListedHeading(const std::string& heading) {
  const std::size_t at = heading.find(kMarker);
  if (at == std::string::npos) return heading;
  return heading.substr(0, at == 0 ? 0 : at - 1);
}

std::optional<HeadingSelection> ReadHeadingSelection(const std::string& answer) {
  const std::vector<std::string_view> items = Items(answer);
  // The range is the first item holding a dash anywhere, so in "5 - 9" it is "-", whose empty ends
  // make the whole selection none.
  const auto range = std::find_if(items.begin(), items.end(), [](std::string_view item) {
    return item.find('-') != std::string_view::npos;
  });
  const std::optional<std::vector<int>> exams =
      WholeNumbers(std::vector<std::string_view>(items.begin(), range));
  if (!exams) return std::nullopt;
  HeadingSelection selection;
  if (range == items.end()) {
    selection.exams = *exams;
    return selection;
  }
  const std::size_t dash = range->find('-');
  const std::string_view after = range->substr(dash + 1);
  const std::optional<int> first = WholeNumber(range->substr(0, dash));
  // Only the digits right after the dash count: "12-38)" ends at 38, while "12-" fails.
  const std::optional<int> last =
      WholeNumber(after.substr(0, after.find_first_not_of("0123456789")));
  if (!first || !last) return std::nullopt;
  // A range typed first is still checked, but yields an empty selection.
  if (range == items.begin()) return selection;
  selection.exams = *exams;
  selection.quizzes = QuizRange{*first, *last};
  return selection;
}

std::optional<std::vector<int>> ReadExamAssignment(const std::string& answer) {
  return WholeNumbers(Items(answer));
}

std::string MergeFields(const std::vector<std::string>& exam_headings,
                        const std::vector<int>& exams, const std::optional<QuizRange>& quizzes) {
  const std::string indent = "\r\n" + std::string(10, ' ');
  std::string text;
  // Headings and exams pair by position up to the shorter list; each line starts with a line break
  // and ten spaces, so nothing chosen gives an empty text.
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
