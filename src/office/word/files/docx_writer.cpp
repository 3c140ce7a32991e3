/*
 * Turns a document model back into package parts. WriteDocxParts starts from the loaded parts, so
 * any part it does not write passes through unchanged. The main part is rebuilt: the loaded text
 * is parsed with its body content cut out, missing namespace declarations are added, the body is
 * replaced by a marker comment, and BodyWriter's text is spliced in at the marker. Styles and
 * settings parts are rewritten only as far as the model changed them, and each written part gets a
 * content type override and a relationship when it lacks them. BodyWriter walks the story
 * paragraph by paragraph, writing plain paragraphs straight as text and building tables and object
 * paragraphs as elements it then prints.
 */
#include "office/word/files/docx_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/word/files/docx_formats.h"
#include "office/word/files/docx_schema.h"
#include "office/word/files/docx_wrappers.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

constexpr const char* kMainContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kStylesContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
constexpr const char* kSettingsContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";

struct Namespace {
  const char* prefix;
  const char* uri;
};
// The w namespace must stay first, because WriteStyles and WriteSettings declare
// kNamespaces[0].uri on parts they make anew.
constexpr Namespace kNamespaces[] = {
    {"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"xmlns:r", ooxml::kPartRelationshipsNamespace},
    {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"xmlns:m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"xmlns:v", "urn:schemas-microsoft-com:vml"},
    {"xmlns:o", "urn:schemas-microsoft-com:office:office"},
    {"xmlns:w10", "urn:schemas-microsoft-com:office:word"},
    {"xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"xmlns:wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"xmlns:wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
    {"xmlns:w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"xmlns:wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
};

// Only missing declarations are added; a prefix the loaded part already declares keeps its URI.
void EnsureNamespaces(pugi::xml_node root) {
  for (const Namespace& ns : kNamespaces) {
    if (!root.attribute(ns.prefix)) root.append_attribute(ns.prefix) = ns.uri;
  }
}

// Stands in the printed document part where the body's content goes.
constexpr const char* kBodyMarker = "corvane body content";

class BodyWriter {
 public:
  // Turns each bookmark into a start event and an end event at story positions. Each bookmark is
  // numbered by its place in Bookmarks(), which gives the w:id its two marks share. At one
  // position the sort puts ends of spans (order 0) before starts (1) before ends of empty
  // bookmarks (2). For example, A from 3 to 7 and an empty B at 7 give, at 7: A's end, then B's
  // start, then B's end.
  explicit BodyWriter(const DocumentModel& model) : m_(model), s_(model.story) {
    int id = 0;
    for (const BookmarkMark& b : s_.Bookmarks()) {
      if (b.start == b.end) {
        events_.push_back({b.start, 1, true, id, b.name});
        events_.push_back({b.start, 2, false, id, b.name});
      } else {
        events_.push_back({b.start, 1, true, id, b.name});
        events_.push_back({b.end, 0, false, id, b.name});
      }
      ++id;
    }
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.pos != b.pos ? a.pos < b.pos : a.order < b.order;
    });
  }

  // The content of the body as XML text: paragraphs of text, fields and bookmarks are written
  // straight as text, each format's properties made once; tables and paragraphs holding objects
  // are made as elements and printed. Either way the text is what printing the elements gives.
  std::string Write() {
    std::string out;
    pugi::xml_node block = scratch_.append_child("w:body");
    // Moves whatever was built under block into out as text and empties block. Each table or
    // object paragraph thus lands in its place among the paragraphs written straight as text.
    auto print = [&] {
      for (pugi::xml_node c = block.first_child(); c; c = c.next_sibling()) {
        out += ooxml::ElementXml(c);
      }
      while (block.first_child()) block.remove_child(block.first_child());
    };
    const long n = s_.Length();
    long pos = 0;
    while (pos < n) {
      // t is the paragraph's mark. A table is recognised by its first mark, and Table then
      // consumes all its rows and returns the position after the table.
      const long t = s_.ParagraphEndAt(pos);
      if (InTable(t)) {
        // Paragraph wrappers are closed before a table so that a table never stands inside them.
        docx::WrapperTransition(out, open_blocks_, "");
        pos = Table(block, pos);
        print();
        continue;
      }
      // The paragraph-level content controls come from the format at the mark. Consecutive
      // paragraphs with the same list stay inside one control.
      docx::WrapperTransition(out, open_blocks_, s_.ParaFormats().Get(s_.ParaIdAt(t)).wrappers);
      if (HoldsObject(pos, t)) {
        Paragraph(block, pos, t);
        print();
      } else {
        ParagraphText(out, pos, t);
      }
      // Skips the mark itself. The paragraph writers cover start up to the mark and write the
      // mark's format as paragraph properties.
      pos = t + 1;
    }
    docx::WrapperTransition(out, open_blocks_, "");
    // n + 1 lies past every story position, so all bookmark marks not yet written come out here,
    // ahead of the section properties.
    Bookmarks(block, n + 1);
    docx::WriteSectionProperties(block, m_.page_setup);
    print();
    return out;
  }

 private:
  struct Event {
    long pos;
    int order;  // ends of spans first, then starts, then ends of empty bookmarks
    bool start;
    // The w:id written on both marks of one bookmark.
    int id;
    std::string name;
  };

  bool InTable(long mark) const {
    return s_.At(mark) == ch::kCellMark || s_.ParaFormats().Get(s_.ParaIdAt(mark)).in_table;
  }

  // Emits the bookmark marks that stand at or before pos.
  void Bookmarks(pugi::xml_node parent, long pos) {
    // The run is closed once, before the first mark, so a mark splits the run being built and text
    // after it starts a new run.
    bool any = false;
    while (next_event_ < events_.size() && events_[next_event_].pos <= pos) {
      if (!any) CloseRun();
      any = true;
      const Event& e = events_[next_event_++];
      pugi::xml_node n = parent.append_child(e.start ? "w:bookmarkStart" : "w:bookmarkEnd");
      n.append_attribute("w:id") = e.id;
      if (e.start) n.append_attribute("w:name") = e.name.c_str();
    }
  }

  void CloseText() {
    if (text_.empty()) return;
    // Buffered text goes into the open run as w:instrText inside a field's code and as w:t
    // otherwise. xml:space="preserve" keeps leading and trailing spaces.
    pugi::xml_node t = run_.append_child(run_in_code_ ? "w:instrText" : "w:t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text_.c_str());
    text_.clear();
  }

  void CloseRun() {
    if (!run_) return;
    CloseText();
    run_ = pugi::xml_node();
  }

  void EnsureRun(pugi::xml_node p, std::uint32_t format, bool in_code) {
    // Consecutive characters with the same format and field state share one run. Any change closes
    // that run and opens a new one carrying the new format's properties.
    if (run_ && run_format_ == format && run_in_code_ == in_code) return;
    CloseRun();
    run_ = p.append_child("w:r");
    run_format_ = format;
    run_in_code_ = in_code;
    RunProperties(run_, format);
  }

  // A format's properties are made once per save and copied to every run and paragraph carrying
  // it: a document of pasted text holds a few formats over thousands of runs.
  void RunProperties(pugi::xml_node parent, std::uint32_t format) {
    // made_ holds one element per format, built the first time the format is seen; every later use
    // copies its children.
    auto [made, fresh] = run_properties_.try_emplace(format);
    if (fresh) {
      made->second = made_.append_child("r");
      docx::WriteRunProperties(made->second, s_.CharFormats().Get(format));
    }
    CopyChildren(made->second, parent);
  }

  void ParagraphProperties(pugi::xml_node parent, long mark) {
    // Keyed by the paragraph format and by the character format at the mark, because
    // WriteParagraphProperties also writes the mark's character format.
    auto [made, fresh] =
        paragraph_properties_.try_emplace(std::make_pair(s_.ParaIdAt(mark), s_.FormatIdAt(mark)));
    if (fresh) {
      made->second = made_.append_child("p");
      docx::WriteParagraphProperties(made->second, s_.ParaFormats().Get(s_.ParaIdAt(mark)),
                                     s_.CharFormatAt(mark));
    }
    CopyChildren(made->second, parent);
  }

  static void CopyChildren(pugi::xml_node from, pugi::xml_node to) {
    for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling()) to.append_copy(c);
  }

  void FieldChar(pugi::xml_node p, std::uint32_t format, const char* type, const FieldData* data) {
    // Each field character gets its own run, so the current run is closed first and text never
    // shares a run with it.
    CloseRun();
    pugi::xml_node r = p.append_child("w:r");
    RunProperties(r, format);
    pugi::xml_node fc = r.append_child("w:fldChar");
    fc.append_attribute("w:fldCharType") = type;
    // Only a begin character carries field data: lock and dirty flags as attributes, plus the
    // preserved children as read.
    if (data) {
      if (data->locked) fc.append_attribute("w:fldLock") = "1";
      if (data->dirty) fc.append_attribute("w:dirty") = "1";
      ooxml::AppendFragment(fc, data->preserved);
    }
  }

  const OpaqueObject* Opaque(long pos) const {
    // Null when the object at pos is not an OpaqueObject, such as a field's data.
    return std::get_if<OpaqueObject>(&s_.Object(s_.ObjectIdAt(pos)));
  }

  void Paragraph(pugi::xml_node parent, long start, long mark) {
    // A paragraph that is nothing but a block-level object writes the preserved block in its
    // place, with no w:p, and keeps its bookmarks on either side.
    if (mark - start == 1 && s_.At(start) == ch::kObject) {
      const OpaqueObject* o = Opaque(start);
      if (o && o->level == OpaqueObject::Level::kBlock) {
        Bookmarks(parent, start);
        ooxml::AppendFragment(parent, o->preserved);
        Bookmarks(parent, mark);
        return;
      }
    }
    pugi::xml_node p = parent.append_child("w:p");
    ParagraphProperties(p, mark);
    for (long i = start; i < mark; ++i) {
      // Bookmarks go into the current run parent, so a mark between wrapped runs stays inside the
      // wrapper.
      Bookmarks(RunParent(p), i);
      const char32_t c = s_.At(i);
      const std::uint32_t format = s_.FormatIdAt(i);
      const OpaqueObject* object = c == ch::kObject ? Opaque(i) : nullptr;
      const bool in_runs = !object || object->level == OpaqueObject::Level::kRun;
      // Run characters open their format's wrappers. Paragraph- and block-level objects close
      // every run wrapper first.
      const pugi::xml_node r = in_runs ? OpenWrappersOf(p, format) : OpenWrappers(p, "");
      switch (c) {
        case ch::kFieldBegin:
          FieldChar(r, format, "begin", std::get_if<FieldData>(&s_.Object(s_.ObjectIdAt(i))));
          // fields_ is a stack of open fields: begin pushes one that is in its code, separate
          // moves the innermost to its result, and end pops it. The stack is not reset between
          // paragraphs, so a field spanning paragraphs keeps its state; unmatched separators and
          // ends are ignored.
          fields_.push_back(true);
          continue;
        case ch::kFieldSeparator:
          FieldChar(r, format, "separate", nullptr);
          if (!fields_.empty()) fields_.back() = false;
          continue;
        case ch::kFieldEnd:
          FieldChar(r, format, "end", nullptr);
          if (!fields_.empty()) fields_.pop_back();
          continue;
        case ch::kObject:
          // Object writes its own run, so continue skips EnsureRun and the text buffer.
          Object(parent, r, i, format);
          continue;
        default:
          break;
      }
      EnsureRun(r, format, !fields_.empty() && fields_.back());
      const char* element = nullptr;
      const char* break_type = nullptr;
      switch (c) {
        case ch::kTab:
          element = "w:tab";
          break;
        case ch::kLineBreak:
          element = "w:br";
          break;
        case ch::kPageBreak:
          element = "w:br";
          break_type = "page";
          break;
        case ch::kColumnBreak:
          element = "w:br";
          break_type = "column";
          break;
        case ch::kNoBreakHyphen:
          element = "w:noBreakHyphen";
          break;
        case ch::kSoftHyphen:
          element = "w:softHyphen";
          break;
        default:
          break;
      }
      if (element) {
        CloseText();
        pugi::xml_node e = run_.append_child(element);
        if (break_type) e.append_attribute("w:type") = break_type;
      } else {
        // Control characters below 0x20, U+FFFE and U+FFFF are not allowed in XML 1.0, so they are
        // written as U+FFFD. Tabs, breaks and hyphens are handled above and never reach here.
        platform::AppendUtf8(text_,
                             (c == 0xFFFE || c == 0xFFFF || c < 0x20) ? char32_t{0xFFFD} : c);
      }
    }
    // Closing run wrappers at the paragraph's end keeps them out of the next paragraph, which
    // starts with open_runs_ empty.
    OpenWrappers(p, "");
    Bookmarks(p, mark);
    CloseRun();
  }

  // The node that runs go into: the paragraph, or the innermost of the elements kept around runs
  // (docx_wrappers.h) that are open in it.
  pugi::xml_node RunParent(pugi::xml_node p) const {
    return open_nodes_.empty() ? p : open_nodes_.back();
  }

  // Closes the elements around runs that `wanted` does not share and opens those it adds, in the
  // paragraph p; returns the node the next runs go into.
  pugi::xml_node OpenWrappers(pugi::xml_node p, const std::string& wanted) {
    // Any call forgets the cached format, so the next OpenWrappersOf looks its list up again.
    open_format_.reset();
    if (wanted == open_runs_) return RunParent(p);
    // A run cannot straddle a wrapper boundary, so it is closed before the wrappers change.
    CloseRun();
    const std::vector<docx::Wrapper> have = docx::Wrappers(open_runs_);
    const std::vector<docx::Wrapper> want = docx::Wrappers(wanted);
    std::size_t common = 0;
    while (common < have.size() && common < want.size() && have[common] == want[common]) ++common;
    // Dropping the nodes past the shared prefix is enough to close those wrappers, because later
    // runs go into an outer node after them.
    open_nodes_.resize(std::min(open_nodes_.size(), common));
    for (std::size_t i = common; i < want.size(); ++i) {
      pugi::xml_node parent = RunParent(p);
      ooxml::AppendFragment(parent, want[i].open + want[i].close);
      pugi::xml_node added = parent.last_child();
      // For a content control, runs go into its w:sdtContent rather than into the w:sdt itself.
      if (pugi::xml_node content = added.child("w:sdtContent")) added = content;
      open_nodes_.push_back(added);
    }
    open_runs_ = wanted;
    return RunParent(p);
  }
  // The same for the characters of a format; its elements are looked up only when the format is
  // not the one they were last opened for (the characters of a run share it).
  pugi::xml_node OpenWrappersOf(pugi::xml_node p, std::uint32_t format) {
    if (open_format_ == format) return RunParent(p);
    const pugi::xml_node r = OpenWrappers(p, s_.CharFormats().Get(format).wrappers);
    open_format_ = format;
    return r;
  }

  void Object(pugi::xml_node parent, pugi::xml_node p, long pos, std::uint32_t format) {
    CloseRun();
    const OpaqueObject* o = Opaque(pos);
    if (!o) return;
    switch (o->level) {
      case OpaqueObject::Level::kRun: {
        // A run-level object gets a run carrying the character's format properties. A
        // paragraph-level object goes straight into p.
        pugi::xml_node r = p.append_child("w:r");
        RunProperties(r, format);
        ooxml::AppendFragment(r, o->preserved);
        break;
      }
      case OpaqueObject::Level::kParagraph:
        ooxml::AppendFragment(p, o->preserved);
        break;
      case OpaqueObject::Level::kBlock: {
        // A block object that an edit moved into a paragraph goes before that paragraph.
        pugi::xml_node last = parent.last_child();
        ooxml::AppendFragment(parent, o->preserved);
        for (pugi::xml_node n = last.next_sibling(); n;) {
          pugi::xml_node next = n.next_sibling();
          parent.insert_move_before(n, p);
          n = next;
        }
        break;
      }
    }
  }

  // The position of the next row mark at or after pos, or -1 when a paragraph outside the table
  // comes first.
  long NextRowMark(long pos) const {
    while (pos < s_.Length()) {
      const long t = s_.ParagraphEndAt(pos);
      if (s_.IsRowMark(t)) return t;
      if (!InTable(t)) return -1;
      pos = t + 1;
    }
    return -1;
  }

  // The cell mark that ends the cell starting at pos, or -1.
  long NextCellMark(long pos) const {
    while (pos < s_.Length()) {
      const long t = s_.ParagraphEndAt(pos);
      if (s_.IsCellMark(t)) return t;
      // A row mark or a paragraph outside the table ends the search, since it means the cell has
      // no mark of its own.
      if (s_.IsRowMark(t) || !InTable(t)) return -1;
      pos = t + 1;
    }
    return -1;
  }

  long Table(pugi::xml_node parent, long pos) {
    pugi::xml_node tbl = parent.append_child("w:tbl");
    const long first_row = NextRowMark(pos);
    const RowData* first =
        first_row >= 0 ? std::get_if<RowData>(&s_.Object(s_.ObjectIdAt(first_row))) : nullptr;
    // The table's properties and grid come from the first row's object as read. A table with none
    // gets auto width.
    if (first && !first->table_preserved.empty()) {
      ooxml::AppendFragment(tbl, first->table_preserved);
    } else {
      pugi::xml_node pr = tbl.append_child("w:tblPr");
      pugi::xml_node w = pr.append_child("w:tblW");
      w.append_attribute("w:w") = "0";
      w.append_attribute("w:type") = "auto";
    }
    if (first && !first->grid_preserved.empty()) {
      ooxml::AppendFragment(tbl, first->grid_preserved);
    } else {
      int cells = 0;
      // Counts the cell marks of the first row, raised to at least one so the division below is
      // defined.
      for (long p = pos; p < s_.Length();) {
        const long t = s_.ParagraphEndAt(p);
        if (s_.IsCellMark(t)) ++cells;
        if (s_.IsRowMark(t) || !InTable(t)) break;
        p = t + 1;
      }
      cells = std::max(cells, 1);
      const PageSetupData& ps = m_.page_setup;
      // Splits the text width evenly: page width minus margins, at least 72 in page_setup's unit.
      // For example, a 612 wide page with 72 margins and three cells gives Twips(468) / 3 per
      // column.
      const long width =
          docx::Twips(std::max(72.0, ps.page_width - ps.left_margin - ps.right_margin)) / cells;
      pugi::xml_node grid = tbl.append_child("w:tblGrid");
      for (int k = 0; k < cells; ++k)
        grid.append_child("w:gridCol").append_attribute("w:w") = width;
    }
    bool first_row_done = false;
    docx::NestedWrappers row_wrappers(tbl);
    while (pos < s_.Length()) {
      const long row_mark = NextRowMark(pos);
      // The first row is always written. Later rows end the table when no row mark is ahead or the
      // row starts a table of its own, which keeps adjacent tables apart.
      if (first_row_done) {
        if (row_mark < 0) break;
        const auto& row = std::get<RowData>(s_.Object(s_.ObjectIdAt(row_mark)));
        if (row.starts_table) break;
      }
      first_row_done = true;
      const RowData* row =
          row_mark >= 0 ? std::get_if<RowData>(&s_.Object(s_.ObjectIdAt(row_mark))) : nullptr;
      // The row goes inside the content controls its row object keeps, and rows with the same list
      // share them.
      pugi::xml_node tr = row_wrappers.Into(row ? row->wrappers : "").append_child("w:tr");
      if (row) ooxml::AppendFragment(tr, row->row_preserved);
      // The cells of the row.
      docx::NestedWrappers cell_wrappers(tr);
      while (pos < s_.Length()) {
        const long t = s_.ParagraphEndAt(pos);
        if (!InTable(t) || s_.IsRowMark(t)) break;
        const long cell_mark = NextCellMark(pos);
        const CellData* cell =
            cell_mark >= 0 ? std::get_if<CellData>(&s_.Object(s_.ObjectIdAt(cell_mark))) : nullptr;
        pugi::xml_node tc = cell_wrappers.Into(cell ? cell->wrappers : "").append_child("w:tc");
        if (cell) ooxml::AppendFragment(tc, cell->preserved);
        // A cell's paragraphs run up to and including its cell mark. A row mark or leaving the
        // table also ends the cell.
        while (pos < s_.Length()) {
          const long e = s_.ParagraphEndAt(pos);
          if (s_.IsRowMark(e) || !InTable(e)) break;
          Paragraph(tc, pos, e);
          pos = e + 1;
          if (s_.IsCellMark(e)) break;
        }
        // A cell ends with a paragraph, whatever else it holds.
        pugi::xml_node last = tc.last_child();
        while (last && last.type() != pugi::node_element) last = last.previous_sibling();
        if (!last || std::strcmp(last.name(), "w:p") != 0) tc.append_child("w:p");
      }
      // A row that ended up with no cell or control gets one empty cell.
      if (!tr.child("w:tc") && !tr.child("w:sdt")) tr.append_child("w:tc").append_child("w:p");
      // pos stands at the row mark when the row has one. Bookmarks at that mark go into the row,
      // and the mark is skipped.
      if (pos < s_.Length() && s_.IsRowMark(pos)) {
        if (pos > 0 && s_.IsRowMark(pos)) Bookmarks(tr, pos);
        pos = pos + 1;
      } else {
        break;  // a table that ends without its row mark
      }
    }
    return pos;
  }

  bool HoldsObject(long start, long mark) const {
    for (long i = start; i < mark; ++i) {
      if (s_.At(i) == ch::kObject) return true;
    }
    return false;
  }

  // What printing an element made by `make` gives.
  template <class Make>
  std::string Printed(const Make& make) {
    // Built under a temporary node that is removed afterwards, so scratch_ does not grow with each
    // print.
    pugi::xml_node parent = scratch_.append_child("x");
    make(parent);
    std::string out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      out += ooxml::ElementXml(c);
    }
    scratch_.remove_child(parent);
    return out;
  }

  const std::string& RunPropertiesText(std::uint32_t format) {
    auto [made, fresh] = run_properties_text_.try_emplace(format);
    // Printed through RunProperties, so the text path writes exactly what the element path makes,
    // cached per format.
    if (fresh) made->second = Printed([&](pugi::xml_node r) { RunProperties(r, format); });
    return made->second;
  }

  const std::string& ParagraphPropertiesText(long mark) {
    auto [made, fresh] = paragraph_properties_text_.try_emplace(
        std::make_pair(s_.ParaIdAt(mark), s_.FormatIdAt(mark)));
    if (fresh) made->second = Printed([&](pugi::xml_node p) { ParagraphProperties(p, mark); });
    return made->second;
  }

  // The element a character of a run stands for (a paragraph mark: an empty paragraph), printed
  // once per save.
  const std::string& ElementText(char32_t c) {
    auto [made, fresh] = element_text_.try_emplace(c);
    if (fresh) {
      made->second = Printed([&](pugi::xml_node parent) {
        // kParagraph gives an empty w:p, and page and column breaks give a typed w:br. Any other
        // character not listed gives a plain w:br, which is what line breaks use.
        const char* type = c == ch::kPageBreak     ? "page"
                           : c == ch::kColumnBreak ? "column"
                                                   : nullptr;
        const char* name = c == ch::kParagraph       ? "w:p"
                           : c == ch::kTab           ? "w:tab"
                           : c == ch::kNoBreakHyphen ? "w:noBreakHyphen"
                           : c == ch::kSoftHyphen    ? "w:softHyphen"
                                                     : "w:br";
        pugi::xml_node e = parent.append_child(name);
        if (type) e.append_attribute("w:type") = type;
      });
    }
    return made->second;
  }

  // Text as printing escapes it in an element's content (it holds no control characters).
  static void AppendEscaped(std::string& out, const std::string& text) {
    // Only &, < and > are escaped, because quotes need no escaping in element content.
    for (char c : text) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        default:
          out += c;
      }
    }
  }

  void CloseTextIn(std::string& out) {
    if (text_.empty()) return;
    out += run_in_code_ ? "<w:instrText xml:space=\"preserve\">" : "<w:t xml:space=\"preserve\">";
    AppendEscaped(out, text_);
    out += run_in_code_ ? "</w:instrText>" : "</w:t>";
    text_.clear();
  }

  void CloseRunIn(std::string& out) {
    // run_open_ tracks the text path's open run, where run_ is not used. run_format_ and
    // run_in_code_ are shared by both paths.
    if (!run_open_) return;
    CloseTextIn(out);
    out += "</w:r>";
    run_open_ = false;
  }

  void EnsureRunIn(std::string& out, std::uint32_t format, bool in_code) {
    if (run_open_ && run_format_ == format && run_in_code_ == in_code) return;
    CloseRunIn(out);
    out += "<w:r>";
    out += RunPropertiesText(format);
    run_open_ = true;
    run_format_ = format;
    run_in_code_ = in_code;
  }

  // The elements kept around runs that the next run stands inside, as text.
  void WrappersIn(std::string& out, const std::string& wanted) {
    open_format_.reset();
    if (wanted == open_runs_) return;
    CloseRunIn(out);
    docx::WrapperTransition(out, open_runs_, wanted);
  }
  // The same for the characters of a format, looked up only when the format changes.
  void WrappersInOf(std::string& out, std::uint32_t format) {
    if (open_format_ == format) return;
    WrappersIn(out, s_.CharFormats().Get(format).wrappers);
    open_format_ = format;
  }

  // The bookmark marks that stand at or before pos, as text.
  void BookmarksIn(std::string& out, long pos) {
    // Returns early when no event is due, leaving the run open as Bookmarks would.
    if (next_event_ >= events_.size() || events_[next_event_].pos > pos) return;
    CloseRunIn(out);
    // Bookmarks also calls CloseRun here, which does nothing because run_ is empty between
    // element-path paragraphs.
    out += Printed([&](pugi::xml_node parent) { Bookmarks(parent, pos); });
  }

  // A paragraph without objects, written as Paragraph makes it.
  void ParagraphText(std::string& out, long start, long mark) {
    // paragraph_ is reused so its buffer is not reallocated for each paragraph. Content is built
    // apart from out so that an empty paragraph can be written as one empty element.
    std::string& p = paragraph_;
    p.clear();
    p += ParagraphPropertiesText(mark);
    for (long i = start; i < mark; ++i) {
      BookmarksIn(p, i);
      const char32_t c = s_.At(i);
      const std::uint32_t format = s_.FormatIdAt(i);
      WrappersInOf(p, format);
      if (c == ch::kFieldBegin || c == ch::kFieldSeparator || c == ch::kFieldEnd) {
        CloseRunIn(p);
        const FieldData* data =
            c == ch::kFieldBegin ? std::get_if<FieldData>(&s_.Object(s_.ObjectIdAt(i))) : nullptr;
        const char* type = c == ch::kFieldBegin       ? "begin"
                           : c == ch::kFieldSeparator ? "separate"
                                                      : "end";
        // Printing through FieldChar matches the element path; the text run before it was already
        // closed as text.
        p += Printed([&](pugi::xml_node parent) { FieldChar(parent, format, type, data); });
        if (c == ch::kFieldBegin) {
          fields_.push_back(true);
        } else if (c == ch::kFieldSeparator) {
          if (!fields_.empty()) fields_.back() = false;
        } else if (!fields_.empty()) {
          fields_.pop_back();
        }
        continue;
      }
      EnsureRunIn(p, format, !fields_.empty() && fields_.back());
      switch (c) {
        case ch::kTab:
        case ch::kLineBreak:
        case ch::kPageBreak:
        case ch::kColumnBreak:
        case ch::kNoBreakHyphen:
        case ch::kSoftHyphen:
          CloseTextIn(p);
          p += ElementText(c);
          break;
        default:
          platform::AppendUtf8(text_,
                               (c == 0xFFFE || c == 0xFFFF || c < 0x20) ? char32_t{0xFFFD} : c);
      }
    }
    WrappersIn(p, "");
    BookmarksIn(p, mark);
    CloseRunIn(p);
    // Empty means no properties, runs or bookmarks, so the cached printed empty w:p stands for the
    // paragraph.
    if (p.empty()) {
      out += ElementText(ch::kParagraph);
    } else {
      out += "<w:p>";
      out += p;
      out += "</w:p>";
    }
  }

  const DocumentModel& m_;
  const Story& s_;
  std::vector<Event> events_;
  std::size_t next_event_ = 0;
  std::vector<bool> fields_;  // per open field: still in its code
  pugi::xml_node run_;
  std::uint32_t run_format_ = 0;
  pugi::xml_document made_;  // the properties made so far, one element per format
  std::unordered_map<std::uint32_t, pugi::xml_node> run_properties_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, pugi::xml_node> paragraph_properties_;
  bool run_in_code_ = false;
  std::string text_;
  // Writing as text: the elements made to be printed, the printed properties of each format, and
  // the paragraph being written.
  pugi::xml_document scratch_;
  std::unordered_map<std::uint32_t, std::string> run_properties_text_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> paragraph_properties_text_;
  std::unordered_map<char32_t, std::string> element_text_;
  bool run_open_ = false;
  std::string paragraph_;
  // The elements kept around runs that are open in the paragraph being written (docx_wrappers.h),
  // with their nodes when it is made as elements, and those kept around paragraphs.
  std::string open_runs_;
  std::optional<std::uint32_t> open_format_;  // the character format open_runs_ was opened for
  std::vector<pugi::xml_node> open_nodes_;
  // The paragraph-level wrappers open in the text output; Write closes them before tables and at
  // the body's end.
  std::string open_blocks_;
};

