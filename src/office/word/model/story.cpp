#include "office/word/model/story.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/case_folding.h"

namespace office::word {
namespace {

// The positions of field marks that pair with nothing: an end or separator without an open field,
// a second separator, and begin marks (with their separators) never closed.
std::vector<long> UnbalancedFieldMarks(std::u32string_view text) {
  struct Open {
    long begin;
    long separator;
  };
  std::vector<Open> stack;
  std::vector<long> bad;
  for (long i = 0; i < static_cast<long>(text.size()); ++i) {
    switch (text[static_cast<std::size_t>(i)]) {
      case ch::kFieldBegin:
        stack.push_back({i, -1});
        break;
      case ch::kFieldSeparator:
        if (stack.empty() || stack.back().separator >= 0) {
          bad.push_back(i);
        } else {
          stack.back().separator = i;
        }
        break;
      case ch::kFieldEnd:
        if (stack.empty()) {
          bad.push_back(i);
        } else {
          stack.pop_back();
        }
        break;
      default:
        break;
    }
  }
  for (const Open& o : stack) {
    bad.push_back(o.begin);
    if (o.separator >= 0) bad.push_back(o.separator);
  }
  std::sort(bad.begin(), bad.end());
  return bad;
}

// Maps a position across the removal of [start, end).
long AfterErase(long x, long start, long end) {
  if (x <= start) return x;
  if (x >= end) return x - (end - start);
  return start;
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

// Removes the character at i of a fragment, moving its bookmarks.
void EraseFromFragment(Fragment& f, long i) {
  const auto at = static_cast<std::size_t>(i);
  f.text.erase(at, 1);
  f.char_formats.erase(f.char_formats.begin() + i);
  f.para_formats.erase(f.para_formats.begin() + i);
  f.objects.erase(f.objects.begin() + i);
  for (BookmarkMark& b : f.bookmarks) {
    b.start = AfterErase(b.start, i, i + 1);
    b.end = AfterErase(b.end, i, i + 1);
  }
}

// Turns a fragment's table into paragraphs: cell marks become paragraph marks, row marks go, and
// no paragraph is in a table any more.
void FlattenTables(Fragment& f) {
  for (long i = static_cast<long>(f.text.size()) - 1; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    if (std::holds_alternative<RowData>(f.objects[at])) {
      EraseFromFragment(f, i);
      continue;
    }
    if (std::holds_alternative<CellData>(f.objects[at])) {
      f.text[at] = ch::kParagraph;
      f.objects[at] = std::monostate{};
    }
    if (f.text[at] == ch::kParagraph) f.para_formats[at].in_table = false;
  }
}

bool IsFieldMark(char32_t c) {
  return c >= ch::kFieldBegin && c <= ch::kFieldEnd;
}

}  // namespace

bool IsParagraphEnd(char32_t c) {
  return c == ch::kParagraph || c == ch::kCellMark;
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

void Story::Reset() {
  text_.clear();
  attrs_.clear();
  objects_.assign(1, std::monostate{});
  char_formats_ = FormatTable<CharFormat>();
  para_formats_ = FormatTable<ParaFormat>();
  bookmarks_.clear();
  spans_.clear();
  ++version_;
}

void Story::Append(char32_t c, std::uint32_t format, std::uint32_t para, std::uint32_t object) {
  text_.push_back(c);
  attrs_.push_back({format, para, object});
}

void Story::Finish() {
  BalanceFields();
  // A cell mark needs its object to be one; anything else with the character 7 is no mark.
  for (long i = 0; i < Length(); ++i) {
    if (At(i) == ch::kCellMark && !IsCellMark(i) && !IsRowMark(i)) {
      text_[static_cast<std::size_t>(i)] = ch::kParagraph;
    }
  }
  const bool ends_well = !text_.empty() && text_.back() == ch::kParagraph &&
                         !para_formats_.Get(attrs_.back().para).in_table;
  if (!ends_well) Append(ch::kParagraph, 0);
  for (BookmarkMark& b : bookmarks_) {
    b.start = std::clamp(b.start, 0L, Length() - 1);
    b.end = std::clamp(b.end, b.start, Length());
  }
  RepairTables();
  ++version_;
}

void Story::MoveMarks(const std::function<void(long&)>& move) {
  for (BookmarkMark& b : bookmarks_) {
    move(b.start);
    move(b.end);
  }
  // Live spans whose holder let go are dropped on the way.
  std::erase_if(spans_, [&](const std::weak_ptr<Span>& w) {
    auto s = w.lock();
    if (!s) return true;
    move(s->start);
    move(s->end);
    return false;
  });
}

void Story::BalanceFields() {
  const std::vector<long> bad = UnbalancedFieldMarks(text_);
  for (auto it = bad.rbegin(); it != bad.rend(); ++it) RawErase(*it, *it + 1);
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

void Story::RepairTables() {
  for (long i = 0; i < Length(); ++i) {
    if (!IsRowMark(i)) continue;
    const long start = RowStart(i);
    const bool first = start == 0 || !IsRowMark(start - 1);
    auto& row = std::get<RowData>(objects_[ObjectIdAt(i)]);
    if (first && !row.starts_table) row.starts_table = true;
  }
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
    for (long& end : paragraph_ends_) {
      if (end >= from) end += delta;
    }
    paragraph_index_version_ = version_;
  }
  if (fields_were_current && !field_marks_touched) {
    for (FieldSpan& f : fields_) {
      if (f.begin >= from) f.begin += delta;
      if (f.separator >= from) f.separator += delta;
      if (f.end >= from) f.end += delta;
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
  text_.insert(static_cast<std::size_t>(pos), text);
  attrs_.insert(attrs_.begin() + pos, attrs.begin(), attrs.end());
  auto shift = [&](long& x) {
    if (x > pos) x += n;
  };
  MoveMarks(shift);
  ++version_;
  CarryIndexes(paragraphs, fields, std::any_of(text.begin(), text.end(), IsParagraphEnd),
               std::any_of(text.begin(), text.end(), IsFieldMark), pos, n);
}

void Story::RawErase(long start, long end) {
  if (end <= start) return;
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  const auto first = text_.begin() + start, last = text_.begin() + end;
  const bool paragraph_marks = std::any_of(first, last, IsParagraphEnd);
  const bool field_marks = std::any_of(first, last, IsFieldMark);
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  attrs_.erase(attrs_.begin() + start, attrs_.begin() + end);
  std::erase_if(bookmarks_, [&](BookmarkMark& b) {
    const bool whole =
        b.start < b.end ? (start <= b.start && b.end <= end) : (start < b.start && b.start < end);
    if (whole) return true;
    b.start = AfterErase(b.start, start, end);
    b.end = AfterErase(b.end, start, end);
    return false;
  });
  std::erase_if(spans_, [&](const std::weak_ptr<Span>& w) {
    auto s = w.lock();
    if (!s) return true;
    s->start = AfterErase(s->start, start, end);
    s->end = AfterErase(s->end, start, end);
    return false;
  });
  ++version_;
  CarryIndexes(paragraphs, fields, paragraph_marks, field_marks, end, start - end);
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
  const bool keep_table = has_table && !context_in_table && at_paragraph_start &&
                          std::holds_alternative<RowData>(fragment.objects.back());
  if (!keep_table) {
    flat = fragment;
    FlattenTables(flat);
    f = &flat;
    if (flat.text.empty()) return;
  }
  std::vector<Attr> attrs(f->text.size());
  std::u32string text = f->text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    attrs[i].format = char_formats_.Intern(f->char_formats[i]);
    if (IsParagraphEnd(text[i])) {
      ParaFormat pf = f->para_formats[i];
      if (!keep_table) pf.in_table = context_in_table;
      attrs[i].para = para_formats_.Intern(pf);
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
  RawInsert(pos, text, attrs);
  for (const BookmarkMark& b : f->bookmarks) {
    if (FindBookmark(b.name) < 0) bookmarks_.push_back({b.name, pos + b.start, pos + b.end});
  }
  Touch();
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
  RepairTables();
}

void Story::ReplaceText(long start, long end, std::u32string_view text, std::uint32_t format) {
  start = std::clamp(start, 0L, Length() - 1);
  end = std::clamp(end, start, Length() - 1);
  const long old_len = end - start;
  const long new_len = static_cast<long>(text.size());
  const bool paragraphs = paragraph_index_version_ == version_,
             fields = field_index_version_ == version_;
  const bool paragraph_marks =
      std::any_of(text_.begin() + start, text_.begin() + end, IsParagraphEnd) ||
      std::any_of(text.begin(), text.end(), IsParagraphEnd);
  const bool field_marks = std::any_of(text_.begin() + start, text_.begin() + end, IsFieldMark) ||
                           std::any_of(text.begin(), text.end(), IsFieldMark);
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(old_len), text);
  if (new_len >= old_len) {
    attrs_.insert(attrs_.begin() + end, static_cast<std::size_t>(new_len - old_len), Attr{});
  } else {
    attrs_.erase(attrs_.begin() + start + new_len, attrs_.begin() + end);
  }
  for (long i = start; i < start + new_len; ++i)
    attrs_[static_cast<std::size_t>(i)] = {format, 0, 0};
  auto map = [&](long& x) {
    if (x < start) return;
    if (x > end) {
      x += new_len - old_len;
    } else if (x == end) {
      x = start + new_len;
    } else {
      x = std::min(x, start + new_len);
    }
  };
  MoveMarks(map);
  ++version_;
  CarryIndexes(paragraphs, fields, paragraph_marks, field_marks, end, new_len - old_len);
}

void Story::ApplyCharFormat(long start, long end, const CharFormat& patch) {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  std::unordered_map<std::uint32_t, std::uint32_t> done;
  for (long i = start; i < end; ++i) {
    Attr& a = attrs_[static_cast<std::size_t>(i)];
    auto it = done.find(a.format);
    if (it == done.end()) {
      CharFormat f = char_formats_.Get(a.format);
      f.Apply(patch);
      it = done.emplace(a.format, char_formats_.Intern(f)).first;
    }
    a.format = it->second;
  }
  Touch();
}

void Story::ApplyParaFormat(long start, long end, const ParaFormat& patch) {
  start = std::clamp(start, 0L, Length() - 1);
  end = std::clamp(end, start, Length());
  std::unordered_map<std::uint32_t, std::uint32_t> done;
  long mark = ParagraphEndAt(start);
  while (true) {
    Attr& a = attrs_[static_cast<std::size_t>(mark)];
    auto it = done.find(a.para);
    if (it == done.end()) {
      ParaFormat f = para_formats_.Get(a.para);
      f.Apply(patch);
      it = done.emplace(a.para, para_formats_.Intern(f)).first;
    }
    a.para = it->second;
    if (mark + 1 >= end || mark + 1 >= Length()) break;
    mark = ParagraphEndAt(mark + 1);
  }
  Touch();
}

Fragment Story::Copy(long start, long end) const {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  Fragment f;
  f.text = text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  const auto n = f.text.size();
  f.char_formats.reserve(n);
  f.para_formats.resize(n);
  f.objects.resize(n);
  bool has_table = false;
  for (long i = start; i < end; ++i) {
    const auto k = static_cast<std::size_t>(i - start);
    f.char_formats.push_back(char_formats_.Get(FormatIdAt(i)));
    if (IsParagraphEnd(At(i))) f.para_formats[k] = para_formats_.Get(ParaIdAt(i));
    f.objects[k] = Object(ObjectIdAt(i));
    if (At(i) == ch::kCellMark) has_table = true;
  }
  for (const BookmarkMark& b : bookmarks_) {
    if (start <= b.start && b.end <= end)
      f.bookmarks.push_back({b.name, b.start - start, b.end - start});
  }
  const std::vector<long> bad = UnbalancedFieldMarks(f.text);
  for (auto it = bad.rbegin(); it != bad.rend(); ++it) EraseFromFragment(f, *it);
  // Whole rows keep their table; any other piece of a table becomes paragraphs.
  const bool at_row_start =
      start == 0 || IsRowMark(start - 1) ||
      (At(start - 1) == ch::kParagraph && !para_formats_.Get(ParaIdAt(start - 1)).in_table);
  const bool whole_rows = has_table && at_row_start && end > start && IsRowMark(end - 1);
  if (whole_rows) {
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

void Story::UnlinkField(const FieldSpan& field) {
  // The field index stays current: the unlinked field and those in its code leave it, and the
  // others move back by the characters removed before them.
  std::optional<std::vector<FieldSpan>> kept;
  if (field_index_version_ == version_) {
    const long cut = field.separator >= 0 ? field.separator + 1 : field.end + 1;
    auto moved = [&](long p) {
      if (p < 0 || p < field.begin) return p;
      long removed = cut - field.begin;
      if (field.separator >= 0 && p > field.end) ++removed;
      return p - removed;
    };
    kept.emplace();
    for (const FieldSpan& f : fields_) {
      if (f.object == field.object || (f.begin > field.begin && f.begin < cut)) continue;
      kept->push_back(
          {moved(f.begin), f.separator < 0 ? -1 : moved(f.separator), moved(f.end), f.object});
    }
  }
  RawErase(field.end, field.end + 1);
  if (field.separator >= 0) {
    RawErase(field.begin, field.separator + 1);
  } else {
    RawErase(field.begin, field.end);
  }
  if (kept) {
    fields_ = std::move(*kept);
    field_by_object_.clear();
    for (std::size_t k = 0; k < fields_.size(); ++k) field_by_object_[fields_[k].object] = k;
    field_index_version_ = version_;
  }
}

namespace {
bool IsPlainText(char32_t c) {
  return !IsParagraphEnd(c) && c != ch::kFieldBegin && c != ch::kFieldSeparator &&
         c != ch::kFieldEnd && c != ch::kObject;
}
}  // namespace

void Story::SetFieldResult(std::uint32_t field_object, std::u32string_view text,
                           std::uint32_t format) {
  auto field = FieldByObject(field_object);
  if (!field) return;
  if (field->separator < 0) {
    RawInsert(field->end, std::u32string(1, ch::kFieldSeparator),
              {Attr{FormatIdAt(field->begin), 0, 0}});
    field = FieldByObject(field_object);
  }
  const long start = field->ResultStart(), end = field->ResultEnd();
  const bool plain_old = std::all_of(text_.begin() + start, text_.begin() + end, IsPlainText);
  const bool plain_new = std::all_of(text.begin(), text.end(), IsPlainText);
  if (plain_old && plain_new) {
    ReplaceText(start, end, text, format);
    return;
  }
  Delete(start, end);
  InsertText(start, text, format);
}

void Story::SetFieldResult(std::uint32_t field_object, const Fragment& fragment) {
  auto field = FieldByObject(field_object);
  if (!field) return;
  if (field->separator < 0) {
    RawInsert(field->end, std::u32string(1, ch::kFieldSeparator),
              {Attr{FormatIdAt(field->begin), 0, 0}});
    field = FieldByObject(field_object);
  }
  Delete(field->ResultStart(), field->ResultEnd());
  field = FieldByObject(field_object);
  if (!field) return;
  Fragment f = fragment;
  f.bookmarks.clear();
  InsertFragment(field->ResultStart(), f);
}

void Story::BuildParagraphIndex() const {
  if (paragraph_index_version_ == version_) return;
  paragraph_ends_.clear();
  for (long i = 0; i < Length(); ++i) {
    if (IsParagraphEnd(At(i))) paragraph_ends_.push_back(i);
  }
  paragraph_index_version_ = version_;
}

long Story::ParagraphCount() const {
  BuildParagraphIndex();
  return static_cast<long>(paragraph_ends_.size());
}

std::pair<long, long> Story::ParagraphSpan(long index) const {
  BuildParagraphIndex();
  const auto i = static_cast<std::size_t>(index);
  return {i == 0 ? 0 : paragraph_ends_[i - 1] + 1, paragraph_ends_[i] + 1};
}

long Story::ParagraphIndexAt(long pos) const {
  BuildParagraphIndex();
  auto it = std::lower_bound(paragraph_ends_.begin(), paragraph_ends_.end(), pos);
  if (it == paragraph_ends_.end()) return static_cast<long>(paragraph_ends_.size()) - 1;
  return static_cast<long>(it - paragraph_ends_.begin());
}

long Story::ParagraphEndAt(long pos) const {
  pos = std::clamp(pos, 0L, Length() - 1);
  const auto at = text_.find_first_of(U"\r\x07", static_cast<std::size_t>(pos));
  return at == std::u32string::npos ? Length() - 1 : static_cast<long>(at);
}

void Story::BuildFieldIndex() const {
  if (field_index_version_ == version_) return;
  fields_.clear();
  field_by_object_.clear();
  std::vector<std::size_t> open;
  const char32_t* data = text_.data();
  for (long i = 0; i < Length(); ++i) {
    const char32_t c = data[i];
    if (c > ch::kFieldEnd || c < ch::kFieldBegin) continue;
    if (c == ch::kFieldBegin) {
      open.push_back(fields_.size());
      fields_.push_back({i, -1, -1, ObjectIdAt(i)});
    } else if (c == ch::kFieldSeparator) {
      if (!open.empty()) fields_[open.back()].separator = i;
    } else if (!open.empty()) {
      fields_[open.back()].end = i;
      open.pop_back();
    }
  }
  std::erase_if(fields_, [](const FieldSpan& f) { return f.end < 0; });
  for (std::size_t k = 0; k < fields_.size(); ++k) field_by_object_[fields_[k].object] = k;
  field_index_version_ = version_;
}

const std::vector<FieldSpan>& Story::Fields() const {
  BuildFieldIndex();
  return fields_;
}

std::optional<FieldSpan> Story::FieldByObject(std::uint32_t object) const {
  BuildFieldIndex();
  auto it = field_by_object_.find(object);
  if (it == field_by_object_.end()) return std::nullopt;
  return fields_[it->second];
}

int Story::FindBookmark(std::string_view name) const {
  for (std::size_t i = 0; i < bookmarks_.size(); ++i) {
    if (platform::EqualsNoCaseAscii(bookmarks_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

void Story::SetBookmark(const std::string& name, long start, long end) {
  start = std::clamp(start, 0L, Length());
  end = std::clamp(end, start, Length());
  const int i = FindBookmark(name);
  if (i >= 0) {
    bookmarks_[static_cast<std::size_t>(i)] = {name, start, end};
  } else {
    bookmarks_.push_back({name, start, end});
  }
  Touch();
}

void Story::RemoveBookmark(std::string_view name) {
  const int i = FindBookmark(name);
  if (i < 0) return;
  bookmarks_.erase(bookmarks_.begin() + i);
  Touch();
}

std::shared_ptr<Span> Story::Track(long start, long end) {
  if (spans_.size() >= 64 && (spans_.size() & (spans_.size() - 1)) == 0) {
    std::erase_if(spans_, [](const std::weak_ptr<Span>& w) { return w.expired(); });
  }
  auto span = std::make_shared<Span>(Span{start, end});
  spans_.push_back(span);
  return span;
}

}  // namespace office::word
