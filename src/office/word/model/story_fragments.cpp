// Copy and paste: a span of a story copied into a fragment, and a fragment inserted into a story.
#include "office/word/model/story.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "office/word/model/copied_span.h"
#include "office/word/model/unbalanced_field_marks.h"

namespace office::word {
namespace {

std::vector<long> UnbalancedFieldMarks(std::u32string_view text) {
  std::vector<long> marks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ch::kFieldBegin || text[i] == ch::kFieldSeparator || text[i] == ch::kFieldEnd)
      marks.push_back(static_cast<long>(i));
  }
  return UnbalancedFieldMarksAt(text, marks);
}

// Maps a position across the removal of [start, end).
long AfterErase(long x, long start, long end) {
  if (x <= start) return x;
  if (x >= end) return x - (end - start);
  return start;
}

// Turns a fragment's table into paragraphs: cell marks become paragraph marks, row marks go, and
// no paragraph is in a table any more.
void FlattenTables(Fragment& f) {
  for (long i = static_cast<long>(f.text.size()) - 1; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    if (std::holds_alternative<RowData>(f.objects[at])) {
      f.Erase(static_cast<std::size_t>(i));
      continue;
    }
    if (std::holds_alternative<CellData>(f.objects[at])) {
      f.text[at] = ch::kParagraph;
      f.objects[at] = std::monostate{};
    }
  }
  // What is left of the marks are paragraph marks, none of them in a table; other characters'
  // paragraph formats mean nothing.
  for (ParaFormat& p : f.para_formats) p.in_table = false;
}

// Whether every table of the fragment is made of whole rows: no paragraph of a table (a cell
// mark, or a mark in_table) is left without the row mark that ends its row.
bool TablesWhole(const Fragment& f) {
  bool in_row = false;
  for (std::size_t i = 0; i < f.text.size(); ++i) {
    if (!IsParagraphEnd(f.text[i])) continue;
    if (std::holds_alternative<RowData>(f.objects[i])) {
      in_row = false;
    } else if (std::holds_alternative<CellData>(f.objects[i]) || f.ParaFormatAt(i).in_table) {
      in_row = true;
    } else if (in_row) {
      return false;
    }
  }
  return !in_row;
}

// Whether the first paragraph of the fragment lies in a table.
bool StartsInTable(const Fragment& f) {
  for (std::size_t i = 0; i < f.text.size(); ++i) {
    if (IsParagraphEnd(f.text[i]))
      return !std::holds_alternative<std::monostate>(f.objects[i]) || f.ParaFormatAt(i).in_table;
  }
  return false;
}

}  // namespace

void Fragment::Erase(std::size_t i) {
  assert(i < text.size() && "Fragment::Erase past the end");
  text.erase(i, 1);
  const auto at = static_cast<std::ptrdiff_t>(i);
  char_format_ids.erase(char_format_ids.begin() + at);
  para_format_ids.erase(para_format_ids.begin() + at);
  objects.erase(objects.begin() + at);
  for (BookmarkMark& b : bookmarks) {
    b.start = AfterErase(b.start, static_cast<long>(i), static_cast<long>(i) + 1);
    b.end = AfterErase(b.end, static_cast<long>(i), static_cast<long>(i) + 1);
  }
}

long Story::RowMarkFrom(long pos) const {
  for (long i = pos; i < Length(); ++i) {
    if (IsRowMark(i)) return i;
    if (At(i) == ch::kParagraph && !para_formats_.Get(ParaIdAt(i)).in_table) return -1;
  }
  return -1;
}

