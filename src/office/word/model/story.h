// The main story of a document: its characters as Word keeps them, the formats they carry, and the
// marks (bookmarks and live ranges) that the story moves on every edit. Positions are character
// offsets from the start of the story, as Word's Range.Start and Range.End are.
//
// Paragraph marks end paragraphs; a table cell ends with a cell mark and a table row with a row
// mark (both the character 7, told apart by their objects); a field is a begin mark, its code, an
// optional separator, its result and an end mark. Content the model does not know (pictures,
// content controls, ...) is one object character holding what the file had. The story always ends
// with a paragraph mark outside any table, which no edit removes.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "office/word/model/carried_parts.h"
#include "office/word/model/formats.h"
#include "office/word/model/gap_buffer.h"
#include "office/word/model/interned_gap_buffer.h"
#include "office/word/model/shifted_entries.h"

namespace office::word {

// The characters of the story that mean more than a letter.
namespace ch {
inline constexpr char32_t kObject = 0x01;    // an object the model keeps as the file had it
inline constexpr char32_t kCellMark = 0x07;  // end of a table cell, or of a table row
inline constexpr char32_t kTab = 0x09;
inline constexpr char32_t kLineBreak = 0x0B;
inline constexpr char32_t kPageBreak = 0x0C;
inline constexpr char32_t kParagraph = 0x0D;
inline constexpr char32_t kColumnBreak = 0x0E;
inline constexpr char32_t kFieldBegin = 0x13;
inline constexpr char32_t kFieldSeparator = 0x14;
inline constexpr char32_t kFieldEnd = 0x15;
inline constexpr char32_t kNoBreakHyphen = 0x1E;
inline constexpr char32_t kSoftHyphen = 0x1F;
}  // namespace ch

// What a field's begin mark carries besides its format.
struct FieldData {
  bool locked = false;
  bool dirty = false;
  std::string
      preserved;  // unmodelled content of the begin mark (form-field data), as the file had it
};

// Content the model does not interpret, kept as the file had it.
struct OpaqueObject {
  enum class Level {
    kRun,        // inside a run, with the run's format (a picture, a symbol, a note reference)
    kParagraph,  // a child of a paragraph (a content control, a deletion, an equation)
    kBlock,      // a child of the body or a cell (a nested table, a block content control)
  };
  Level level = Level::kRun;
  std::string preserved;
};

// What a cell mark carries: the cell's properties as the file had them, and the content controls
// around the cell (a wrapper list as formats keep theirs).
struct CellData {
  std::string preserved;
  std::string wrappers = {};
};

// What a row mark carries: the row's properties, and for the first row of a table the table's,
// and the content controls around the row.
struct RowData {
  bool starts_table = false;
  std::string table_preserved;  // table properties
  std::string grid_preserved;   // column grid
  std::string row_preserved;    // row properties
  std::string wrappers;
};

using StoryObject = std::variant<std::monostate, FieldData, OpaqueObject, CellData, RowData>;

// A named [start, end) span kept by the story.
struct BookmarkMark {
  std::string name;
  long start = 0;
  long end = 0;
};

// A [start, end) span that the story moves with every edit while someone holds it (a Range).
struct Span {
  long start = 0;
  long end = 0;
};

// Where one field stands: its begin mark, separator (-1 when it has none) and end mark.
struct FieldSpan {
  long begin = 0;
  long separator = -1;
  long end = 0;
  std::uint32_t object = 0;
  int depth = 0;  // how many fields hold this one
  // The first and last+1 positions of the code and of the result.
  long CodeStart() const { return begin + 1; }
  long CodeEnd() const { return separator >= 0 ? separator : end; }
  long ResultStart() const { return separator >= 0 ? separator + 1 : end; }
  long ResultEnd() const { return end; }
};

// Interned formats: equal formats share one id; id 0 is the empty format.
template <class Format>
class FormatTable {
 public:
  FormatTable() { Intern(Format{}); }
  std::uint32_t Intern(const Format& f) {
    std::string key = f.Key();
    auto it = ids_.find(key);
    if (it != ids_.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(formats_.size());
    formats_.push_back(f);
    ids_.emplace(std::move(key), id);
    return id;
  }
  const Format& Get(std::uint32_t id) const { return formats_.at(id); }
  std::size_t Size() const { return formats_.size(); }

 private:
  std::vector<Format> formats_;
  std::unordered_map<std::string, std::uint32_t> ids_;
};

// A copied piece of a story, independent of the story it came from: what copy and paste and
// INCLUDETEXT carry between documents.
// Formats sit in two small tables; each character names its entries by index, so copying and
// pasting work per format, not per character.
struct Fragment {
  std::u32string text;
  std::vector<CharFormat> char_formats;
  std::vector<ParaFormat> para_formats;
  std::vector<std::uint32_t> char_format_ids;  // per character, into char_formats
  std::vector<std::uint32_t> para_format_ids;  // per character, into para_formats; meaningful on
                                               // paragraph, cell and row marks
  std::vector<StoryObject> objects;            // per character, meaningful on objects and marks
  std::vector<BookmarkMark> bookmarks;  // those whose whole range was copied, relative positions
  // What the text refers to outside the story (the parts of its pictures, its lists, its notes),
  // taken from the package it was copied from for a paste into another one; null when nothing.
  std::shared_ptr<const CarriedParts> carried;