void WriteStyleElement(pugi::xml_node st, const StyleDefinition& style) {
  // Every w:pPr and w:rPr is dropped before writing, so the model's properties replace those read
  // instead of adding to them. The sort then moves the new elements to their schema place among
  // the preserved children.
  for (const char* name : {"w:pPr", "w:rPr"}) {
    while (pugi::xml_node old = st.child(name)) st.remove_child(old);
  }
  docx::WriteParagraphProperties(st, style.para, CharFormat{});
  docx::WriteRunProperties(st, style.run);
  docx::SortChildren(st, docx::Order::kStyle);
}

pugi::xml_node NewStyleElement(pugi::xml_node root, const StyleDefinition& style) {
  pugi::xml_node st = root.append_child("w:style");
  // Any type other than character, table or numbering is written as a paragraph style.
  const char* type = style.type == StyleType::kCharacter   ? "character"
                     : style.type == StyleType::kTable     ? "table"
                     : style.type == StyleType::kNumbering ? "numbering"
                                                           : "paragraph";
  st.append_attribute("w:type") = type;
  if (style.is_default) st.append_attribute("w:default") = "1";
  st.append_attribute("w:styleId") = style.id.c_str();
  st.append_child("w:name").append_attribute("w:val") = style.name.c_str();
  if (style.based_on)
    st.append_child("w:basedOn").append_attribute("w:val") = style.based_on->c_str();
  if (style.type == StyleType::kParagraph || style.type == StyleType::kCharacter) {
    st.append_child("w:qFormat");
  }
  // Preserved children go in before the properties, so WriteStyleElement's removal also drops any
  // pPr or rPr among them.
  ooxml::AppendFragment(st, style.preserved);
  WriteStyleElement(st, style);
  return st;
}

