#include "office/word/object_model/selection.h"

#include <algorithm>

#include "office/common/clipboard.h"
#include "office/word/files/docx_carried_parts.h"
#include "office/word/model/effective_formats.h"
#include "office/word/model/field_code.h"
#include "office/word/model/pagination.h"
#include "office/word/model/text_units.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/document.h"
#include "office/word/object_model/fields.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// What a copy from a Word document leaves on the shared clipboard besides its text.
struct CopiedFragment : office::ClipboardContent {
  Fragment fragment;
  StyleSheet styles;  // the source document's, for keeping its formatting
};

// Where inserted text goes: as Story::InsertText puts it (before the final mark, past row marks).
long InsertPosition(const Story& s, long pos) {
  pos = std::clamp(pos, 0L, s.Length() - 1);
  while (pos < s.Length() - 1 && s.IsRowMark(pos)) ++pos;
  return pos;
}

bool TypingFormatValid(const DocumentData& doc) {
  return doc.selection->start == doc.selection->end && doc.selection->start == doc.typing_at;
}

// The direct format text typed at the collapsed selection takes.
CharFormat TypingDirectFormat(const DocumentData& doc) {
  if (TypingFormatValid(doc)) return doc.typing_format;
  const Story& s = doc.model.story;
  return s.CharFormats().Get(InsertionFormat(s, InsertPosition(s, doc.selection->start)));
}

// The selection's characters as its Font sees them: the selected text, or what is typed next.
class SelectionCharTarget : public CharFormatTarget {
 public:
  explicit SelectionCharTarget(DocumentPtr doc) : doc_(std::move(doc)) {}
  void Read(CharFormat& value, CharFormat& mixed) const override {
    doc_->CheckOpen();
    if (doc_->selection->start < doc_->selection->end) {
      RangeCharFormatTarget(doc_, doc_->selection)->Read(value, mixed);
      return;
    }
    const DocumentModel& m = doc_->model;
    const long at = InsertPosition(m.story, doc_->selection->start);
    value = m.styles.EffectiveRun(m.story.ParaFormats().Get(m.story.ParaIdOfParagraphAt(at)),
                                  TypingDirectFormat(*doc_));
  }
  void Apply(const CharFormat& patch) override {
    doc_->CheckOpen();
    if (doc_->selection->start < doc_->selection->end) {
      RangeCharFormatTarget(doc_, doc_->selection)->Apply(patch);
      return;
    }
    CharFormat f = TypingDirectFormat(*doc_);
    f.Apply(patch);
    doc_->typing_format = f;
    doc_->typing_at = doc_->selection->start;
  }

 private:
  DocumentPtr doc_;
};

// A paragraph in one of the built-in heading styles ("heading 1" to "heading 9").
bool IsHeading(const DocumentModel& m, long mark) {
  const ParaFormat& direct = m.story.ParaFormats().Get(m.story.ParaIdAt(mark));
  const StyleDefinition* style =
      m.styles.FindById(direct.style.value_or(m.styles.DefaultParagraphStyleId()));
  if (!style) return false;
  const std::string name = platform::AsciiLower(style->name);
  return name.size() == 9 && name.starts_with("heading ") && name[8] >= '1' && name[8] <= '9';
}

// The start of the heading a GoTo from p goes to, or -1 for none: the count-th heading from the
// start (the last one when there are fewer), the last one, or the count-th that starts after or
// before p. A step to the next heading reads only the paragraphs up to it, so walking through a
// document heading by heading reads each paragraph once.
long HeadingTarget(const DocumentModel& m, GoToDirection which, long count, long p) {
  const Story& s = m.story;
  const long paragraphs = s.ParagraphCount();
  auto heading_start = [&](long i) -> long {
    const auto [start, end] = s.ParagraphSpan(i);
    return IsHeading(m, end - 1) ? start : -1;
  };
  long to = -1;
  switch (which) {
    case GoToDirection::kFirst:
      for (long i = 0, found = 0; i < paragraphs && found < count; ++i) {
        if (const long start = heading_start(i); start >= 0) to = start, ++found;
      }
      return to;
    case GoToDirection::kLast:
      for (long i = paragraphs - 1; i >= 0 && to < 0; --i) to = heading_start(i);
      return to;
    case GoToDirection::kNext:
      for (long i = s.ParagraphIndexAt(p), found = 0; i < paragraphs; ++i) {
        const long start = heading_start(i);
        if (start > p && ++found == count) return start;
      }
      return -1;
    case GoToDirection::kPrevious:
      for (long i = s.ParagraphIndexAt(p), found = 0; i >= 0; --i) {
        const long start = heading_start(i);
        if (start >= 0 && start < p && ++found == count) return start;
      }
      return -1;
  }
  return -1;
}