  const CharFormat& CharFormatAt(std::size_t i) const { return char_formats[char_format_ids[i]]; }
  const ParaFormat& ParaFormatAt(std::size_t i) const { return para_formats[para_format_ids[i]]; }
  // Removes the character at i, moving the bookmarks after it. Requires i < text.size().
  void Erase(std::size_t i);
};

// One replacement of a batch: [start, end) by text in one format.
struct TextReplacement {
  long start = 0;
  long end = 0;
  std::u32string text;
  std::uint32_t format = 0;
};

bool IsParagraphEnd(char32_t c);
// Whether InsertText keeps the character: text (no control character, no DEL), a tab, a break, a
// paragraph mark or a hyphen mark.
bool IsAllowedText(char32_t c);

class Story {
 public:
  // A story of one empty paragraph.
  Story();

  long Length() const { return static_cast<long>(text_.size()); }
  // The whole text as one string, valid until the next edit. It costs a pass over the text after
  // the last edit: loops read At or Text(start, end).
  std::u32string_view Text() const {
    const std::span<const char32_t> all = text_.Contiguous();
    return {all.data(), all.size()};
  }
  // The characters of [start, end), clamped to the story.
  std::u32string Text(long start, long end) const;
  char32_t At(long pos) const { return text_[static_cast<std::size_t>(pos)]; }
  std::uint32_t FormatIdAt(long pos) const { return attrs_[static_cast<std::size_t>(pos)].format; }
  std::uint32_t ParaIdAt(long pos) const { return attrs_[static_cast<std::size_t>(pos)].para; }
  std::uint32_t ObjectIdAt(long pos) const { return attrs_[static_cast<std::size_t>(pos)].object; }
  const CharFormat& CharFormatAt(long pos) const { return char_formats_.Get(FormatIdAt(pos)); }

  FormatTable<CharFormat>& CharFormats() { return char_formats_; }
  const FormatTable<CharFormat>& CharFormats() const { return char_formats_; }
  FormatTable<ParaFormat>& ParaFormats() { return para_formats_; }
  const FormatTable<ParaFormat>& ParaFormats() const { return para_formats_; }

  std::uint32_t AddObject(StoryObject object);
  const StoryObject& Object(std::uint32_t id) const { return objects_.at(id); }
  StoryObject& MutableObject(std::uint32_t id) { return objects_.at(id); }
  // True for a cell mark or row mark at pos.
  bool IsCellMark(long pos) const;
  bool IsRowMark(long pos) const;