void WriteDefaults(pugi::xml_node root, const StyleSheet& sheet) {
  while (pugi::xml_node old = root.child("w:docDefaults")) root.remove_child(old);
  pugi::xml_node d = root.prepend_child("w:docDefaults");
  docx::WriteRunProperties(d.append_child("w:rPrDefault"), sheet.DefaultRun(), true);
  ParaFormat para = sheet.DefaultPara();
  pugi::xml_node ppr_default = d.append_child("w:pPrDefault");
  docx::WriteParagraphProperties(ppr_default, para, CharFormat{});
  // pPrDefault gets an empty w:pPr even when the default paragraph format wrote nothing.
  if (!ppr_default.child("w:pPr")) ppr_default.append_child("w:pPr");
}

std::string WriteStyles(const StyleSheet& sheet, const std::string* original) {
  const bool any = sheet.defaults_changed ||
                   std::any_of(sheet.All().begin(), sheet.All().end(),
                               [](const StyleDefinition& st) { return st.changed || st.added; });
  pugi::xml_document doc;
  pugi::xml_node root;
  // Kept as loaded (a loaded package's styles part was read as XML when it was opened).
  if (original && !any) return *original;
  // A loaded part that parses is edited in place: only changed or added styles are rewritten, and
  // all others stay as read.
  if (original && ooxml::ParseXml(doc, *original) && doc.document_element()) {
    root = doc.document_element();
    if (sheet.defaults_changed) WriteDefaults(root, sheet);
    for (const StyleDefinition& style : sheet.All()) {
      if (!style.changed && !style.added) continue;
      pugi::xml_node found;
      // Styles are matched by w:styleId; when several carry the same id, the loop keeps the last.
      for (pugi::xml_node st : root.children("w:style")) {
        if (style.id == st.attribute("w:styleId").value()) found = st;
      }
      if (found) {
        WriteStyleElement(found, style);
      } else {
        NewStyleElement(root, style);
      }
    }
  } else {
    // With no loaded part, or one that fails to parse, a new part is made holding the defaults and
    // every style.
    doc.reset();
    root = doc.append_child("w:styles");
    root.append_attribute("xmlns:w") = kNamespaces[0].uri;
    WriteDefaults(root, sheet);
    for (const StyleDefinition& style : sheet.All()) NewStyleElement(root, style);
  }
  return ooxml::PartXml(doc);
}

