#include "office/word/files/docx_reader.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "office/common/ooxml_namespaces.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/word/files/docx_bookmark_pieces.h"
#include "office/word/files/docx_formats.h"
#include "office/word/files/docx_schema.h"
#include "office/word/files/docx_wrappers.h"
#include "office/word/model/field_code.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

using docx::ThemeFonts;

// Wrappers nested deeper than this are kept as objects instead of being read through.
constexpr int kMaxDepth = 40;

// Whether an element's name is the literal, compared in place: the reader asks this several times
// of every element.
template <std::size_t N>
bool Is(const char* name, const char (&literal)[N]) {
  for (std::size_t i = 0; i < N; ++i) {  // up to the literal's end, its terminating zero included
    if (name[i] != literal[i]) return false;
  }
  return true;
}
template <std::size_t N>
bool Is(const pugi::xml_node& n, const char (&literal)[N]) {
  return Is(n.name(), literal);
}

[[noreturn]] void Corrupt(const std::string& what) {
  throw Error(err::kFileCorrupt, what);
}

// Elements that carry nothing the document shows and that the engine drops.
bool IsNoise(const char* name) {
  static constexpr const char* kNoise[] = {"w:proofErr",
                                           "w:permStart",
                                           "w:permEnd",
                                           "w:lastRenderedPageBreak",
                                           "w:customXmlInsRangeStart",
                                           "w:customXmlInsRangeEnd",
                                           "w:customXmlDelRangeStart",
                                           "w:customXmlDelRangeEnd"};
  for (const char* noise : kNoise) {
    if (std::strcmp(name, noise) == 0) return true;
  }
  return false;
}

// The marks that bound a tracked move's old and new places (paired by their w:name); they are kept
// as objects where they stand in a paragraph, and moved into the nearest paragraph where they
// stand between blocks.
bool IsMoveRangeStart(const char* name) {
  return Is(name, "w:moveFromRangeStart") || Is(name, "w:moveToRangeStart");
}
bool IsMoveRangeEnd(const char* name) {
  return Is(name, "w:moveFromRangeEnd") || Is(name, "w:moveToRangeEnd");
}

class BodyReader {
 public:
  BodyReader(DocumentModel& model, const ThemeFonts& theme,
             const std::vector<ooxml::Relationship>& rels)
      : m_(model), s_(model.story), theme_(theme), rels_(rels) {}

  // Reads the body into the story, which makes room for `characters` at once: near enough, a
  // character for each byte of text and one for each element.
  void Body(const pugi::xml_node& body, std::size_t characters) {
    s_.Reset();
    s_.Reserve(characters);
    Blocks(body, false, 0);
    // Range marks after the last paragraph end it.
    for (const std::string& mark : between_blocks_) {
      if (pending_) {
        AppendRangeMark(mark);
      } else {
        Flush();
        s_.Append(ch::kObject, 0, 0, s_.AddObject(OpaqueObject{OpaqueObject::Level::kBlock, mark}));
        pending_ = Pending{s_.ParaFormats().Intern(ParaFormat{}), 0};
      }
    }
    between_blocks_.clear();
    Flush();
    // Bookmarks are set once every character is in, so that an end after a paragraph whose mark
    // was still pending lands after that mark. Pieces of one name that a writer split are joined;
    // of several of one name otherwise the first to end is kept.
    s_.ReplaceBookmarks(docx::JoinBookmarkPieces(pieces_));
    s_.Finish();
  }

 private:
  struct Pending {
    std::uint32_t para;
    std::uint32_t format;
  };
  // What a paragraph properties element reads as, and the ids of its formats once interned: the
  // paragraph's, outside a table and in one, and its mark's.
  struct ParagraphFormats {
    ParaFormat para;
    CharFormat mark;
    std::optional<std::uint32_t> outside_table;
    std::optional<std::uint32_t> in_table;
    std::optional<std::uint32_t> mark_id;
  };

  long Pos() const { return s_.Length() + (pending_ ? 1 : 0); }

  void Flush() {
    if (!pending_) return;
    s_.Append(ch::kParagraph, pending_->format, pending_->para);
    pending_.reset();
  }

  std::uint32_t TablePara() {
    ParaFormat f;
    f.in_table = true;
    return s_.ParaFormats().Intern(f);
  }