// The positions a GoTo can go to among the fields (of the kind named, if one is), in story order.
std::vector<long> FieldTargets(const Story& s, const std::string& name) {
  std::vector<long> out;
  for (const FieldSpan& f : s.Fields()) {
    if (!name.empty()) {
      const std::string code = platform::EncodeUtf8(std::u32string_view(s.Text()).substr(
          static_cast<std::size_t>(f.CodeStart()),
          static_cast<std::size_t>(f.CodeEnd() - f.CodeStart())));
      if (!platform::EqualsNoCaseAscii(FieldKeyword(code), name)) continue;
    }
    out.push_back(f.begin);
  }
  return out;
}

// The text a copy puts on the clipboard: what the view shows, hidden text only while it is shown.
std::string ClipboardText(const DocumentData& doc, long start, long end) {
  if (doc.show_hidden_text) return VisibleText(doc, start, end);
  EffectiveFormats formats(doc.model);
  std::string out;
  long run = start;
  bool run_hidden = false;
  for (long i = start; i <= end; ++i) {
    const bool hidden = i < end && formats.Hidden(i);
    if (i == end || hidden != run_hidden) {
      if (!run_hidden && i > run) out += VisibleText(doc, run, i);
      run = i;
      run_hidden = hidden;
    }
  }
  return out;
}

}  // namespace

long Selection::Start() const {
  doc_->CheckOpen();
  return doc_->selection->start;
}

long Selection::End() const {
  doc_->CheckOpen();
  return doc_->selection->end;
}

void Selection::SetRange(long start, long end) {
  doc_->CheckOpen();
  const long n = Length();
  start = std::clamp(start, 0L, n);
  end = std::clamp(end, 0L, n);
  if (end < start) std::swap(start, end);
  doc_->Select(start, end);
}

std::string Selection::Text() const {
  doc_->CheckOpen();
  return VisibleText(*doc_, doc_->selection->start, doc_->selection->end);
}

Range Selection::Range() const {
  doc_->CheckOpen();
  return office::word::Range(doc_, doc_->selection->start, doc_->selection->end);
}

Document Selection::Document() const {
  return office::word::Document(doc_);
}

Font Selection::Font() const {
  doc_->CheckOpen();
  return office::word::Font(std::make_shared<SelectionCharTarget>(doc_));
}

ParagraphFormat Selection::ParagraphFormat() const {
  doc_->CheckOpen();
  return office::word::ParagraphFormat(RangeParaFormatTarget(doc_, doc_->selection));
}

Fields Selection::Fields() const {
  doc_->CheckOpen();
  return office::word::Fields(doc_, doc_->selection);
}

Find Selection::Find() const {
  doc_->CheckOpen();
  return office::word::Find(doc_, doc_->selection,
                            std::shared_ptr<FindSettings>(doc_, &doc_->selection_find), true);
}

long Selection::Information(int type) const {
  doc_->CheckOpen();
  if (type != kNumberOfPagesInDocument) {
    throw Error(office::err::kInvalidCall, "This information is not available.");
  }
  // Laid-out pages where the program can lay pages out; the engine's own estimate otherwise.
  if (doc_->app && doc_->app->print_service) {
    return doc_->app->print_service->PageCount(doc_->model, doc_->show_hidden_text);
  }
  return EstimatePageCount(doc_->model, doc_->show_hidden_text);
}

// ---- positions ----

long Selection::Length() const {
  return doc_->model.story.Length();
}

long Selection::Active() const {
  return doc_->selection_start_active ? doc_->selection->start : doc_->selection->end;
}