void SetFlag(pugi::xml_node root, const char* name, bool on) {
  // A wanted but missing flag is inserted in settings order, and an unwanted one is removed. A
  // wanted flag with a w:val loses it so it reads as on, e.g. <w:mirrorMargins w:val="0"/> becomes
  // <w:mirrorMargins/>.
  pugi::xml_node n = root.child(name);
  if (on && !n) docx::InsertInOrder(root, name, docx::Order::kSettings);
  if (!on && n) root.remove_child(n);
  if (on && n && n.attribute("w:val")) n.remove_attribute("w:val");
}

std::string WriteSettings(const PageSetupData& ps, const std::string* original) {
  pugi::xml_document doc;
  // A new settings part starts with a default tab stop and a compatibility setting.
  if (!original || !ooxml::ParseXml(doc, *original) || !doc.document_element()) {
    doc.reset();
    pugi::xml_node root = doc.append_child("w:settings");
    root.append_attribute("xmlns:w") = kNamespaces[0].uri;
    root.append_child("w:defaultTabStop").append_attribute("w:val") = "720";
    pugi::xml_node compat = root.append_child("w:compat").append_child("w:compatSetting");
    compat.append_attribute("w:name") = "compatibilityMode";
    compat.append_attribute("w:uri") = "http://schemas.microsoft.com/office/word";
    compat.append_attribute("w:val") = "15";
  }
  pugi::xml_node root = doc.document_element();
  auto flag = [&](const char* name) {
    pugi::xml_node n = root.child(name);
    return n && docx::Toggle(n);
  };
  // A new part is always written. A loaded one is written only when a flag differs from the model,
  // and flag reads a missing element as off.
  bool changed = !original;
  if (flag("w:evenAndOddHeaders") != ps.odd_and_even_pages) {
    SetFlag(root, "w:evenAndOddHeaders", ps.odd_and_even_pages);
    changed = true;
  }
  if (flag("w:mirrorMargins") != ps.mirror_margins) {
    SetFlag(root, "w:mirrorMargins", ps.mirror_margins);
    changed = true;
  }
  if (!changed) return *original;  // kept as loaded
  return ooxml::PartXml(doc);
}