Fragment Story::Copy(long start_arg, long end_arg) const {
  const CopiedSpan span = SpanOfCopy(*this, start_arg, end_arg);
  const long start = span.start, end = span.end;
  const bool rows_whole = span.takes_rows && span.rows_whole;
  Fragment f;
  f.text = Text(start, end);
  const auto n = f.text.size();
  f.char_format_ids.resize(n);
  f.para_format_ids.resize(n);
  f.objects.resize(n);
  // The story's format ids become the fragment's: each format is copied once. Paragraph format 0
  // of the fragment is the empty one that characters other than marks carry.
  std::unordered_map<std::uint32_t, std::uint32_t> format_ids, para_ids;
  f.para_formats.emplace_back();
  std::uint32_t last_story_format = 0, last_format = 0;
  for (long i = start; i < end; ++i) {
    const auto k = static_cast<std::size_t>(i - start);
    const std::uint32_t story_format = FormatIdAt(i);
    // Neighbours mostly share their format.
    if (k == 0 || story_format != last_story_format) {
      const auto [it, added] =
          format_ids.try_emplace(story_format, static_cast<std::uint32_t>(f.char_formats.size()));
      if (added) f.char_formats.push_back(char_formats_.Get(story_format));
      last_story_format = story_format;
      last_format = it->second;
    }
    f.char_format_ids[k] = last_format;
    if (IsParagraphEnd(At(i))) {
      const auto [it, added] =
          para_ids.try_emplace(ParaIdAt(i), static_cast<std::uint32_t>(f.para_formats.size()));
      if (added) f.para_formats.push_back(para_formats_.Get(ParaIdAt(i)));
      f.para_format_ids[k] = it->second;
    }
    f.objects[k] = Object(ObjectIdAt(i));
  }
  for (const BookmarkMark& b : Bookmarks()) {
    if (start <= b.start && b.end <= end)
      f.bookmarks.push_back({b.name, b.start - start, b.end - start});
  }
  const std::vector<long> bad = UnbalancedFieldMarks(f.text);
  for (auto it = bad.rbegin(); it != bad.rend(); ++it) f.Erase(static_cast<std::size_t>(*it));
  // Whole rows keep their table; a damaged table becomes paragraphs.
  if (rows_whole && TablesWhole(f)) {
    for (std::size_t k = 0; k < f.text.size(); ++k) {
      auto* row = std::get_if<RowData>(&f.objects[k]);
      if (!row) continue;
      if (!row->starts_table) {
        // The first copied row takes the table's properties from the table's first row.
        for (long i = start - 1; i >= 0; --i) {
          if (!IsRowMark(i)) continue;
          const auto& r = std::get<RowData>(Object(ObjectIdAt(i)));
          if (r.starts_table) {
            row->starts_table = true;
            row->table_preserved = r.table_preserved;
            row->grid_preserved = r.grid_preserved;
            break;
          }
        }
        row->starts_table = true;
      }
      break;
    }
  } else {
    FlattenTables(f);
  }
  return f;
}

void Story::InsertFragment(long pos, const Fragment& fragment) {
  if (fragment.text.empty()) return;
  pos = ClampInsertPos(pos);
  const bool context_in_table = InTableAt(pos);
  const bool at_paragraph_start = pos == 0 || IsParagraphEnd(At(pos - 1));
  bool has_table = false;
  for (const StoryObject& o : fragment.objects) {
    if (std::holds_alternative<RowData>(o) || std::holds_alternative<CellData>(o)) has_table = true;
  }
  Fragment flat;
  const Fragment* f = &fragment;
  // A table pasted into a table would nest there: it becomes paragraphs.
  const bool keep_table = has_table && !context_in_table && TablesWhole(fragment);
  // A table pasted within a paragraph starts one: the paragraph is split before it.
  const bool split = keep_table && !at_paragraph_start && StartsInTable(fragment);
  // Without table marks flattening changes only the marks' in_table, which is set below anyway.
  if (!keep_table && has_table) {
    flat = fragment;
    FlattenTables(flat);
    f = &flat;
    if (flat.text.empty()) return;
  }
  // Each of the fragment's formats is interned once, when a character first uses it.
  constexpr std::uint32_t kNotYet = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> format_ids(f->char_formats.size(), kNotYet);
  std::vector<std::uint32_t> para_ids(f->para_formats.size(), kNotYet);
  std::vector<Attr> attrs(f->text.size());
  std::u32string text = f->text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t& format = format_ids[f->char_format_ids[i]];
    if (format == kNotYet) format = char_formats_.Intern(f->char_formats[f->char_format_ids[i]]);
    attrs[i].format = format;
    if (IsParagraphEnd(text[i])) {
      std::uint32_t& para = para_ids[f->para_format_ids[i]];
      if (para == kNotYet) {
        ParaFormat pf = f->para_formats[f->para_format_ids[i]];
        if (!keep_table) pf.in_table = context_in_table;
        para = para_formats_.Intern(pf);
      }
      attrs[i].para = para;
    }
    if (!std::holds_alternative<std::monostate>(f->objects[i])) {
      attrs[i].object = AddObject(f->objects[i]);
    } else if (text[i] == ch::kCellMark || text[i] == ch::kObject || text[i] == ch::kFieldBegin) {
      // A mark without its object would not be one: keep the story sound.
      if (text[i] == ch::kFieldBegin) {
        attrs[i].object = AddObject(FieldData{});
      } else {
        text[i] = text[i] == ch::kObject ? U' ' : ch::kParagraph;
      }
    }
  }
  long shift = 0;
  if (split) {
    const long mark = ParagraphEndAt(pos);
    text.insert(text.begin(), ch::kParagraph);
    attrs.insert(attrs.begin(), Attr{FormatIdAt(mark), ParaIdAt(mark), 0});
    shift = 1;
  }
  RawInsert(pos, text, attrs);
  for (const BookmarkMark& b : f->bookmarks) {
    if (FindBookmark(b.name) < 0) AddBookmark({b.name, pos + shift + b.start, pos + shift + b.end});
  }
  Touch();
}

}  // namespace office::word