void Selection::CollapseAt(long pos) {
  pos = std::clamp(pos, 0L, Length() - 1);
  doc_->selection->start = doc_->selection->end = pos;
  doc_->selection_start_active = false;
  doc_->typing_at = -1;
}

void Selection::ExtendTo(long pos) {
  pos = std::clamp(pos, 0L, Length());
  Span& s = *doc_->selection;
  const long anchor = doc_->selection_start_active ? s.end : s.start;
  s.start = std::min(anchor, pos);
  s.end = std::max(anchor, pos);
  doc_->selection_start_active = pos < anchor;
  doc_->typing_at = -1;
}

void Selection::Place(long pos, Movement extend) {
  if (extend == Movement::kExtend) {
    ExtendTo(pos);
  } else {
    CollapseAt(pos);
  }
}

// ---- typing ----

std::uint32_t Selection::TypingFormat() const {
  Story& s = doc_->model.story;
  if (doc_->selection->start < doc_->selection->end) return s.FormatIdAt(doc_->selection->start);
  return s.CharFormats().Intern(TypingDirectFormat(*doc_));
}

void Selection::DeleteSelection() {
  Story& s = doc_->model.story;
  s.Delete(doc_->selection->start, doc_->selection->end);
  CollapseAt(doc_->selection->start);
}

void Selection::Insert(std::u32string_view text) {
  doc_->CheckOpen();
  Story& s = doc_->model.story;
  const std::uint32_t format = TypingFormat();
  if (doc_->selection->start < doc_->selection->end) DeleteSelection();
  const long at = InsertPosition(s, doc_->selection->start);
  const long before = s.Length();
  s.InsertText(at, text, format);
  CollapseAt(at + (s.Length() - before));
  // What is typed next continues in the same format, as at a keyboard.
  doc_->typing_format = s.CharFormats().Get(format);
  doc_->typing_at = doc_->selection->start;
}

void Selection::TypeText(const std::string& text) {
  Insert(StoryText(text));
}

void Selection::TypeParagraph() {
  Insert(std::u32string(1, ch::kParagraph));
}

void Selection::InsertBreak(BreakType type) {
  switch (type) {
    case BreakType::kPageBreak:
      return Insert(std::u32string(1, ch::kPageBreak));
    case BreakType::kLineBreak:
      return Insert(std::u32string(1, ch::kLineBreak));
    case BreakType::kColumnBreak:
      return Insert(std::u32string(1, ch::kColumnBreak));
  }
  throw Error(office::err::kInvalidCall, "This kind of break is not available.");
}

void Selection::TypeBackspace() {
  doc_->CheckOpen();
  if (doc_->selection->start < doc_->selection->end) return DeleteSelection();
  const long p = doc_->selection->start;
  if (p == 0) return;
  const long q = PreviousCharacter(doc_->model.story, p);
  doc_->model.story.Delete(q, p);
  CollapseAt(q);
}

long Selection::Delete(Unit unit, long count) {
  doc_->CheckOpen();
  if (doc_->selection->start < doc_->selection->end) {
    DeleteSelection();
    return 1;
  }
  if (unit != Unit::kCharacter && unit != Unit::kWord) {
    throw Error(office::err::kInvalidCall, "Delete takes characters or words.");
  }
  const Story& s = doc_->model.story;
  const long p = doc_->selection->start;
  long q = p, deleted = 0;
  for (; deleted < count; ++deleted) {
    const long next =
        std::min(unit == Unit::kWord ? NextWordEnd(s, q) : NextCharacter(s, q), s.Length() - 1);
    if (next <= q) break;
    q = next;
  }
  if (q > p) doc_->model.story.Delete(p, q);
  CollapseAt(p);
  return deleted;
}

void Selection::InsertAfter(const std::string& text) {
  doc_->CheckOpen();
  office::word::Range::Over(doc_, doc_->selection).InsertAfter(text);
  doc_->typing_at = -1;
}

// ---- moving ----