// Declares a part's content type when the package does not yet, keeping the content types part
// as loaded otherwise.
void DeclareContentType(ZipParts& parts, const std::string& part, const char* content_type) {
  ooxml::ContentTypes types = ooxml::ContentTypes::Read(parts);
  if (!types.Loaded()) {  // a new part declares .rels, then .xml (each goes ahead of the others)
    types.EnsureDefault("xml", "application/xml");
    types.EnsureDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
  }
  // An existing override is kept, and the content types part is then left as loaded.
  if (types.HasOverride(part)) return;
  types.SetOverride(part, content_type);
  ooxml::SetPart(parts, ooxml::kContentTypesPart, types.Xml());
}

// Adds the relationship of a type from the main part (from the package, for the main part itself)
// when there is none, keeping the relationships part as loaded otherwise.
void Relate(ZipParts& parts, const std::string& main, const std::string& part,
            const std::string& rel_type) {
  const bool is_main = part == main;
  // The main part's own relationship lives in the package-level relationships ("" as source);
  // every other part is related from the main part.
  ooxml::Relationships rels = ooxml::Relationships::Read(parts, is_main ? "" : main);
  const std::string type = ooxml::RelationshipType(rel_type);
  if (rels.FindByType(type)) return;
  std::string id;
  // Takes the first id, counting n from 1, that the relationships part does not already use.
  for (int n = 1; id.empty() || rels.HasId(id); ++n) id = "rIdCorvane" + std::to_string(n);
  // Targets are relative to the main part's folder: main word/document.xml and part
  // word/styles.xml give styles.xml.
  rels.Add(id, type, is_main ? part : part.substr(ooxml::FolderOf(main).size()));
  ooxml::SetPart(parts, rels.PartName(), rels.Xml());
}

