#include "office/word/model/story.h"

#include <algorithm>
#include <cassert>

#include "office/word/model/story_edit_map.h"
#include "office/word/model/story_indexes.h"

namespace office::word {
namespace {

bool IsFieldMark(char32_t c) {
  return c >= ch::kFieldBegin && c <= ch::kFieldEnd;
}

}  // namespace

bool IsParagraphEnd(char32_t c) {
  return c == ch::kParagraph || c == ch::kCellMark;
}

bool IsAllowedText(char32_t c) {
  if (c >= 0x20) return c != 0x7F;
  switch (c) {
    case ch::kTab:
    case ch::kLineBreak:
    case ch::kPageBreak:
    case ch::kParagraph:
    case ch::kColumnBreak:
    case ch::kNoBreakHyphen:
    case ch::kSoftHyphen:
      return true;
    default:
      return false;
  }
}

std::u32string Story::Text(long start, long end) const {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  std::u32string out;
  out.reserve(static_cast<std::size_t>(end - start));
  for (long i = start; i < end; ++i) out.push_back(At(i));
  return out;
}

Story::Story() {
  Reset();
  Append(ch::kParagraph, 0);
}

std::uint32_t Story::AddObject(StoryObject object) {
  objects_.push_back(std::move(object));
  return static_cast<std::uint32_t>(objects_.size() - 1);
}

bool Story::IsCellMark(long pos) const {
  return At(pos) == ch::kCellMark && std::holds_alternative<CellData>(Object(ObjectIdAt(pos)));
}

bool Story::IsRowMark(long pos) const {
  return At(pos) == ch::kCellMark && std::holds_alternative<RowData>(Object(ObjectIdAt(pos)));
}

template <class Move, class Goes>
void Story::MoveMarks(const Move& move, const Goes& goes) {
  std::erase_if(bookmarks_, [&](BookmarkMark& b) {
    if (goes(b)) return true;
    move(b.start);
    move(b.end);
    return false;
  });
  // Live spans whose holder let go are dropped on the way.
  std::erase_if(spans_, [&](const std::weak_ptr<Span>& w) {
    auto s = w.lock();
    if (!s) return true;
    move(s->start);
    move(s->end);
    return false;
  });
}

bool Story::InTableAt(long pos) const {
  return para_formats_.Get(ParaIdOfParagraphAt(pos)).in_table;
}

long Story::RowStart(long row_mark) const {
  long i = row_mark - 1;
  while (i >= 0) {
    if (IsRowMark(i)) break;
    if (At(i) == ch::kParagraph && !para_formats_.Get(ParaIdAt(i)).in_table) break;
    --i;
  }
  return i + 1;
}

long Story::ClampInsertPos(long pos) const {
  pos = std::clamp(pos, 0L, Length() - 1);
  while (pos < Length() - 1 && IsRowMark(pos)) ++pos;
  return pos;
}

void Story::CarryIndexes(bool paragraphs_were_current, bool fields_were_current,
                         bool paragraph_marks_touched, bool field_marks_touched, long from,
                         long delta) {
  if (paragraphs_were_current && !paragraph_marks_touched) {
    if (delta != 0) paragraph_ends_.ShiftFrom(paragraph_ends_.LowerBound(from, PositionKey), delta);
    paragraph_index_version_ = version_;
  }
  if (fields_were_current && !field_marks_touched) {
    if (delta != 0) {
      const std::size_t first_after = fields_.LowerBound(from, BeginKey);
      ForFieldsAround(from, first_after, [&](FieldSpan& f) {
        if (f.separator >= from) f.separator += delta;
        f.end += delta;
      });
      fields_.ShiftFrom(first_after, delta);
    }
    field_index_version_ = version_;
  }
}

void Story::Touch() {
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  ++version_;
  CarryIndexes(paragraphs, fields, false, false, Length(), 0);
}

void Story::RawInsert(long pos, std::u32string_view text, const std::vector<Attr>& attrs) {
  const long n = static_cast<long>(text.size());
  if (n == 0) return;
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  appended_marks_known_ = false;
  text_.Replace(static_cast<std::size_t>(pos), 0, std::span(text.data(), text.size()));
  attrs_.Replace(static_cast<std::size_t>(pos), 0, std::span(attrs));
  auto shift = [&](long& x) {
    if (x > pos) x += n;
  };
  MoveMarks(shift, [](const BookmarkMark&) { return false; });
  ++version_;
  CarryIndexes(paragraphs, fields, std::any_of(text.begin(), text.end(), IsParagraphEnd),
               std::any_of(text.begin(), text.end(), IsFieldMark), pos, n);
}

void Story::RawErase(long start, long end) {
  if (end <= start) return;
  const std::function<bool(long)> empty_goes = [](long) { return true; };
  ApplyEdits({{start, end, {}, 0}}, &empty_goes);
}

Story::EditMap Story::ApplyEdits(const std::vector<Edit>& edits,
                                 const std::function<bool(long)>* empty_goes) {
  EditMap map(edits);
  if (edits.empty()) return map;
  appended_marks_known_ = false;
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  bool paragraph_marks = false, field_marks = false;
  auto note = [&](char32_t c) {
    paragraph_marks = paragraph_marks || IsParagraphEnd(c);
    field_marks = field_marks || IsFieldMark(c);
  };
  // First to last, each edit where the ones before it moved it: the gap walks through once.
  long shift = 0;
  for (const Edit& e : edits) {
    for (long i = e.start; i < e.end; ++i) note(At(i + shift));
    std::for_each(e.text.begin(), e.text.end(), note);
    const auto at = static_cast<std::size_t>(e.start + shift);
    const auto count = static_cast<std::size_t>(e.end - e.start);
    text_.Replace(at, count, std::span(e.text.data(), e.text.size()));
    attrs_.Replace(at, count, e.text.size(), Attr{e.format, 0, 0});
    shift += static_cast<long>(e.text.size()) - (e.end - e.start);
  }
  MoveMarks([&](long& x) { x = map.Map(x); },
            [&](const BookmarkMark& b) {
              if (!empty_goes || b.end < map.First() || b.start > map.Last()) return false;
              if (b.start < b.end) return map.Map(b.start) == map.Map(b.end);
              return map.StrictlyInside(b.start) && (*empty_goes)(b.start);
            });
  ++version_;
  // The indexes: what lies among the edits moves one by one, what follows them all at once.
  if (paragraphs && !paragraph_marks) {
    const std::size_t last = paragraph_ends_.LowerBound(map.Last(), PositionKey);
    for (std::size_t i = paragraph_ends_.LowerBound(map.First(), PositionKey); i < last; ++i)
      paragraph_ends_.Set(i, map.Map(paragraph_ends_[i]));
    paragraph_ends_.ShiftFrom(last, map.TotalShift());
    paragraph_index_version_ = version_;
  }
  if (fields && !field_marks) {
    const std::size_t first = fields_.LowerBound(map.First(), BeginKey),
                      last = fields_.LowerBound(map.Last(), BeginKey);
    ForFieldsAround(map.First(), first, [&](FieldSpan& f) { map.Move(f); });
    for (std::size_t i = first; i < last; ++i) {
      FieldSpan f = fields_[i];
      map.Move(f);
      fields_.Set(i, f);
    }
    fields_.ShiftFrom(last, map.TotalShift());
    field_index_version_ = version_;
  }
  return map;
}

void Story::InsertText(long pos, std::u32string_view text, std::uint32_t format) {
  pos = ClampInsertPos(pos);
  std::u32string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;  // CR LF: one mark
    if (c == U'\n') c = ch::kParagraph;
    if (IsAllowedText(c)) clean.push_back(c);
  }
  if (clean.empty()) return;
  const std::uint32_t para = ParaIdOfParagraphAt(pos);
  std::vector<Attr> attrs(clean.size(), Attr{format, 0, 0});
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (clean[i] == ch::kParagraph) attrs[i].para = para;
  }
  RawInsert(pos, clean, attrs);
}