long Selection::HomeKey(Unit unit, Movement extend) {
  doc_->CheckOpen();
  const long before = Active();
  long to = 0;
  if (unit == Unit::kLine || unit == Unit::kParagraph) {
    to = ParagraphStart(doc_->model.story, Active());
  } else if (unit != Unit::kStory) {
    throw Error(office::err::kInvalidCall, "HomeKey takes lines or the story.");
  }
  const bool collapsed = doc_->selection->start == doc_->selection->end;
  Place(to, extend);
  return to != before || !collapsed ? 1 : 0;
}

long Selection::EndKey(Unit unit, Movement extend) {
  doc_->CheckOpen();
  const long before = Active();
  long to;
  if (unit == Unit::kLine || unit == Unit::kParagraph) {
    to = doc_->model.story.ParagraphEndAt(Active());
  } else if (unit == Unit::kStory) {
    to = extend == Movement::kExtend ? Length() : Length() - 1;
  } else {
    throw Error(office::err::kInvalidCall, "EndKey takes lines or the story.");
  }
  const bool collapsed = doc_->selection->start == doc_->selection->end;
  Place(to, extend);
  return to != before || !collapsed ? 1 : 0;
}

long Selection::MoveRight(Unit unit, long count, Movement extend) {
  doc_->CheckOpen();
  if (count < 0) return MoveLeft(unit, -count, extend);
  if (unit != Unit::kCharacter && unit != Unit::kWord) {
    throw Error(office::err::kInvalidCall, "MoveRight takes characters or words.");
  }
  const Story& s = doc_->model.story;
  long p = Active(), moved = 0;
  if (extend == Movement::kMove && doc_->selection->start < doc_->selection->end && count > 0) {
    p = doc_->selection->end;  // collapsing counts as the first unit
    moved = 1;
  }
  const long limit = extend == Movement::kExtend ? Length() : Length() - 1;
  for (; moved < count; ++moved) {
    const long q = std::min(unit == Unit::kWord ? NextWordEnd(s, p) : NextCharacter(s, p), limit);
    if (q <= p) break;
    p = q;
  }
  Place(p, extend);
  return moved;
}

long Selection::MoveLeft(Unit unit, long count, Movement extend) {
  doc_->CheckOpen();
  if (count < 0) return MoveRight(unit, -count, extend);
  if (unit != Unit::kCharacter && unit != Unit::kWord) {
    throw Error(office::err::kInvalidCall, "MoveLeft takes characters or words.");
  }
  const Story& s = doc_->model.story;
  long p = Active(), moved = 0;
  if (extend == Movement::kMove && doc_->selection->start < doc_->selection->end && count > 0) {
    p = doc_->selection->start;
    moved = 1;
  }
  for (; moved < count; ++moved) {
    const long q = unit == Unit::kWord ? PreviousWordStart(s, p) : PreviousCharacter(s, p);
    if (q >= p) break;
    p = q;
  }
  Place(p, extend);
  return moved;
}

long Selection::MoveDown(Unit unit, long count, Movement extend) {
  doc_->CheckOpen();
  if (count < 0) return MoveUp(unit, -count, extend);
  if (unit != Unit::kParagraph && unit != Unit::kLine) {
    throw Error(office::err::kInvalidCall, "MoveDown takes paragraphs or lines.");
  }
  const Story& s = doc_->model.story;
  long p = Active(), moved = 0;
  if (extend == Movement::kMove && doc_->selection->start < doc_->selection->end && count > 0) {
    // From the end of the selection; when that already starts a paragraph, getting there counts.
    p = doc_->selection->end;
    if (p < Length() && ParagraphStart(s, p) == p) moved = 1;
  }
  for (; moved < count; ++moved) {
    long q = NextParagraphStart(s, p);
    if (q < 0) q = extend == Movement::kExtend ? Length() : Length() - 1;
    if (q <= p) break;
    p = q;
  }
  Place(p, extend);
  return moved;
}

long Selection::MoveUp(Unit unit, long count, Movement extend) {
  doc_->CheckOpen();
  if (count < 0) return MoveDown(unit, -count, extend);
  if (unit != Unit::kParagraph && unit != Unit::kLine) {
    throw Error(office::err::kInvalidCall, "MoveUp takes paragraphs or lines.");
  }
  const Story& s = doc_->model.story;
  long p = Active(), moved = 0;
  if (extend == Movement::kMove && doc_->selection->start < doc_->selection->end && count > 0) {
    p = doc_->selection->start;
  }
  for (; moved < count; ++moved) {
    long q = ParagraphStart(s, p);
    if (q >= p) q = PreviousParagraphStart(s, p);
    if (q < 0 || q >= p) break;
    p = q;
  }
  Place(p, extend);
  return moved;
}