// Adds a part's content type override and its relationship from the main part when missing.
void Register(ZipParts& parts, const std::string& main, const std::string& part,
              const char* content_type, const std::string& rel_type) {
  DeclareContentType(parts, part, content_type);
  Relate(parts, main, part, rel_type);
}

// The main part with the content of its body cut out, when the body can be told apart in the
// text: what follows keeps the document element and everything around the body, and the body's
// content is written anew anyway, so it need not be parsed.
std::string WithoutBodyContent(const std::string& xml) {
  std::size_t open = xml.find("<w:body");
  while (open != std::string::npos) {
    // open + 7 is just past "<w:body". The name must end there with '>' or whitespace, otherwise
    // the search moves on past any longer name that starts the same way.
    const char next = open + 7 < xml.size() ? xml[open + 7] : '\0';
    if (next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n') break;
    open = xml.find("<w:body", open + 7);
  }
  const std::size_t start = open == std::string::npos ? open : xml.find('>', open);
  const std::size_t close = xml.rfind("</w:body>");
  // The text comes back unchanged when the start or end tag is not found, or when the body's start
  // tag closes itself.
  if (start == std::string::npos || close == std::string::npos || close <= start ||
      xml[start - 1] == '/') {
    return xml;
  }
  // Keeps everything through the start tag's '>' and from the last end tag on:
  // "<w:body><w:p/></w:body>" becomes "<w:body></w:body>".
  return xml.substr(0, start + 1) + xml.substr(close);
}

}  // namespace