  // Building, for readers: empties the story (no characters, no marks), then characters are
  // appended one by one; Finish makes the story whole (balanced fields, a final paragraph mark).
  void Reset();
  void Append(char32_t c, std::uint32_t format, std::uint32_t para = 0, std::uint32_t object = 0) {
    if (NeedsRepairCheck(c)) appended_marks_.push_back(Length());
    text_.push_back(c);
    attrs_.push_back({format, para, object});
  }
  // Appends characters of one format that are no marks.
  void AppendText(std::u32string_view text, std::uint32_t format) {
    // Whether there is one, in a pass without branches (there almost never is): the least
    // distance above the field marks' range and the least difference from the character 7.
    char32_t above_field_marks = ~char32_t{0}, from_cell_mark = ~char32_t{0};
    for (const char32_t c : text) {
      above_field_marks = std::min<char32_t>(above_field_marks, c - ch::kFieldBegin);
      from_cell_mark = std::min<char32_t>(from_cell_mark, c ^ ch::kCellMark);
    }
    const bool any = above_field_marks <= ch::kFieldEnd - ch::kFieldBegin || from_cell_mark == 0;
    for (std::size_t i = 0; any && i < text.size(); ++i) {
      if (NeedsRepairCheck(text[i])) appended_marks_.push_back(Length() + static_cast<long>(i));
    }
    text_.append(text);
    attrs_.append(text.size(), Attr{format, 0, 0});
  }
  // Appends characters of one format that write(char32_t*) puts into room for at most n of them,
  // returning how many it wrote: a reader decodes its text straight into the story. Unlike
  // AppendText it does not look for marks among them: it requires that there is no field mark
  // and no character 7 (a reader's text has no control characters but tabs).
  template <class Write>
  void AppendTextWith(std::size_t n, std::uint32_t format, const Write& write) {
    const std::size_t before = text_.size();
    text_.append_with(n, write);
    assert(std::none_of(text_.Contiguous().begin() + static_cast<std::ptrdiff_t>(before),
                        text_.Contiguous().end(), NeedsRepairCheck) &&
           "Story::AppendTextWith was given a field mark or the character 7");
    attrs_.append(text_.size() - before, Attr{format, 0, 0});
  }
  // Makes room for a story of n characters, so that appending up to them allocates nothing.
  void Reserve(std::size_t n) {
    text_.reserve(n);
    attrs_.reserve(n);
  }
  void Finish();

  // ---- Edits. Each one moves bookmarks and live spans; none needs the caller to adjust them. ----
  // A position after which an inserted text moves: a position p moves when p > pos; so text
  // inserted at a bookmark's start falls inside it, and text inserted at its end falls outside.

  // Inserts plain text with one format. Carriage returns and line feeds become paragraph marks
  // that take the format of the paragraph they split; other control characters that are no text
  // of their own are dropped. A position at or past the final paragraph mark inserts before it.
  void InsertText(long pos, std::u32string_view text, std::uint32_t format);
  // Inserts a fragment; its bookmarks are added where no bookmark of the same name exists. Its
  // tables stay tables (a table inserted within a paragraph splits it) but where they would fall
  // into a table, or lack the marks of whole rows: there they become paragraphs.
  void InsertFragment(long pos, const Fragment& fragment);
  // Deletes [start, end) as Word does: a range that holds part of a field grows to the whole field;
  // cell and row marks stay unless their whole row is deleted; the final paragraph mark stays; a
  // paragraph mark just before a table stays. A bookmark whose whole text is deleted goes with it.
  void Delete(long start, long end);
  // Replaces [start, end) (plain text without marks) by text in one format, keeping every mark:
  // positions inside the replaced span stay inside the new text.
  void ReplaceText(long start, long end, std::u32string_view text, std::uint32_t format);
  // Makes many replacements in one pass over the story, as ReplaceText one after the other would.
  // Their spans, in the story's positions before any of them, must neither overlap nor touch.
  void ReplaceTexts(std::vector<TextReplacement> replacements);
  // Sets the members that the patch sets on each character of [start, end).
  void ApplyCharFormat(long start, long end, const CharFormat& patch);
  // Sets the members that the patch sets on each paragraph that [start, end) touches.
  void ApplyParaFormat(long start, long end, const ParaFormat& patch);
  // Copies [start, end) with formats, fields, objects and the bookmarks wholly inside, over the
  // span SpanOfCopy (copied_span.h) gives: the whole rows of the tables it reaches into.
  Fragment Copy(long start, long end) const;
  // Replaces a field by its result: the marks and the code go, the result stays with its format.
  void UnlinkField(const FieldSpan& field);
  // Unlinks many fields in one pass over the story, as UnlinkField one after the other would: the
  // fields in the code of one of them go with that code.
  void UnlinkFields(const std::vector<FieldSpan>& fields);
  // Whether SetFieldResult would replace the field's result as ReplaceText does: the field has a
  // separator, and neither its result nor the text holds a paragraph, field or object mark.
  bool ResultIsPlainText(const FieldSpan& field, std::u32string_view text) const;
  // Replaces the result of the field whose begin mark carries the object (adding a separator when
  // it has none) by text in one format, or by a fragment (without its bookmarks).
  void SetFieldResult(std::uint32_t field_object, std::u32string_view text, std::uint32_t format);
  void SetFieldResult(std::uint32_t field_object, const Fragment& fragment);