  void AppendObject(const pugi::xml_node& n, OpaqueObject::Level level, std::uint32_t format) {
    Flush();
    const std::uint32_t obj = s_.AddObject(OpaqueObject{level, ooxml::ElementXml(n)});
    s_.Append(ch::kObject, format, 0, obj);
  }

  void AppendText(std::string_view utf8, std::uint32_t format) {
    Flush();
    // No byte makes more than one character, so the story makes room for one a byte and the text
    // is decoded straight into it.
    s_.AppendTextWith(utf8.size(), format, [utf8](char32_t* out) -> std::size_t {
      const std::size_t ascii = AsciiTextChars(utf8, out);
      if (ascii == utf8.size()) return ascii;
      // The rest, from the first byte beyond ASCII, is decoded as a whole.
      std::size_t written = ascii;
      for (char32_t c : platform::DecodeUtf8(utf8.substr(ascii))) out[written++] = TextChar(c);
      return written;
    });
  }

  // Writes the characters of the ASCII bytes that begin the text, whose bytes are its characters,
  // and returns how many there were. The ASCII bytes are found eight at a time and converted in a
  // loop without branches, which the compiler turns into vector instructions.
  static std::size_t AsciiTextChars(std::string_view utf8, char32_t* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t ascii = 0;
    for (; ascii + 8 <= utf8.size(); ascii += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, bytes + ascii, 8);
      if (eight & 0x8080808080808080u) break;
    }
    while (ascii < utf8.size() && bytes[ascii] < 0x80) ++ascii;
    for (std::size_t i = 0; i < ascii; ++i) out[i] = TextChar(bytes[i]);
    return ascii;
  }

  // What a character of a text element stands for in the story: a tab for a tab, a space for any
  // other control character.
  static char32_t TextChar(char32_t c) {
    static_assert(ch::kTab == U'\t');
    return (c < 0x20 && c != U'\t') || c == 0x7F ? U' ' : c;
  }

  void Bookmark(const pugi::xml_node& n) {
    const std::string id = n.attribute("w:id").value();
    if (Is(n, "w:bookmarkStart")) {
      const std::string name = n.attribute("w:name").value();
      if (name.empty()) return;
      open_[id] = pieces_.size();
      pieces_.push_back({.name = name, .start = Pos(), .end = std::nullopt, .end_order = 0});
      return;
    }
    auto it = open_.find(id);
    if (it == open_.end()) return;
    pieces_[it->second].end = Pos();
    pieces_[it->second].end_order = ends_++;
    open_.erase(it);
  }

  void Blocks(const pugi::xml_node& parent, bool in_cell, int depth) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const char* name = c.name();
      if (Is(name, "w:p")) {
        Paragraph(c, in_cell, depth);
      } else if (Is(name, "w:tbl")) {
        if (in_cell || depth > kMaxDepth) {
          BlockObject(c, in_cell);
        } else {
          Table(c, depth);
        }
      } else if (Is(name, "w:bookmarkStart") || Is(name, "w:bookmarkEnd")) {
        Bookmark(c);
      } else if (Is(name, "w:sectPr")) {
        if (!in_cell) m_.page_setup = docx::ReadSectionProperties(c);
      } else if ((Is(name, "w:sdt") || Is(name, "w:customXml")) && depth < kMaxDepth) {
        pugi::xml_node content = Is(name, "w:sdt") ? c.child("w:sdtContent") : c;
        // A content control around paragraphs is kept with them; one around a table, or in a
        // cell, is read through.
        const bool kept =
            Is(name, "w:sdt") && !in_cell &&
            !content.find_node([](const pugi::xml_node& n) { return Is(n, "w:tbl"); });
        const std::string outer = block_wrappers_;
        if (kept) block_wrappers_ = docx::PushWrapper(outer, docx::WrapperOf(c));
        Blocks(content, in_cell, depth + 1);
        block_wrappers_ = outer;
      } else if (IsMoveRangeStart(name) || IsMoveRangeEnd(name)) {
        RangeMarkBetweenBlocks(c);
      } else if (IsNoise(name) || Is(name, "w:customXmlPr") || Is(name, "w:tcPr")) {
      } else {
        BlockObject(c, in_cell);
      }
    }
  }

  // A move's range mark between blocks (or rows, or cells): an end closes the paragraph just read,
  // where there is one; a start, or an end after a table, opens the next paragraph read.
  void RangeMarkBetweenBlocks(const pugi::xml_node& n) {
    if (IsMoveRangeEnd(n.name()) && pending_) {
      AppendRangeMark(ooxml::ElementXml(n));
    } else {
      between_blocks_.push_back(ooxml::ElementXml(n));
    }
  }

  // Puts a range mark into the paragraph being read: before its mark, where that is pending.
  void AppendRangeMark(const std::string& mark) {
    s_.Append(ch::kObject, 0, 0, s_.AddObject(OpaqueObject{OpaqueObject::Level::kParagraph, mark}));
  }

  void BlockObject(const pugi::xml_node& n, bool in_cell) {
    AppendObject(n, OpaqueObject::Level::kBlock, 0);
    ParaFormat f;
    f.in_table = in_cell;
    if (!in_cell) f.wrappers = block_wrappers_;
    pending_ = Pending{s_.ParaFormats().Intern(f), 0};
  }

  // The paragraph format with the block-level content controls the paragraph stands inside.
  std::uint32_t Wrapped(std::uint32_t para, bool in_cell) {
    if (in_cell) return para;
    return WithWrappers(s_.ParaFormats(), wrapped_paragraphs_, para, block_wrappers_);
  }

  // The format of a table (the story's character or paragraph formats) like the one of that id,
  // with the wrappers; each pair made once.
  template <class Formats>
  static std::uint32_t WithWrappers(
      Formats& formats, std::map<std::pair<std::uint32_t, std::string>, std::uint32_t>& made,
      std::uint32_t id, const std::string& wrappers) {
    if (wrappers.empty()) return id;
    auto [found, fresh] = made.try_emplace({id, wrappers}, 0);
    if (fresh) {
      auto format = formats.Get(id);
      format.wrappers = wrappers;
      found->second = formats.Intern(format);
    }
    return found->second;
  }

  void Paragraph(const pugi::xml_node& p, bool in_cell, int depth) {
    Flush();
    for (const std::string& mark : between_blocks_) AppendRangeMark(mark);
    between_blocks_.clear();
    pugi::xml_node ppr;  // its first properties element, met on the way through its children
    Inline(p, depth, &ppr);
    Flush();
    // The formats are interned where the paragraph ends, after those of its runs.
    ParagraphFormats& formats = ParagraphFormatsOf(ppr);
    std::optional<std::uint32_t>& para_id = in_cell ? formats.in_table : formats.outside_table;
    if (!para_id) {
      ParaFormat f = formats.para;
      f.in_table = in_cell;
      para_id = s_.ParaFormats().Intern(f);
    }
    if (!formats.mark_id) formats.mark_id = s_.CharFormats().Intern(formats.mark);
    pending_ = Pending{Wrapped(*para_id, in_cell), *formats.mark_id};
  }

  // What a paragraph properties element reads as, each distinct one read once.
  ParagraphFormats& ParagraphFormatsOf(const pugi::xml_node& ppr) {
    if (!ppr && plain_paragraph_formats_) return *plain_paragraph_formats_;
    std::string key;
    PropertiesKey(ppr, key);
    auto [read, fresh] = paragraph_formats_.try_emplace(std::move(key));
    if (fresh) read->second.para = docx::ReadParagraphProperties(ppr, theme_, &read->second.mark);
    if (!ppr) plain_paragraph_formats_ = &read->second;
    return read->second;
  }

  // The content of a paragraph, or of an element within one; the paragraph's own first properties
  // element goes to *ppr when it is given.
  void Inline(const pugi::xml_node& parent, int depth, pugi::xml_node* ppr = nullptr) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const char* name = c.name();
      if (Is(name, "w:r")) {
        Run(c);
      } else if (Is(name, "w:pPr")) {
        if (ppr && !*ppr) *ppr = c;
      } else if (Is(name, "w:smartTagPr") || Is(name, "w:customXmlPr") || IsNoise(name)) {
      } else if (Is(name, "w:bookmarkStart") || Is(name, "w:bookmarkEnd")) {
        Bookmark(c);
      } else if (Is(name, "w:hyperlink") && depth < kMaxDepth) {
        Hyperlink(c, depth);
      } else if (Is(name, "w:fldSimple") && depth < kMaxDepth) {
        SimpleField(c, c.attribute("w:instr").value(), depth);
      } else if ((Is(name, "w:smartTag") || Is(name, "w:customXml") || Is(name, "w:dir") ||
                  Is(name, "w:bdo")) &&
                 depth < kMaxDepth) {
        Inline(c, depth + 1);
      } else if ((Is(name, "w:ins") || Is(name, "w:moveTo")) && depth < kMaxDepth) {
        WrappedRuns(c, c, depth);
      } else if (Is(name, "w:sdt") && depth < kMaxDepth) {
        WrappedRuns(c, c.child("w:sdtContent"), depth);
      } else {
        AppendObject(c, OpaqueObject::Level::kParagraph, 0);
      }
    }
  }

  // The runs inside a tracked insertion or move, or an inline content control: their text is the
  // story's, and their formats keep the element around them.
  void WrappedRuns(const pugi::xml_node& wrapper, const pugi::xml_node& content, int depth) {
    const std::string outer = run_wrappers_;
    run_wrappers_ = docx::PushWrapper(outer, docx::WrapperOf(wrapper));
    Inline(content, depth + 1);
    run_wrappers_ = outer;
  }

  std::uint32_t FirstRunFormat(const pugi::xml_node& parent) {
    pugi::xml_node r = parent.child("w:r");
    if (!r) return 0;
    return RunFormat(r.child("w:rPr"));
  }

  // The format of a run's properties element, with the elements the run stands inside.
  std::uint32_t RunFormat(const pugi::xml_node& rpr) {
    return WithWrappers(s_.CharFormats(), wrapped_runs_, PlainRunFormat(rpr), run_wrappers_);
  }

  // The format of a run's properties element. A document repeats a few formats over thousands of
  // runs, so each distinct element is read once.
  std::uint32_t PlainRunFormat(const pugi::xml_node& rpr) {
    if (!rpr) {  // a run without properties, as most are
      if (!plain_run_format_) {
        plain_run_format_ = s_.CharFormats().Intern(docx::ReadRunProperties(rpr, theme_));
      }
      return *plain_run_format_;
    }
    std::string key;
    PropertiesKey(rpr, key);
    auto [read, fresh] = run_formats_.try_emplace(std::move(key), 0);
    if (fresh) read->second = s_.CharFormats().Intern(docx::ReadRunProperties(rpr, theme_));
    return read->second;
  }

  // A text that tells properties elements apart: everything they hold, in order.
  static void PropertiesKey(const pugi::xml_node& n, std::string& key) {
    key += static_cast<char>('0' + static_cast<int>(n.type()));
    key += n.name();
    key += '\x01';
    key += n.value();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      key += '\x02';
      key += a.name();
      key += '\x03';
      key += a.value();
    }
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) PropertiesKey(c, key);
    key += '\x04';
  }

  // A field with a code and a result read from the children: fldSimple, and hyperlinks.
  void SimpleField(const pugi::xml_node& n, const std::string& code, int depth) {
    const std::uint32_t format = FirstRunFormat(n);
    Flush();
    FieldData data;
    data.locked = n.attribute("w:fldLock").as_bool();
    s_.Append(ch::kFieldBegin, format, 0, s_.AddObject(data));
    AppendText(code, format);
    s_.Append(ch::kFieldSeparator, format);
    Inline(n, depth + 1);
    Flush();
    s_.Append(ch::kFieldEnd, format);
  }

  void Hyperlink(const pugi::xml_node& n, int depth) {
    std::string code = " HYPERLINK ";
    const std::string rid = n.attribute("r:id").value();
    if (!rid.empty()) {
      for (const auto& rel : rels_) {
        if (rel.id == rid) code += QuoteForField(rel.target) + " ";
      }
    }
    if (auto a = n.attribute("w:anchor")) code += "\\l " + QuoteForField(a.value()) + " ";
    if (auto a = n.attribute("w:tooltip")) code += "\\o " + QuoteForField(a.value()) + " ";
    SimpleField(n, code, depth);
  }

  void Run(const pugi::xml_node& r) {
    // The format of the run's first properties element, read when the first of its content needs
    // it (or at its end, when nothing does): the children are passed once, and the properties,
    // which stand first, are seen on the way. Properties after content are looked for from there.
    pugi::xml_node rpr;
    std::optional<std::uint32_t> read;
    auto format = [&](const pugi::xml_node& content) {
      if (!read) {
        for (pugi::xml_node n = content; !rpr && n; n = n.next_sibling()) {
          if (Is(n, "w:rPr")) rpr = n;
        }
        read = RunFormat(rpr);
      }
      return *read;
    };
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const char* name = c.name();
      if (Is(name, "w:t") || Is(name, "w:instrText")) {
        AppendText(c.child_value(), format(c));
      } else if (Is(name, "w:rPr")) {
        if (!rpr) rpr = c;
      } else if (Is(name, "w:fldChar")) {
        FieldChar(c, format(c));
      } else if (Is(name, "w:delText") || Is(name, "w:delInstrText") || IsNoise(name)) {
      } else if (Is(name, "w:tab")) {
        AppendChar(ch::kTab, format(c));
      } else if (Is(name, "w:br")) {
        const std::string type = c.attribute("w:type").value();
        AppendChar(type == "page"     ? ch::kPageBreak
                   : type == "column" ? ch::kColumnBreak
                                      : ch::kLineBreak,
                   format(c));
      } else if (Is(name, "w:cr")) {
        AppendChar(ch::kLineBreak, format(c));
      } else if (Is(name, "w:noBreakHyphen")) {
        AppendChar(ch::kNoBreakHyphen, format(c));
      } else if (Is(name, "w:softHyphen")) {
        AppendChar(ch::kSoftHyphen, format(c));
      } else {
        AppendObject(c, OpaqueObject::Level::kRun, format(c));
      }
    }
    format({});  // a run of properties alone still has its format interned
  }

  void FieldChar(const pugi::xml_node& c, std::uint32_t format) {
    const std::string_view type = c.attribute("w:fldCharType").value();
    Flush();
    if (type == "begin") {
      FieldData data;
      data.locked = c.attribute("w:fldLock").as_bool();
      data.dirty = c.attribute("w:dirty").as_bool();
      for (pugi::xml_node k = c.first_child(); k; k = k.next_sibling()) {
        if (k.type() == pugi::node_element) data.preserved += ooxml::ElementXml(k);
      }
      s_.Append(ch::kFieldBegin, format, 0, s_.AddObject(std::move(data)));
    } else if (type == "separate") {
      s_.Append(ch::kFieldSeparator, format);
    } else if (type == "end") {
      s_.Append(ch::kFieldEnd, format);
    }
  }

  void AppendChar(char32_t c, std::uint32_t format) {
    Flush();
    s_.Append(c, format);
  }

  void Table(const pugi::xml_node& tbl, int depth) {
    Flush();
    RowData first;
    first.starts_table = true;
    if (auto pr = tbl.child("w:tblPr")) first.table_preserved = ooxml::ElementXml(pr);
    if (auto grid = tbl.child("w:tblGrid")) first.grid_preserved = ooxml::ElementXml(grid);
    bool is_first = true;
    Rows(tbl, first, is_first, depth);
  }

  void Rows(const pugi::xml_node& parent, const RowData& first, bool& is_first, int depth) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const char* name = c.name();
      if (Is(name, "w:tr")) {
        RowData row;
        if (is_first) row = first;
        is_first = false;
        Row(c, row, depth);
      } else if (Is(name, "w:bookmarkStart") || Is(name, "w:bookmarkEnd")) {
        Bookmark(c);
      } else if ((Is(name, "w:sdt") || Is(name, "w:customXml")) && depth < kMaxDepth) {
        const std::string outer = row_wrappers_;
        if (Is(name, "w:sdt")) row_wrappers_ = docx::PushWrapper(outer, docx::WrapperOf(c));
        Rows(Is(name, "w:sdt") ? c.child("w:sdtContent") : c, first, is_first, depth + 1);
        row_wrappers_ = outer;
      } else if (IsMoveRangeStart(name) || IsMoveRangeEnd(name)) {
        RangeMarkBetweenBlocks(c);
      }
    }
  }

  void Row(const pugi::xml_node& tr, RowData row, int depth) {
    for (const char* name : {"w:tblPrEx", "w:trPr"}) {
      if (auto pr = tr.child(name)) row.row_preserved += ooxml::ElementXml(pr);
    }
    row.wrappers = row_wrappers_;
    int cells = 0;
    Cells(tr, cells, depth);
    if (cells == 0) s_.Append(ch::kCellMark, 0, TablePara(), s_.AddObject(CellData{}));
    s_.Append(ch::kCellMark, 0, TablePara(), s_.AddObject(std::move(row)));
  }

  void Cells(const pugi::xml_node& parent, int& cells, int depth) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const char* name = c.name();
      if (Is(name, "w:tc")) {
        Cell(c, depth);
        ++cells;
      } else if (Is(name, "w:bookmarkStart") || Is(name, "w:bookmarkEnd")) {
        Bookmark(c);
      } else if ((Is(name, "w:sdt") || Is(name, "w:customXml")) && depth < kMaxDepth) {
        const std::string outer = cell_wrappers_;
        if (Is(name, "w:sdt")) cell_wrappers_ = docx::PushWrapper(outer, docx::WrapperOf(c));
        Cells(Is(name, "w:sdt") ? c.child("w:sdtContent") : c, cells, depth + 1);
        cell_wrappers_ = outer;
      } else if (IsMoveRangeStart(name) || IsMoveRangeEnd(name)) {
        RangeMarkBetweenBlocks(c);
      }
    }
  }

  void Cell(const pugi::xml_node& tc, int depth) {
    CellData data;
    if (auto pr = tc.child("w:tcPr")) data.preserved = ooxml::ElementXml(pr);
    data.wrappers = cell_wrappers_;
    Blocks(tc, true, depth + 1);
    const std::uint32_t object = s_.AddObject(std::move(data));
    if (pending_) {
      s_.Append(ch::kCellMark, pending_->format, pending_->para, object);
      pending_.reset();
    } else {
      s_.Append(ch::kCellMark, 0, TablePara(), object);
    }
  }

  DocumentModel& m_;
  Story& s_;
  const ThemeFonts& theme_;
  std::unordered_map<std::string, std::uint32_t> run_formats_;
  std::optional<std::uint32_t> plain_run_format_;
  std::unordered_map<std::string, ParagraphFormats> paragraph_formats_;
  ParagraphFormats* plain_paragraph_formats_ = nullptr;  // those of a paragraph without properties
  const std::vector<ooxml::Relationship>& rels_;
  // The elements kept around the runs and the paragraphs being read (docx_wrappers.h), and the
  // formats that carry them, by plain format and wrappers.
  std::string run_wrappers_;
  std::string block_wrappers_;
  std::string row_wrappers_;   // the content controls around the rows being read
  std::string cell_wrappers_;  // and around the cells
  std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> wrapped_runs_;
  std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> wrapped_paragraphs_;
  std::optional<Pending> pending_;
  std::vector<std::string> between_blocks_;  // move range marks waiting for the next paragraph
  std::map<std::string, std::size_t> open_;  // by id: the index in pieces_ of a start not yet ended
  std::vector<docx::BookmarkPiece> pieces_;
  std::size_t ends_ = 0;  // how many bookmarkEnd elements ended a piece so far
};