long Selection::MoveEnd(Unit unit, long count) {
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  Span& span = *doc_->selection;
  long p = span.end, moved = 0;
  for (; moved < std::abs(count); ++moved) {
    long q = p;
    const bool right = count > 0;
    switch (unit) {
      case Unit::kCharacter:
        q = right ? NextCharacter(s, p) : PreviousCharacter(s, p);
        break;
      case Unit::kWord:
        q = right ? NextWordEnd(s, p) : PreviousWordStart(s, p);
        break;
      case Unit::kParagraph:
      case Unit::kLine:
        if (right) {
          q = NextParagraphStart(s, p);
          if (q < 0) q = Length();
        } else {
          q = ParagraphStart(s, p) < p ? ParagraphStart(s, p) : PreviousParagraphStart(s, p);
          if (q < 0) q = 0;
        }
        break;
      case Unit::kStory:
        q = right ? Length() : 0;
        break;
      default:
        throw Error(office::err::kInvalidCall, "MoveEnd does not take this unit.");
    }
    q = std::clamp(q, 0L, Length());
    if (q == p) break;
    p = q;
  }
  span.end = p;
  span.start = std::min(span.start, p);
  doc_->selection_start_active = false;
  doc_->typing_at = -1;
  return count < 0 ? -moved : moved;
}

long Selection::EndOf(Unit unit, Movement extend) {
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  const Span& span = *doc_->selection;
  const long e = span.end;
  const bool selected = span.start < span.end;
  long q = e;
  switch (unit) {
    case Unit::kStory:
      q = Length();
      break;
    case Unit::kParagraph:
    case Unit::kLine:
      if (!(selected && IsParagraphEnd(s.At(e - 1)))) q = s.ParagraphEndAt(e) + 1;
      break;
    case Unit::kWord:
      if (!(selected && NextWordEnd(s, PreviousWordStart(s, e)) == e)) q = NextWordEnd(s, e);
      break;
    default:
      throw Error(office::err::kInvalidCall, "EndOf does not take this unit.");
  }
  q = std::min(q, Length());
  const long moved = q - e;
  if (extend == Movement::kExtend) {
    doc_->selection->end = std::max(e, q);
    doc_->selection_start_active = false;
    doc_->typing_at = -1;
  } else {
    CollapseAt(q);
  }
  return moved;
}

void Selection::Collapse(CollapseDirection direction) {
  doc_->CheckOpen();
  CollapseAt(direction == CollapseDirection::kStart ? doc_->selection->start
                                                    : doc_->selection->end);
}

void Selection::WholeStory() {
  doc_->CheckOpen();
  doc_->Select(0, Length());
}

Range Selection::GoTo(GoToItem what, GoToDirection which, long count, const std::string& name) {
  doc_->CheckOpen();
  const Story& s = doc_->model.story;
  if (what == GoToItem::kBookmark) {
    const int i = s.FindBookmark(name);
    if (i < 0) {
      throw Error(office::err::kBookmarkMissing,
                  "The requested member of the collection does not exist.");
    }
    const BookmarkMark b = s.BookmarkAt(static_cast<std::size_t>(i));
    SetRange(b.start, b.end);
    // Going to a bookmark leaves its start active: extending moves the start.
    doc_->selection_start_active = true;
    return Range();
  }
  if (what != GoToItem::kHeading && what != GoToItem::kField) {
    throw Error(office::err::kInvalidCall, "GoTo does not go to this kind of item.");
  }
  count = std::max(1L, count);
  const long p = doc_->selection->start;
  if (what == GoToItem::kHeading) {
    if (const long to = HeadingTarget(doc_->model, which, count, p); to >= 0) CollapseAt(to);
    return Range();
  }
  const std::vector<long> targets = FieldTargets(s, name);
  const long n = static_cast<long>(targets.size());
  long to = -1;
  if (n > 0) {
    switch (which) {
      case GoToDirection::kFirst:
        to = targets[static_cast<std::size_t>(std::min(count, n) - 1)];
        break;
      case GoToDirection::kLast:
        to = targets.back();
        break;
      case GoToDirection::kNext: {
        // The count-th item after the insertion point; past the last one, no move.
        auto it = std::upper_bound(targets.begin(), targets.end(), p);
        const long index = static_cast<long>(it - targets.begin()) + count - 1;
        if (index < n) to = targets[static_cast<std::size_t>(index)];
        break;
      }
      case GoToDirection::kPrevious: {
        auto it = std::lower_bound(targets.begin(), targets.end(), p);
        const long index = static_cast<long>(it - targets.begin()) - count;
        if (index >= 0) to = targets[static_cast<std::size_t>(index)];
        break;
      }
    }
  }
  if (to >= 0) CollapseAt(to);
  return Range();
}