  // ---- Paragraphs (a paragraph ends with a paragraph, cell or row mark). ----
  long ParagraphCount() const;
  // [start, end) of paragraph i (0-based), its mark included. Requires i < ParagraphCount().
  std::pair<long, long> ParagraphSpan(long index) const;
  // The index of the paragraph that holds pos.
  long ParagraphIndexAt(long pos) const;
  // The position of the mark that ends the paragraph holding pos.
  long ParagraphEndAt(long pos) const;
  // The paragraph format id of the paragraph holding pos.
  std::uint32_t ParaIdOfParagraphAt(long pos) const { return ParaIdAt(ParagraphEndAt(pos)); }

  // ---- Fields, in the order of their begin marks. ----
  const std::vector<FieldSpan>& Fields() const;
  // Fields().size(), without making the list.
  long FieldCount() const;
  // The field at a 0-based index of Fields(). Requires index < FieldCount().
  FieldSpan FieldAt(long index) const;
  // The field whose begin mark carries the object id, if it is still in the story.
  std::optional<FieldSpan> FieldByObject(std::uint32_t object) const;
  // The fields that begin before end and end at or after start, in order: those around start and
  // those that begin inside [start, end).
  std::vector<FieldSpan> FieldsTouching(long start, long end) const;

  // ---- Bookmarks (names compare without regard to case). ----
  const std::vector<BookmarkMark>& Bookmarks() const {
    SyncBookmarkPositions();
    return bookmarks_;
  }
  // The bookmark at an index of Bookmarks(), at the cost of that bookmark alone.
  BookmarkMark BookmarkAt(std::size_t index) const;
  // Grows whenever a bookmark is added, set or removed, and whenever an edit may have changed how
  // the bookmarks' positions compare (one that replaces text holding a bookmark's end): what
  // lists bookmarks in an order of theirs can keep the list while it stays.
  std::uint64_t BookmarkOrderVersion() const { return bookmark_order_version_; }
  // Index into Bookmarks(), or -1.
  int FindBookmark(std::string_view name) const;
  // Adds a bookmark, or moves the one of that name.
  void SetBookmark(const std::string& name, long start, long end);
  void RemoveBookmark(std::string_view name);
  // Puts these bookmarks in place of all the story has, in their order, at the cost of one pass:
  // of several of one name the first is kept. Positions are clamped as SetBookmark clamps them.
  void ReplaceBookmarks(std::span<const BookmarkMark> marks);

  // ---- Live spans. ----
  std::shared_ptr<Span> Track(long start, long end);
  // Lets go of every live span: for a copy of the story that goes its own way, whose edits must
  // not move the ranges of the story it was copied from.
  void ForgetSpans() { spans_.clear(); }

  // Grows by one with every change of text, format or bookmarks.
  std::uint64_t Version() const { return version_; }
  void Touch();

