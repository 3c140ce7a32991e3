/*
 * Turns a DocumentModel into one RTF text. RtfBuilder first precomputes the \trowd definition of
 * each table row. It then walks the story one character at a time: it opens a paragraph before
 * each paragraph's first character, wraps each run of equally formatted text in a group with its
 * character controls, and turns fields, bookmarks and embedded objects into their own groups.
 * Fonts and colours are collected into tables while the body is built, so the header is assembled
 * last and placed before the body. Objects that cannot be written are reported by description in
 * the caller's omitted list.
 */
#include "office/word/files/rtf_writer.h"

#include <cmath>
#include <map>
#include <vector>

#include "office/word/files/embedded_content.h"
#include "office/word/files/list_numbering.h"
#include "office/word/files/omml.h"
#include "office/word/files/symbol_font.h"
#include "office/word/files/table_layout.h"
#include "office/word/files/table_look.h"
#include "office/word/model/effective_formats.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

long Twips(double points) {
  return std::lround(points * 20);
}

// Text for RTF: control characters escaped, everything beyond ASCII as \uN? (UTF-16, signed).
void AppendText(std::string& out, char32_t c) {
  if (c == U'\\' || c == U'{' || c == U'}') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c == 0xA0) {
    out += "\\~";
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else if (c >= 0x80) {
    auto unit = [&](unsigned v) {
      out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(v))) + "?";
    };
    if (c > 0xFFFF) {
      const unsigned v = static_cast<unsigned>(c) - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(static_cast<unsigned>(c));
    }
  }
}

// A font or bookmark name: the characters that would end it left out, the rest as text.
void AppendName(std::string& out, std::string_view name) {
  // Backslash and braces would start control words or groups, and ";" ends a font-table entry, so
  // these are dropped along with control characters: "A;B{x}" becomes "ABx".
  for (char32_t c : platform::DecodeUtf8(name)) {
    if (c == U'\\' || c == U'{' || c == U'}' || c == U';' || c < 0x20) continue;
    AppendText(out, c);
  }
}

void AppendUtf8Text(std::string& out, std::string_view utf8) {
  for (char32_t c : platform::DecodeUtf8(utf8)) {
    // The trailing space after \tab and \line ends the control word, so following letters are not
    // read as part of it.
    if (c == U'\t') {
      out += "\\tab ";
    } else if (c == U'\n') {
      out += "\\line ";
    } else {
      AppendText(out, c);
    }
  }
}

// An image's bytes as the hexadecimal text of a picture group.
void AppendHex(std::string& out, std::string_view bytes) {
  // Writes two lowercase hex digits per byte, with a newline before every 64th byte starting with
  // the first, so each line holds 128 digits.
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) out += '\n';
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
}

class RtfBuilder {
 public:
  RtfBuilder(const DocumentModel& model, std::vector<std::string>& omitted)
      : model_(model), formats_(model), content_(model), lists_(model), omitted_(omitted) {}

