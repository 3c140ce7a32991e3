// Character and paragraph formats set on a span of the story, each distinct format patched once.
#include "office/word/model/story.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace office::word {
namespace {

// The id of format `id` of `table` with `patch` applied; `done` remembers each format patched so
// far, so that a range of many characters patches each distinct format once.
template <class Format>
std::uint32_t PatchedFormat(FormatTable<Format>& table, std::uint32_t id, const Format& patch,
                            std::unordered_map<std::uint32_t, std::uint32_t>& done) {
  auto it = done.find(id);
  if (it == done.end()) {
    Format f = table.Get(id);
    f.Apply(patch);
    it = done.emplace(id, table.Intern(f)).first;
  }
  return it->second;
}

}  // namespace

void Story::ApplyCharFormat(long start, long end, const CharFormat& patch) {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  std::unordered_map<std::uint32_t, std::uint32_t> formats_done, attrs_done;
  for (long i = start; i < end; ++i) {
    const std::uint32_t id = attrs_.IdAt(static_cast<std::size_t>(i));
    auto attr = attrs_done.find(id);
    if (attr == attrs_done.end()) {
      Attr a = attrs_.Value(id);
      a.format = PatchedFormat(char_formats_, a.format, patch, formats_done);
      attr = attrs_done.emplace(id, attrs_.Intern(a)).first;
    }
    attrs_.SetId(static_cast<std::size_t>(i), attr->second);
  }
  Touch();
}

void Story::ApplyParaFormat(long start, long end, const ParaFormat& patch) {
  start = std::clamp(start, 0L, Length() - 1);
  end = std::clamp(end, start, Length());
  std::unordered_map<std::uint32_t, std::uint32_t> done;
  long mark = ParagraphEndAt(start);
  while (true) {
    Attr a = attrs_[static_cast<std::size_t>(mark)];
    a.para = PatchedFormat(para_formats_, a.para, patch, done);
    attrs_.Set(static_cast<std::size_t>(mark), a);
    if (mark + 1 >= end || mark + 1 >= Length()) break;
    mark = ParagraphEndAt(mark + 1);
  }
  Touch();
}

}  // namespace office::word