// ---- the clipboard ----

void Selection::Copy() {
  doc_->CheckOpen();
  const long start = doc_->selection->start, end = doc_->selection->end;
  if (start >= end) {
    throw Error(err::kNotAvailable,
                "This method or property is not available because no text is selected.");
  }
  if (!doc_->app) throw Error(err::kObjectDeleted, "Object has been deleted.");
  auto copied = std::make_shared<CopiedFragment>();
  copied->fragment = doc_->model.story.Copy(start, end);
  CarryPackageParts(doc_->model, copied->fragment);
  copied->styles = doc_->model.styles;
  doc_->app->clipboard->Set(ClipboardText(*doc_, start, end), std::move(copied));
}

void Selection::PasteFragment(bool keep_source_formatting) {
  const office::Clipboard& clipboard = *doc_->app->clipboard;
  const auto copied = std::dynamic_pointer_cast<const CopiedFragment>(clipboard.Rich());
  if (!copied) {
    Insert(StoryText(clipboard.Text()));
    return;
  }
  Fragment fragment = copied->fragment;
  if (keep_source_formatting) KeepSourceFormatting(fragment, copied->styles, doc_->model.styles);
  Story& s = doc_->model.story;
  if (doc_->selection->start < doc_->selection->end) DeleteSelection();
  const long at = InsertPosition(s, doc_->selection->start);
  const long before = s.Length();
  BringPackageParts(doc_->model, fragment);
  s.InsertFragment(at, fragment);
  CollapseAt(at + (s.Length() - before));
}

Table Selection::ConvertToTable(TableSeparator separator, long num_rows, long num_columns,
                                bool auto_fit) {
  doc_->CheckOpen();
  const auto [start, end] =
      office::word::ConvertToTable(*doc_, doc_->selection->start, doc_->selection->end, separator,
                                   num_rows, num_columns, auto_fit);
  doc_->Select(start, end);
  return Table(doc_, doc_->model.story.Track(start, end));
}

office::word::Tables Selection::Tables() const {
  doc_->CheckOpen();
  return office::word::Tables(doc_, doc_->selection->start, doc_->selection->end);
}

office::word::Cells Selection::Cells() const {
  doc_->CheckOpen();
  return office::word::Cells(doc_, doc_->selection->start, doc_->selection->end);
}

void Selection::Paste() {
  PasteAndFormat(PasteFormat::kDefault);
}

void Selection::PasteAndFormat(PasteFormat type) {
  doc_->CheckOpen();
  if (type != PasteFormat::kDefault && type != PasteFormat::kOriginalFormatting &&
      type != PasteFormat::kPlainText) {
    throw Error(office::err::kInvalidCall, "This paste format is not available.");
  }
  if (!doc_->app) throw Error(err::kObjectDeleted, "Object has been deleted.");
  const office::Clipboard& clipboard = *doc_->app->clipboard;
  if (clipboard.Empty()) {
    throw Error(err::kNotAvailable,
                "This method or property is not available because the Clipboard is empty.");
  }
  if (type == PasteFormat::kPlainText) {
    Insert(StoryText(clipboard.Text()));
    return;
  }
  // Word's default paste between documents keeps the source's formatting too.
  PasteFragment(true);
}

}  // namespace office::word