std::vector<std::pair<long, long>> Story::DeletableSegments(long start, long end) {
  std::vector<std::pair<long, long>> segments;
  long seg_start = -1;
  auto close = [&](long i) {
    if (seg_start >= 0) segments.emplace_back(seg_start, i);
    seg_start = -1;
  };
  for (long i = start; i < end; ++i) {
    bool keep = false;
    const char32_t c = At(i);
    if (c == ch::kCellMark) {
      long row = i;
      while (row < Length() && !IsRowMark(row)) ++row;
      keep = row >= Length() || RowStart(row) < start || row >= end;
      if (!keep && IsRowMark(i)) {
        // A deleted first row hands the table's properties on to the row that follows it.
        auto& data = std::get<RowData>(objects_[ObjectIdAt(i)]);
        if (data.starts_table && i + 1 < Length() && InTableAt(i + 1)) {
          long next = i + 1;
          while (next < Length() && !IsRowMark(next)) ++next;
          if (next < Length() && next >= end) {
            auto& following = std::get<RowData>(objects_[ObjectIdAt(next)]);
            if (!following.starts_table) {
              following.starts_table = true;
              following.table_preserved = data.table_preserved;
              following.grid_preserved = data.grid_preserved;
            }
          }
        }
      }
    } else if (c == ch::kParagraph && !para_formats_.Get(ParaIdAt(i)).in_table &&
               i + 1 < Length() && InTableAt(i + 1)) {
      keep = true;  // the paragraph before a table keeps its mark
    }
    if (keep) {
      close(i);
    } else if (seg_start < 0) {
      seg_start = i;
    }
  }
  close(end);
  return segments;
}