  // Row definitions are computed before the walk because ParagraphStart looks them up. Bookmarks
  // are indexed by start and end position; where both fall on one position, ends are written
  // before starts.
  std::string Build() {
    const Story& s = model_.story;
    DefineRows();
    std::map<long, std::vector<std::string>> starts, ends;
    for (const BookmarkMark& b : s.Bookmarks()) {
      starts[b.start].push_back(b.name);
      ends[b.end].push_back(b.name);
    }
    std::string body;
    bool paragraph_open = false;
    for (long i = 0; i < s.Length(); ++i) {
      if (auto it = ends.find(i); it != ends.end()) {
        for (const std::string& n : it->second) Bookmark(body, "bkmkend", n);
      }
      if (auto it = starts.find(i); it != starts.end()) {
        for (const std::string& n : it->second) Bookmark(body, "bkmkstart", n);
      }
      // Every character except a row mark opens a paragraph if none is open, so the first
      // character after \par, \cell or \row starts a new \pard. A row mark closes both the row and
      // the paragraph.
      if (!paragraph_open && !s.IsRowMark(i)) {
        ParagraphStart(body, i);
        paragraph_open = true;
      }
      const char32_t c = s.At(i);
      if (s.IsRowMark(i)) {
        body += "\\row\n";
        row_open_ = false;
        paragraph_open = false;
        continue;
      }
      // fields_ works as a stack. A separator marks the innermost open field as having a result,
      // and an end closes that field, adding an empty \fldrslt when no result was written. Marks
      // with no open field write nothing.
      switch (c) {
        case ch::kFieldBegin:
          body += "{\\field{\\*\\fldinst ";
          fields_.push_back(false);
          continue;
        case ch::kFieldSeparator:
          if (!fields_.empty()) fields_.back() = true;
          body += "}{\\fldrslt ";
          continue;
        case ch::kFieldEnd:
          if (!fields_.empty()) {
            body += fields_.back() ? "}}" : "}{\\fldrslt }}";
            fields_.pop_back();
          }
          continue;
        case ch::kObject:
          Object(body, i);
          continue;
        default:
          break;
      }
      body += "{" + RunControls(formats_.At(i)) + " ";
      switch (c) {
        case ch::kParagraph:
          body += "\\par";
          paragraph_open = false;
          break;
        case ch::kCellMark:
          body += "\\cell";
          paragraph_open = false;
          break;
        case ch::kTab:
          body += "\\tab";
          break;
        case ch::kLineBreak:
          body += "\\line";
          break;
        case ch::kPageBreak:
          body += "\\page";
          break;
        case ch::kColumnBreak:
          body += "\\column";
          break;
        case ch::kSoftHyphen:
          body += "\\-";
          break;
        case ch::kNoBreakHyphen:
          body += "\\_";
          break;
        default: {
          const CharFormat& format = formats_.At(i);
          const std::string ascii = format.font_ascii.value_or("");
          const std::string hansi = format.font_hansi.value_or("");
          AppendText(body, ShownCharacter(c, ascii, hansi));
          // A run of characters in the same format goes into one group.
          while (i + 1 < s.Length() && s.At(i + 1) >= 0x20 && s.At(i + 1) != 0x7F &&
                 s.FormatIdAt(i + 1) == s.FormatIdAt(i) && !starts.count(i + 1) &&
                 !ends.count(i + 1)) {
            // Merging stops at any character below 0x20, at 0x7F, at a format change and at a
            // bookmark boundary, so marks and bookmarks always fall between groups. The font names
            // read above stay valid because the format id does not change.
            ++i;
            AppendText(body, ShownCharacter(s.At(i), ascii, hansi));
          }
          break;
        }
      }
      body += "}";
      if (c == ch::kParagraph || c == ch::kCellMark) body += "\n";
    }
    // Fields still open at the end of the story are closed the same way as at a field end mark.
    for (; !fields_.empty(); fields_.pop_back()) body += fields_.back() ? "}}" : "}{\\fldrslt }}";

    // The header is built after the body because fonts_ and colors_ fill up only while runs are
    // written; \deff0 names the first font registered.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
    for (std::size_t k = 0; k < fonts_.size(); ++k) {
      out += "{\\f" + std::to_string(k) + "\\fnil ";
      AppendName(out, fonts_[k]);
      out += ";}";
    }
    // The colour table starts with an empty entry, the automatic colour at index 0, which is why
    // ColorIndex counts from 1. Colours are kept with red in the low byte: 0x0080FF gives
    // \red255\green128\blue0.
    out += "}\n{\\colortbl;";
    for (long color : colors_) {
      out += "\\red" + std::to_string(color & 0xFF) + "\\green" +
             std::to_string((color >> 8) & 0xFF) + "\\blue" + std::to_string((color >> 16) & 0xFF) +
             ";";
    }
    out += "}\n";
    const PageSetupData& p = model_.page_setup;
    // Page size and margins go from points to twips: a page of 612 by 792 points gives
    // \paperw12240\paperh15840.
    out += "\\paperw" + std::to_string(Twips(p.page_width)) + "\\paperh" +
           std::to_string(Twips(p.page_height)) + "\\margl" + std::to_string(Twips(p.left_margin)) +
           "\\margr" + std::to_string(Twips(p.right_margin)) + "\\margt" +
           std::to_string(Twips(p.top_margin)) + "\\margb" + std::to_string(Twips(p.bottom_margin));
    if (p.orientation == Orientation::kLandscape) out += "\\landscape";
    out += "\n" + body + "}\n";
    return out;
  }

