#include "testbank/question_bookmarks.h"

#include <algorithm>
#include <optional>

#include "office/word/model/copied_span.h"
#include "office/word/object_model/document_data.h"

namespace testbank {
namespace {

namespace word = office::word;

const word::Story& StoryOf(const word::Document& doc) {
  return doc.Data()->model.story;
}

std::optional<word::BookmarkMark> Mark(const word::Story& story, const std::string& name) {
  const int index = story.FindBookmark(name);
  if (index < 0) return std::nullopt;
  return story.BookmarkAt(static_cast<std::size_t>(index));
}

bool Hidden(const word::BookmarkMark& mark) {
  return mark.name.starts_with('_');
}

// Whether a bookmark lies in [start, end) at least in part; an empty one when its place does.
bool Touches(const word::BookmarkMark& mark, long start, long end) {
  if (start >= end) return false;
  if (mark.start == mark.end) return mark.start >= start && mark.start < end;
  return mark.start < end && mark.end > start;
}

}  // namespace

bool ReachesIntoTable(const word::Document& doc, const std::string& name) {
  const word::Story& story = StoryOf(doc);
  const std::optional<word::BookmarkMark> mark = Mark(story, name);
  if (!mark) return false;
  const word::CopiedSpan span = word::SpanOfCopy(story, mark->start, mark->end);
  return span.takes_rows && (span.start != mark->start || span.end != mark->end);
}

std::string WhyNotCarriedWhole(const word::Document& doc, const std::string& name) {
  const word::Story& story = StoryOf(doc);
  const std::optional<word::BookmarkMark> mark = Mark(story, name);
  if (!mark) return "";
  const word::CopiedSpan span = word::SpanOfCopy(story, mark->start, mark->end);
  if (!span.takes_rows) return "";
  if (!span.rows_whole) {
    return "its bookmark reaches into a table whose rows have lost their ends, so the table "
           "would become plain paragraphs";
  }
  // The rows taken beyond the bookmark, before and after it, belong to no other passage.
  for (const word::BookmarkMark& other : story.Bookmarks()) {
    if (Hidden(other) || other.name == mark->name) continue;
    const bool around = other.start <= mark->start && other.end >= mark->end;
    const bool inside = other.start >= mark->start && other.end <= mark->end;
    if (around || inside) continue;
    if (Touches(other, span.start, mark->start) || Touches(other, mark->end, span.end)) {
      return "its bookmark " +
             std::string(Touches(other, mark->end, span.end) ? "ends" : "starts") +
             " inside a table whose rows also hold part of " + other.name;
    }
  }
  return "";
}

std::vector<std::string> BookmarksReachingIntoTables(const word::Document& doc) {
  std::vector<word::BookmarkMark> marks = StoryOf(doc).Bookmarks();
  std::ranges::stable_sort(marks, {}, &word::BookmarkMark::start);
  std::vector<std::string> names;
  for (const word::BookmarkMark& mark : marks) {
    if (!Hidden(mark) && ReachesIntoTable(doc, mark.name)) names.push_back(mark.name);
  }
  return names;
}

}  // namespace testbank