 private:
  struct Attr {
    std::uint32_t format = 0;
    std::uint32_t para = 0;
    std::uint32_t object = 0;
    bool operator==(const Attr&) const = default;
  };
  struct AttrHash {
    std::size_t operator()(const Attr& a) const {
      return std::hash<std::uint64_t>()((std::uint64_t{a.format} << 32 | a.para) ^
                                        (std::uint64_t{a.object} * 0x9E3779B97F4A7C15u));
    }
  };

  // One edit of a batch: [start, end) replaced by text in one format.
  struct Edit {
    long start;
    long end;
    std::u32string_view text;
    std::uint32_t format;
  };
  class EditMap;
  // One end of a bookmark: bookmarks_[bookmark].start, or .end when is_end.
  struct BookmarkEnd {
    long pos = 0;
    std::uint32_t bookmark = 0;
    bool is_end = false;
  };

  void RawInsert(long pos, std::u32string_view text, const std::vector<Attr>& attrs);
  // Makes the edits (in story order, apart) in one pass and moves every mark as a ReplaceText of
  // each one after the other would. Erasing (empty_goes set), a bookmark whose whole text goes
  // goes with it, and an empty one strictly inside an erased span when empty_goes(its position)
  // says so. Returns where positions went.
  EditMap ApplyEdits(const std::vector<Edit>& edits,
                     const std::function<bool(long)>* empty_goes = nullptr);
  // Called by an edit right after it bumped the version: the paragraph and field indexes that were
  // current before it stay current when the edit touched no mark of theirs, with every position at
  // or after `from` moved by `delta`.
  void CarryIndexes(bool paragraphs_were_current, bool fields_were_current,
                    bool paragraph_marks_touched, bool field_marks_touched, long from, long delta);
  void RawErase(long start, long end);
  // Moves every bookmark's and live span's start and end through `move`, which leaves positions
  // before `first` where they are and moves those after `last` by `shift`, and drops the bookmarks
  // for which goes(start, end) holds: it is asked only of bookmarks whose ends both lie in
  // [first, last].
  template <class Move, class Goes>
  void MoveMarks(long first, long last, long shift, const Move& move, const Goes& goes);
  // Appends a bookmark whose name no other bookmark has.
  void AddBookmark(BookmarkMark mark);
  // Brings the positions in bookmarks_ up to bookmark_ends_.
  void SyncBookmarkPositions() const;
  // Puts the bookmarks added since into bookmark_ends_.
  void IndexBookmarks();
  // Forgets bookmark_ends_, for a change of bookmarks_ it cannot follow; bookmarks_ is current.
  void DropBookmarkIndex();
  // Removes the bookmarks at these indexes of bookmarks_ (ascending).
  void EraseBookmarks(const std::vector<std::uint32_t>& gone);
  // Puts ends (in story order) in place of bookmark_ends_ and notes where each bookmark's are.
  void AssignBookmarkEnds(std::vector<BookmarkEnd> ends);
  long ClampInsertPos(long pos) const;
  bool InTableAt(long pos) const;
  // The characters Finish looks at: field marks, which it balances, and the character 7, which
  // is a cell or row mark only with a cell's or row's object.
  static bool NeedsRepairCheck(char32_t c) {
    return c == ch::kCellMark || (c >= ch::kFieldBegin && c <= ch::kFieldEnd);
  }
  // Balances the fields; marks lists the positions of the characters that need the check, in
  // order, and comes back without those erased.
  void BalanceFields(std::vector<long>& marks);
  // Marks the first row of each table as such; marks as for BalanceFields.
  void RepairTables(const std::vector<long>& marks);
  // RepairTables for an edit at pos: the first row after it is the only one whose place changed.
  void RepairTableAfter(long pos);
  long RowStart(long row_mark) const;
  // The row mark that ends the row holding pos, or -1 when a paragraph outside a table comes first.
  long RowMarkFrom(long pos) const;
  void BuildParagraphIndex() const;
  void BuildFieldIndex() const;
  // Makes the field index current from the positions, in order, of every field mark (and of any
  // other characters, which it passes over).
  void IndexFields(const std::vector<long>& marks) const;
  // Drops the fields unlinked since the field index was built from it (see fields_).
  void CompactFieldIndex() const;
  // The first index of the run of unlinked fields in fields_ that ends at i.
  std::size_t FirstOfUnlinkedRun(std::size_t i) const;
  // Calls visit on each field around pos (that begins before it and ends at or after it), outer
  // ones last, and keeps what visit changed; first_after is the index in fields_ of the first
  // field that begins at or after pos.
  template <class Visit>
  void ForFieldsAround(long pos, std::size_t first_after, const Visit& visit) const;
  std::vector<std::pair<long, long>> DeletableSegments(long start, long end);