ThemeFonts ReadTheme(const std::string* bytes) {
  ThemeFonts fonts;
  pugi::xml_document doc;
  if (!bytes || !ooxml::ParseXml(doc, *bytes, "its theme part")) return fonts;
  pugi::xml_node scheme = doc.document_element().child("a:themeElements").child("a:fontScheme");
  const std::string major =
      scheme.child("a:majorFont").child("a:latin").attribute("typeface").value();
  const std::string minor =
      scheme.child("a:minorFont").child("a:latin").attribute("typeface").value();
  if (!major.empty()) fonts["majorHAnsi"] = fonts["majorAscii"] = major;
  if (!minor.empty()) fonts["minorHAnsi"] = fonts["minorAscii"] = minor;
  return fonts;
}

StyleSheet ReadStyles(const std::string& bytes, const ThemeFonts& theme) {
  StyleSheet sheet;
  pugi::xml_document doc;
  if (!ooxml::ParseXml(doc, bytes, "its styles part"))
    Corrupt("its styles part is no well-formed XML");
  pugi::xml_node root = doc.document_element();
  pugi::xml_node defaults = root.child("w:docDefaults");
  sheet.DefaultRun() =
      docx::ReadRunProperties(defaults.child("w:rPrDefault").child("w:rPr"), theme);
  sheet.DefaultPara() =
      docx::ReadParagraphProperties(defaults.child("w:pPrDefault").child("w:pPr"), theme, nullptr);
  for (pugi::xml_node st : root.children("w:style")) {
    StyleDefinition style;
    style.id = st.attribute("w:styleId").value();
    const std::string type = st.attribute("w:type").value();
    style.type = type == "character"   ? StyleType::kCharacter
                 : type == "table"     ? StyleType::kTable
                 : type == "numbering" ? StyleType::kNumbering
                                       : StyleType::kParagraph;
    style.is_default = st.attribute("w:default").as_bool();
    style.name = st.child("w:name").attribute("w:val").value();
    if (auto based = st.child("w:basedOn")) style.based_on = based.attribute("w:val").value();
    style.run = docx::ReadRunProperties(st.child("w:rPr"), theme);
    style.para = docx::ReadParagraphProperties(st.child("w:pPr"), theme, nullptr);
    sheet.All().push_back(std::move(style));
  }
  return sheet;
}

}  // namespace