void Story::Delete(long start, long end) {
  start = std::clamp(start, 0L, Length());
  end = std::min(std::max(end, start), Length() - 1);
  if (start >= end) return;
  // A range that holds part of a field grows to the whole field.
  for (bool changed = true; changed;) {
    changed = false;
    for (const FieldSpan& f : Fields()) {
      auto inside = [&](long x) { return x >= 0 && start <= x && x < end; };
      const bool begin_in = inside(f.begin), end_in = inside(f.end);
      const bool any = begin_in || end_in || inside(f.separator);
      if (any && !(begin_in && end_in)) {
        start = std::min(start, f.begin);
        end = std::max(end, f.end + 1);
        changed = true;
      }
    }
  }
  end = std::min(end, Length() - 1);
  const auto segments = DeletableSegments(start, end);
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) RawErase(it->first, it->second);
  // Only the row that follows where text went can have become the first of its table.
  long erased = 0;
  for (const auto& [from, to] : segments) {
    RepairTableAfter(from - erased);
    erased += to - from;
  }
}

void Story::ReplaceText(long start, long end, std::u32string_view text, std::uint32_t format) {
  start = std::clamp(start, 0L, Length() - 1);
  end = std::clamp(end, start, Length() - 1);
  ApplyEdits({{start, end, text, format}});
}

void Story::ReplaceTexts(std::vector<TextReplacement> replacements) {
  std::sort(replacements.begin(), replacements.end(),
            [](const TextReplacement& a, const TextReplacement& b) { return a.start < b.start; });
  std::vector<Edit> edits;
  edits.reserve(replacements.size());
  for (const TextReplacement& r : replacements) {
    const long start = std::clamp(r.start, 0L, Length() - 1);
    const long end = std::clamp(r.end, start, Length() - 1);
    assert((edits.empty() || edits.back().end < start) && "replacements overlap or touch");
    edits.push_back({start, end, r.text, r.format});
  }
  ApplyEdits(edits);
}

}  // namespace office::word