  GapBuffer<char32_t> text_;
  InternedGapBuffer<Attr, AttrHash> attrs_;  // few distinct ones: text runs share theirs
  std::vector<StoryObject> objects_;
  FormatTable<CharFormat> char_formats_;
  FormatTable<ParaFormat> para_formats_;
  // In the order they were added; their positions are behind bookmark_ends_ while
  // bookmark_positions_stale_ (see SyncBookmarkPositions).
  mutable std::vector<BookmarkMark> bookmarks_;
  // Bookmarks by name, ASCII lower-cased as FindBookmark compares them: the index into bookmarks_.
  // Adding a bookmark keeps it current; a bookmark going moves the others' indexes, and the map
  // is then made anew at the next lookup.
  mutable std::unordered_map<std::string, int> bookmark_by_name_;
  mutable bool bookmark_by_name_current_ = false;
  std::vector<std::weak_ptr<Span>> spans_;
  std::uint64_t version_ = 1;
  // While a reader builds the story: the positions of the characters Finish must look at, kept
  // as they are appended so that Finish need not pass over the whole text. An edit other than an
  // append makes them unknown.
  std::vector<long> appended_marks_;
  bool appended_marks_known_ = true;

  static void ShiftPosition(long& pos, long delta) { pos += delta; }
  static void ShiftBookmarkEnd(BookmarkEnd& e, long delta) { e.pos += delta; }
  static bool ByPosition(const BookmarkEnd& a, const BookmarkEnd& b);
  static long EndPosition(const BookmarkEnd& e);
  static void ShiftField(FieldSpan& field, long delta) {
    field.begin += delta;
    if (field.separator >= 0) field.separator += delta;
    field.end += delta;
  }

  // The paragraph and field indexes, current while their version is the story's. Edits move them
  // lazily (see ShiftedEntries), so that edits walking through the story keep them current in one
  // pass. An unlinked field stays in fields_ with a negative depth and its begin where its begin
  // mark went (so that the begins stay in order) until the index is compacted. Its depth, -n, says
  // that it and the n - 1 entries before it are unlinked: a walk back over the fields of a story
  // whose fields are being unlinked one by one skips them at once.
  mutable std::uint64_t paragraph_index_version_ = 0;
  mutable ShiftedEntries<long, ShiftPosition> paragraph_ends_;
  mutable std::uint64_t field_index_version_ = 0;
  mutable ShiftedEntries<FieldSpan, ShiftField> fields_;
  mutable std::vector<std::int32_t> field_by_object_;  // index into fields_ by object id, or -1
  mutable long field_count_ = 0;                       // fields in fields_ that are not unlinked
  mutable std::size_t first_field_hint_ = 0;           // fields_ before it are all unlinked

  // The ends of the first indexed_bookmarks_ bookmarks in story order, which edits move as the
  // indexes above, so that edits walking through the story move the bookmarks in one pass in all;
  // those added since are put in at the next edit. Reading the bookmarks writes their positions
  // back into bookmarks_.
  mutable ShiftedEntries<BookmarkEnd, ShiftBookmarkEnd> bookmark_ends_;
  std::vector<std::uint32_t> bookmark_slots_;  // per bookmark indexed, where its start and end are
  std::size_t indexed_bookmarks_ = 0;
  mutable bool bookmark_positions_stale_ = false;
  std::uint64_t bookmark_order_version_ = 1;
};

}  // namespace office::word