DocumentModel ReadDocx(std::string_view bytes) {
  DocumentModel model;
  model.package.parts = office::ReadZip(bytes, err::kFileCorrupt);
  const ZipParts& parts = model.package.parts;
  const auto root_rels = ooxml::Relationships::Read(parts, "");
  std::string main;
  if (const auto* rel = root_rels.FindByType("/officeDocument")) main = rel->target;
  if (main.empty() || !model.package.Find(main)) main = "word/document.xml";
  const std::string* main_bytes = model.package.Find(main);
  if (!main_bytes) Corrupt("the package holds no Word document part");
  model.package.main_part = main;
  if (const std::string part = ooxml::UnreadableStructurePart(parts, {"", main}); !part.empty())
    Corrupt("its part " + part + " is no readable XML");

  const auto rels = ooxml::Relationships::Read(parts, main);
  ThemeFonts theme;
  if (const auto* rel = rels.FindByType("/theme"))
    theme = ReadTheme(model.package.Find(rel->target));
  if (const auto* rel = rels.FindByType("/styles")) {
    if (const std::string* styles = model.package.Find(rel->target)) {
      model.package.styles_part = rel->target;
      model.styles = ReadStyles(*styles, theme);
    }
  }
  if (const auto* rel = rels.FindByType("/settings")) {
    if (const std::string* settings = model.package.Find(rel->target)) {
      model.package.settings_part = rel->target;
      // The settings the model reads are written back into this part when they change.
      pugi::xml_document doc;
      if (!ooxml::ParseXml(doc, *settings, "its settings part"))
        Corrupt("its settings part is no well-formed XML");
      pugi::xml_node root = doc.document_element();
      if (auto n = root.child("w:evenAndOddHeaders"))
        model.page_setup.odd_and_even_pages = docx::Toggle(n);
      if (auto n = root.child("w:mirrorMargins")) model.page_setup.mirror_margins = docx::Toggle(n);
    }
  }

  pugi::xml_document doc;
  ooxml::XmlCounts counts;
  if (!ooxml::ParseXml(doc, *main_bytes, "its document part", counts))
    Corrupt("its document part is no well-formed XML");
  pugi::xml_node root = doc.document_element();
  if (!Is(root, "w:document")) Corrupt("its document part is no WordprocessingML document");
  const bool odd_even = model.page_setup.odd_and_even_pages;
  const bool mirror = model.page_setup.mirror_margins;
  const ooxml::DeclarationIndex declarations(doc);  // for the elements kept as the file has them
  BodyReader(model, theme, rels.All())
      .Body(root.child("w:body"), counts.elements + counts.text_bytes + 1);
  model.page_setup.odd_and_even_pages = odd_even;
  model.page_setup.mirror_margins = mirror;
  return model;
}

}  // namespace office::word