 private:
  static void Bookmark(std::string& out, const char* kind, const std::string& name) {
    out += std::string("{\\*\\") + kind + " ";
    AppendName(out, name);
    out += "}";
  }

  int FontIndex(const std::string& name) {
    for (std::size_t k = 0; k < fonts_.size(); ++k) {
      if (fonts_[k] == name) return static_cast<int>(k);
    }
    fonts_.push_back(name);
    return static_cast<int>(fonts_.size() - 1);
  }

  // Works like FontIndex but returns one more than the position, because entry 0 of the colour
  // table is the automatic colour.
  int ColorIndex(long color) {
    for (std::size_t k = 0; k < colors_.size(); ++k) {
      if (colors_[k] == color) return static_cast<int>(k + 1);
    }
    colors_.push_back(color);
    return static_cast<int>(colors_.size());
  }

  std::string RunControls(const CharFormat& f) {
    // Symbol-font text is written as the Unicode characters it stands for, in the text's font.
    std::string font = f.font_ascii.value_or("Times New Roman");
    if (IsSymbolFont(font)) font = "Times New Roman";
    std::string r = "\\f" + std::to_string(FontIndex(font)) + "\\fs" +
                    std::to_string(std::lround(f.size.value_or(12) * 2));
    if (f.bold.value_or(false)) r += "\\b";
    if (f.italic.value_or(false)) r += "\\i";
    switch (f.underline.value_or(Underline::kNone)) {
      case Underline::kNone:
        break;
      case Underline::kDouble:
        r += "\\uldb";
        break;
      case Underline::kWords:
        r += "\\ulw";
        break;
      default:
        r += "\\ul";
        break;
    }
    if (f.strike.value_or(false)) r += "\\strike";
    if (f.double_strike.value_or(false)) r += "\\striked1";
    if (f.hidden.value_or(false)) r += "\\v";
    if (f.all_caps.value_or(false)) r += "\\caps";
    if (f.small_caps.value_or(false)) r += "\\scaps";
    const VerticalAlign va = f.vertical_align.value_or(VerticalAlign::kBaseline);
    if (va == VerticalAlign::kSuperscript) r += "\\super";
    if (va == VerticalAlign::kSubscript) r += "\\sub";
    const long color = f.color.value_or(kColorAutomatic);
    // Only values within 0..0xFFFFFF write a \cf; any other colour value writes no colour control
    // at all.
    if (color >= 0 && color <= 0xFFFFFF) r += "\\cf" + std::to_string(ColorIndex(color));
    return r;
  }