std::string WriteDocx(const DocumentModel& model) {
  return office::WriteZip(WriteDocxParts(model), err::kFileCorrupt);
}

ZipParts WriteDocxParts(const DocumentModel& model) {
  // Starting from the loaded parts keeps every part this writer does not touch.
  ZipParts parts = model.package.parts;
  const Package& pkg = model.package;
  const std::string main = pkg.MainPart();

  pugi::xml_document doc;
  pugi::xml_node root;
  if (const std::string* original = pkg.Find(main);
      original && ooxml::ParseXml(doc, WithoutBodyContent(*original)) && doc.document_element()) {
    root = doc.document_element();
  } else {
    // When the main part is absent or does not parse, a new w:document is made.
    doc.reset();
    root = doc.append_child("w:document");
  }
  EnsureNamespaces(root);
  pugi::xml_node body = root.child("w:body");
  if (body) {
    while (body.first_child()) body.remove_child(body.first_child());
  } else {
    body = root.append_child("w:body");
  }
  // The body's content is written as text and put where a marker stands in the printed part.
  body.append_child(pugi::node_comment).set_value(kBodyMarker);
  std::string xml = ooxml::PartXml(doc);
  const std::string marker = std::string("<!--") + kBodyMarker + "-->";
  // Printing may change everything around the body, so the marker is searched for in the printed
  // text, and a lost marker aborts the save.
  const std::size_t at = xml.rfind(marker);
  if (at == std::string::npos) throw Error(err::kFileCorrupt, "the document part lost its body");
  xml.replace(at, marker.size(), BodyWriter(model).Write());
  ooxml::SetPart(parts, main, std::move(xml));
  Register(parts, main, main, kMainContentType, "officeDocument");

  // Without a styles part, a new styles.xml goes next to the main part, and no original text is
  // passed.
  const std::string styles =
      pkg.styles_part.empty() ? ooxml::FolderOf(main) + "styles.xml" : pkg.styles_part;
  ooxml::SetPart(parts, styles,
                 WriteStyles(model.styles, pkg.styles_part.empty() ? nullptr : pkg.Find(styles)));
  Register(parts, main, styles, kStylesContentType, "styles");

  // A loaded package without settings gets them only when a document-wide setting needs them.
  const bool new_package = pkg.main_part.empty();
  if (!pkg.settings_part.empty() || new_package || model.page_setup.odd_and_even_pages ||
      model.page_setup.mirror_margins) {
    const std::string settings =
        pkg.settings_part.empty() ? ooxml::FolderOf(main) + "settings.xml" : pkg.settings_part;
    ooxml::SetPart(
        parts, settings,
        WriteSettings(model.page_setup, pkg.settings_part.empty() ? nullptr : pkg.Find(settings)));
    Register(parts, main, settings, kSettingsContentType, "settings");
  }

  // [Content_Types].xml goes first, as Word writes it.
  std::stable_partition(parts.begin(), parts.end(),
                        [](const auto& p) { return p.first == ooxml::kContentTypesPart; });
  return parts;
}

}  // namespace office::word