  // The definition of each table row (\\trowd and its cells), by the row's first paragraph: the
  // cells' right edges from the table's grid (or equal columns across the text width when it has
  // none), a cell spanning grid columns as wide as they are, and vertical merges.
  void DefineRows() {
    const Story& s = model_.story;
    const PageSetupData& page = model_.page_setup;
    const long text_width = Twips(page.page_width - page.left_margin - page.right_margin);
    TableLooks looks(model_);
    // p walks the paragraphs. At the first paragraph of a table, the whole table is read and p
    // jumps to table.end_paragraph, so each table is laid out once.
    for (long p = 0; p < s.ParagraphCount();) {
      if (!ParagraphInTable(s, p)) {
        ++p;
        continue;
      }
      const TableLayout table = ReadTableLayout(s, p);
      std::vector<long> edges;  // the right edge of each grid column, in twips
      long edge = 0;
      // Right edges add up the grid widths when the grid lists every column; otherwise the text
      // width is split evenly, so 9360 twips over 3 columns gives 3120, 6240 and 9360.
      for (int c = 0; c < table.columns; ++c) {
        const bool from_grid =
            table.column_widths.size() >= static_cast<std::size_t>(table.columns);
        edge = from_grid ? edge + Twips(table.column_widths[static_cast<std::size_t>(c)])
                         : text_width * (c + 1) / table.columns;
        edges.push_back(edge);
      }
      const TableLook look = looks.Read(table);
      for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const TableRowLayout& row = table.rows[r];
        // A row with no cells, or whose first cell has no paragraph, has no paragraph to key its
        // definition by, so it gets none.
        if (row.cells.empty() || row.cells.front().paragraphs.empty()) continue;
        std::string definition = "\\trowd\\trgaph108";
        for (std::size_t k = 0; k < row.cells.size(); ++k) {
          const TableCellLayout& cell = row.cells[k];
          // \clvmgf marks the first cell of a vertical merge (one spanning more than one row), and
          // \clvmrg marks each covered cell below it.
          if (cell.rows > 1) definition += "\\clvmgf";
          if (cell.covered) definition += "\\clvmrg";
          const CellLook& cell_look = look.cells[r][k];
          definition += Border("\\clbrdrt", cell_look.top) + Border("\\clbrdrl", cell_look.left) +
                        Border("\\clbrdrb", cell_look.bottom) +
                        Border("\\clbrdrr", cell_look.right);
          if (!cell_look.fill.empty()) {
            definition += "\\clcbpat" + std::to_string(ColorIndex(WordColor(cell_look.fill)));
          }
          // A cell ends at the right edge of its last grid column, capped at the table's last
          // column: a cell at column 1 spanning 2 of 4 columns ends at edges[2].
          definition += "\\cellx" + std::to_string(edges[static_cast<std::size_t>(
                                        std::min(cell.column + cell.columns, table.columns) - 1)]);
        }
        // Keyed by the index of the first paragraph of the row's first cell, which ParagraphStart
        // looks up when it opens that paragraph.
        row_definitions_[row.cells.front().paragraphs.front()] = definition + "\n";
      }
      p = table.end_paragraph;
    }
  }

  // A cell edge's border: its control word, the line's kind, width (75 twips at most, as RTF
  // allows) and colour; nothing for none.
  std::string Border(const char* edge, const BorderLine& line) {
    // Any style other than double, dotted or dashed is written as single. Widths: 3 pt gives
    // \brdrw60, and 4 pt would be 80 twips, so it is written as 75.
    if (!line.Shown()) return "";
    const char* style = line.style == BorderLine::Style::kDouble   ? "\\brdrdb"
                        : line.style == BorderLine::Style::kDotted ? "\\brdrdot"
                        : line.style == BorderLine::Style::kDashed ? "\\brdrdash"
                                                                   : "\\brdrs";
    std::string out =
        std::string(edge) + style + "\\brdrw" + std::to_string(std::min(75L, Twips(line.width)));
    if (!line.color.empty()) out += "\\brdrcf" + std::to_string(ColorIndex(WordColor(line.color)));
    return out;
  }

  // A colour written "RRGGBB" as Word's colour value.
  static long WordColor(const std::string& hex) {
    // Parses the hex text and swaps red and blue into Word's order: "FF8000" gives 0x0080FF.
    // std::stol throws for text that does not start with a hex digit.
    const long rgb = std::stol(hex, nullptr, 16);
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }

  // What an object shows: a picture, a text box's text, an equation's linear text, a note, a
  // symbol. What cannot be written is named in the omissions.
  void Object(std::string& out, long pos) {
    const Story& s = model_.story;
    // Only opaque objects are written. Any other object at this position produces nothing and is
    // not listed as omitted.
    const auto* object = std::get_if<OpaqueObject>(&s.Object(s.ObjectIdAt(pos)));
    if (!object) return;
    const EmbeddedItem item = content_.Read(*object);
    const std::string run = "{" + RunControls(formats_.At(pos)) + " ";
    if (const auto* picture = std::get_if<PictureContent>(&item)) {
      Picture(out, *picture, item);
    } else if (const auto* box = std::get_if<TextBoxContent>(&item)) {
      // The box's text stands apart from the text around it.
      const auto blank = [&](long at) {
        // A position outside the story, a space, a no-break space or a control character counts as
        // blank.
        if (at < 0 || at >= s.Length()) return true;
        const char32_t c = s.At(at);
        return c == U' ' || c == 0xA0 || c < 0x20;
      };
      for (std::size_t k = 0; k < box->paragraphs.size(); ++k) {
        // Each text-box paragraph gets its own group. Later paragraphs start with \line. A space
        // goes before the first paragraph only if the character before the object is not blank,
        // and after the last only if the next character is not.
        out += run + (k > 0 ? "\\line " : blank(pos - 1) ? "" : " ");
        AppendUtf8Text(out, box->paragraphs[k]);
        if (k + 1 == box->paragraphs.size() && !blank(pos + 1)) out += ' ';
        out += "}";
      }
    } else if (const auto* equation = std::get_if<EquationContent>(&item)) {
      out += run;
      AppendUtf8Text(out, EquationLinearText(equation->omml));
      out += "}";
    } else if (const auto* note = std::get_if<NoteContent>(&item)) {
      // The superscript \chftn in the run group is the reference mark. That group closes before a
      // \footnote group (with \ftnalt for an endnote), which repeats the mark and holds the note's
      // paragraphs separated by \par.
      out += run + "\\super\\chftn}{\\footnote" + (note->endnote ? "\\ftnalt" : "") +
             "\\pard\\plain{\\super\\chftn} ";
      for (std::size_t k = 0; k < note->paragraphs.size(); ++k) {
        if (k > 0) out += "\\par ";
        AppendUtf8Text(out, note->paragraphs[k]);
      }
      out += "}";
    } else if (const auto* symbol = std::get_if<SymbolContent>(&item)) {
      if (symbol->character == 0) {
        omitted_.push_back(DescribeItem(item));
        return;
      }
      out += run;
      AppendText(out, symbol->character);
      out += "}";
    } else if (std::holds_alternative<UnknownContent>(item)) {
      omitted_.push_back(DescribeItem(item));
    }
  }

  // A picture group of the image at its size on the page; a format RTF cannot hold is left out.
  void Picture(std::string& out, const PictureContent& picture, const EmbeddedItem& item) {
    std::string kind;
    std::string_view bytes = picture.bytes;
    // Each known content type maps to a picture kind. Anything unmapped, including a bitmap of 14
    // bytes or fewer, leaves kind empty and is listed as omitted.
    if (picture.content_type == "image/png") kind = "\\pngblip";
    if (picture.content_type == "image/jpeg") kind = "\\jpegblip";
    if (picture.content_type == "image/x-emf") kind = "\\emfblip";
    if (picture.content_type == "image/x-wmf") {
      kind = "\\wmetafile8";
      // A placeable metafile's own header (22 bytes) is not part of the picture data.
      if (bytes.starts_with("\xD7\xCD\xC6\x9A") && bytes.size() > 22) bytes.remove_prefix(22);
    }
    if (picture.content_type == "image/bmp" && bytes.size() > 14) {
      kind = "\\dibitmap0";
      bytes.remove_prefix(14);  // the bitmap without its file header
    }
    if (kind.empty()) {
      omitted_.push_back(DescribeItem(item));
      return;
    }
    // Its size as drawn, in twips; its own size in hundredths of a millimetre for a metafile and in
    // pixels (at 96 to the inch) for a bitmap. Without a size in the file, the image's own shows.
    out += "{\\pict" + kind;
    if (picture.cx > 0 && picture.cy > 0) {
      const bool metafile =
          picture.content_type == "image/x-emf" || picture.content_type == "image/x-wmf";
      // Factors from points to the image's own units. A picture 72 pt wide gives \picw2540 as a
      // metafile or \picw96 as a bitmap, and \picwgoal1440 in both cases.
      const double own = metafile ? 2540.0 / 72 : 96.0 / 72;
      out += "\\picw" + std::to_string(std::lround(picture.WidthPoints() * own)) + "\\pich" +
             std::to_string(std::lround(picture.HeightPoints() * own)) + "\\picwgoal" +
             std::to_string(Twips(picture.WidthPoints())) + "\\pichgoal" +
             std::to_string(Twips(picture.HeightPoints()));
    }
    AppendHex(out, bytes);
    out += "}";
  }

  void ParagraphStart(std::string& out, long pos) {
    const Story& s = model_.story;
    // Paragraph properties come from the paragraph's end mark, so the whole paragraph uses the
    // mark's format.
    const long mark = s.ParagraphEndAt(pos);
    const ParaFormat p = formats_.Paragraph(mark);
    const bool in_table = p.in_table || s.IsCellMark(mark);
    // The row definition is written once per row, before its first paragraph. row_open_ stays set
    // until Build meets the row mark; if no definition is stored, nothing is written, but the row
    // still counts as open.
    if (in_table && !row_open_) {
      const auto it = row_definitions_.find(s.ParagraphIndexAt(pos));
      if (it != row_definitions_.end()) out += it->second;
      row_open_ = true;
    }
    // \pard\plain resets paragraph and character formatting so nothing carries over from the
    // previous paragraph. Distributed alignment is written as justified.
    out += "\\pard\\plain";
    if (in_table) out += "\\intbl";
    switch (p.alignment.value_or(Alignment::kLeft)) {
      case Alignment::kCenter:
        out += "\\qc";
        break;
      case Alignment::kRight:
        out += "\\qr";
        break;
      case Alignment::kJustify:
      case Alignment::kDistribute:
        out += "\\qj";
        break;
      case Alignment::kLeft:
        out += "\\ql";
        break;
    }
    // Zero values are left out; a 36 pt left indent gives \li720.
    auto twips = [&](const char* word, double points) {
      if (points != 0) out += std::string("\\") + word + std::to_string(Twips(points));
    };
    twips("li", p.left_indent.value_or(0));
    twips("ri", p.right_indent.value_or(0));
    twips("fi", p.first_line_indent.value_or(0));
    twips("sb", p.space_before.value_or(0));
    twips("sa", p.space_after.value_or(0));
    if (p.keep_together.value_or(false)) out += "\\keep";
    if (p.keep_with_next.value_or(false)) out += "\\keepn";
    if (p.page_break_before.value_or(false)) out += "\\pagebb";
    // Cleared stops are skipped. Left-aligned stops get no alignment control, so only centre,
    // right and decimal stops get one before \tx.
    for (const TabStop& t : p.tabs.value_or(std::vector<TabStop>{})) {
      if (t.clear) continue;
      if (t.alignment == TabAlignment::kCenter) out += "\\tqc";
      if (t.alignment == TabAlignment::kRight) out += "\\tqr";
      if (t.alignment == TabAlignment::kDecimal) out += "\\tqdec";
      out += "\\tx" + std::to_string(Twips(t.position));
    }
    out += " ";
    // A list paragraph's number or bullet, as text.
    if (const ListLabel label = lists_.Next(mark); !label.text.empty()) {
      // lists_.Next runs once for each paragraph opened, in story order. A non-empty label is
      // written as its own group in the mark's character format, followed by its suffix.
      out += "{" + RunControls(formats_.At(mark)) + " ";
      AppendUtf8Text(out, label.text + label.suffix);
      out += "}";
    }
  }

  const DocumentModel& model_;
  EffectiveFormats formats_;
  EmbeddedContent content_;
  ListNumbering lists_;
  std::vector<std::string>& omitted_;
  std::map<long, std::string> row_definitions_;  // by the row's first paragraph
  std::vector<std::string> fonts_;
  std::vector<long> colors_;
  std::vector<bool> fields_;  // open fields: whether each has reached its result
  bool row_open_ = false;
};

}  // namespace

// Descriptions of left-out objects are appended to the caller's list; entries already in it stay.
std::string WriteRtf(const DocumentModel& model, std::vector<std::string>& omitted) {
  return RtfBuilder(model, omitted).Build();
}

std::string WriteRtf(const DocumentModel& model) {
  std::vector<std::string> omitted;
  return WriteRtf(model, omitted);
}

}  // namespace office::word
