#include "office/word/files/html_writer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "office/common/html_text.h"
#include "office/word/files/embedded_content.h"
#include "office/word/files/list_numbering.h"
#include "office/word/files/omml.h"
#include "office/word/files/symbol_font.h"
#include "office/word/files/table_layout.h"
#include "office/word/files/table_look.h"
#include "office/word/model/effective_formats.h"
#include "office/word/model/field_code.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

std::string Points(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%gpt", v);
  return buf;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Whether a link leads to a web page, a mail address, a file or a place in the page: a link
// without a scheme, or with one of those; never to a script. Browsers pass over blanks and control
// characters in a scheme, so the check does too.
bool SafeLink(std::string_view href) {
  std::string scheme;
  for (char c : href) {
    if (static_cast<unsigned char>(c) <= 0x20) continue;
    if (c == ':') {
      return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp" ||
             scheme == "file";
    }
    if (c == '/' || c == '?' || c == '#') return true;
    scheme += platform::AsciiLowerChar(c);
  }
  return true;
}

// Whether browsers show images of the content type.
bool BrowsersShow(const std::string& content_type) {
  return content_type == "image/png" || content_type == "image/jpeg" ||
         content_type == "image/gif" || content_type == "image/bmp";
}

std::string RunStyle(const CharFormat& f) {
  std::string css;
  // A font name goes inside a quoted CSS string inside an attribute: keep it to safe characters.
  // Symbol-font text is written as the Unicode characters it stands for, in the text's font.
  std::string name;
  const std::string font = f.font_ascii.value_or("");
  for (char c : IsSymbolFont(font) ? std::string("Times New Roman") : font) {
    if (c != '\'' && c != '"' && c != '\\' && c != ';' && c != '<' && c != '>' && c != '&') {
      name += c;
    }
  }
  if (!name.empty()) css += "font-family:'" + name + "';";
  css += "font-size:" + Points(f.size.value_or(12)) + ";";
  if (f.bold.value_or(false)) css += "font-weight:bold;";
  if (f.italic.value_or(false)) css += "font-style:italic;";
  const bool underline = f.underline.value_or(Underline::kNone) != Underline::kNone;
  const bool strike = f.strike.value_or(false) || f.double_strike.value_or(false);
  if (underline || strike) {
    css += std::string("text-decoration:") + (underline ? "underline" : "") +
           (underline && strike ? " " : "") + (strike ? "line-through" : "") + ";";
  }
  const std::string color = ColorToHex(f.color.value_or(kColorAutomatic));
  if (color != "auto") css += "color:#" + color + ";";
  const VerticalAlign va = f.vertical_align.value_or(VerticalAlign::kBaseline);
  if (va == VerticalAlign::kSuperscript) css += "vertical-align:super;font-size:smaller;";
  if (va == VerticalAlign::kSubscript) css += "vertical-align:sub;font-size:smaller;";
  if (f.all_caps.value_or(false)) css += "text-transform:uppercase;";
  if (f.small_caps.value_or(false)) css += "font-variant:small-caps;";
  return css;
}

std::string ParagraphStyle(const ParaFormat& p) {
  std::string css;
  switch (p.alignment.value_or(Alignment::kLeft)) {
    case Alignment::kCenter:
      css += "text-align:center;";
      break;
    case Alignment::kRight:
      css += "text-align:right;";
      break;
    case Alignment::kJustify:
    case Alignment::kDistribute:
      css += "text-align:justify;";
      break;
    case Alignment::kLeft:
      break;
  }
  if (p.left_indent.value_or(0) != 0) css += "margin-left:" + Points(*p.left_indent) + ";";
  if (p.right_indent.value_or(0) != 0) css += "margin-right:" + Points(*p.right_indent) + ";";
  if (p.first_line_indent.value_or(0) != 0)
    css += "text-indent:" + Points(*p.first_line_indent) + ";";
  if (p.space_before.value_or(0) != 0) css += "margin-top:" + Points(*p.space_before) + ";";
  if (p.space_after.value_or(0) != 0) css += "margin-bottom:" + Points(*p.space_after) + ";";
  return css;
}

class HtmlBuilder {
 public:
  HtmlBuilder(const DocumentModel& model, std::string title, std::vector<std::string>& omitted)
      : model_(model),
        formats_(model),
        content_(model),
        lists_(model),
        tables_(model),
        omitted_(omitted),
        title_(std::move(title)) {
    // Field codes and field marks never show; results do.
    const Story& s = model.story;
    code_.assign(static_cast<std::size_t>(s.Length()) + 1, 0);
    for (const FieldSpan& f : s.Fields()) {
      ++code_[static_cast<std::size_t>(f.begin)];
      --code_[static_cast<std::size_t>(f.ResultStart())];
      ++code_[static_cast<std::size_t>(f.end)];
      --code_[static_cast<std::size_t>(f.end + 1)];
    }
    for (std::size_t i = 1; i < code_.size(); ++i) code_[i] += code_[i - 1];
    FindLinks();
  }

  std::string Build() {
    const Story& s = model_.story;
    for (long p = 0; p < s.ParagraphCount();) {
      if (ParagraphInTable(s, p)) {
        p = Table(p);
        continue;
      }
      const auto [start, end] = s.ParagraphSpan(p);
      Paragraph(start, end - 1, formats_.Paragraph(end - 1));
      ++p;
    }
    Notes();
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        office::HtmlEscaped(title_) +
        "</title>\n<style>\n"
        "body{margin:" +
        Points(model_.page_setup.top_margin) + " " + Points(model_.page_setup.right_margin) + " " +
        Points(model_.page_setup.bottom_margin) + " " + Points(model_.page_setup.left_margin) +
        ";}\n"
        "p{margin:0;white-space:pre-wrap;}\n"
        "table{border-collapse:collapse;}\n"
        "td{vertical-align:top;padding:0 5.4pt;}\n"
        ".frame{display:inline-block;border:1px solid #000;vertical-align:bottom;}\n"
        ".text-box{display:inline-block;border:1px solid #000;padding:3.6pt 7.2pt;}\n"
        ".page-break{break-before:page;page-break-before:always;}\n"
        "</style>\n</head>\n<body>\n";
    out += body_;
    out += "</body>\n</html>\n";
    return out;
  }

 private:
  bool Shown(long pos) {
    return code_[static_cast<std::size_t>(pos)] == 0 && !formats_.Hidden(pos);
  }

  // Writes the table that starts at the paragraph; returns the paragraph after it.
  long Table(long first) {
    const Story& s = model_.story;
    const TableLayout table = ReadTableLayout(s, first);
    const TableLook look = tables_.Read(table);
    body_ += "<table>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      body_ += "<tr>";
      for (std::size_t k = 0; k < table.rows[r].cells.size(); ++k) {
        const TableCellLayout& cell = table.rows[r].cells[k];
        if (cell.covered) continue;
        body_ += "<td";
        if (cell.columns > 1) body_ += " colspan=\"" + std::to_string(cell.columns) + "\"";
        if (cell.rows > 1) body_ += " rowspan=\"" + std::to_string(cell.rows) + "\"";
        double width = 0;
        for (int c = cell.column; c < cell.column + cell.columns; ++c) {
          if (c < static_cast<int>(table.column_widths.size())) {
            width += table.column_widths[static_cast<std::size_t>(c)];
          }
        }
        body_ += " style=\"" + CellStyle(look.cells[r][k]);
        if (width > 0) body_ += "width:" + Points(width) + ";";
        body_ += "\">";
        for (long p : cell.paragraphs) {
          const auto [start, end] = s.ParagraphSpan(p);
          Paragraph(start, end - 1, formats_.Paragraph(end - 1));
        }
        body_ += "</td>";
      }
      body_ += "</tr>\n";
    }
    body_ += "</table>\n";
    return table.end_paragraph;
  }

  // The CSS of a cell's borders and background.
  static std::string CellStyle(const CellLook& look) {
    std::string css;
    const auto border = [&](const char* side, const BorderLine& line) {
      css += std::string("border-") + side + ":";
      if (!line.Shown()) {
        css += "none;";
        return;
      }
      const char* style = line.style == BorderLine::Style::kDouble   ? "double"
                          : line.style == BorderLine::Style::kDotted ? "dotted"
                          : line.style == BorderLine::Style::kDashed ? "dashed"
                                                                     : "solid";
      // A double line needs the room for two lines and the gap between them.
      const double width =
          line.style == BorderLine::Style::kDouble ? std::max(line.width, 2.25) : line.width;
      css += Points(width) + " " + style + " #" + (line.color.empty() ? "000" : line.color) + ";";
    };
    border("top", look.top);
    border("left", look.left);
    border("bottom", look.bottom);
    border("right", look.right);
    if (!look.fill.empty()) css += "background-color:#" + look.fill + ";";
    return css;
  }

  // The HYPERLINK fields that lie in one paragraph: their results become links.
  void FindLinks() {
    const Story& s = model_.story;
    for (const FieldSpan& f : s.Fields()) {
      if (f.separator < 0 || s.ParagraphEndAt(f.begin) != s.ParagraphEndAt(f.end)) continue;
      std::string code;
      for (char32_t c : s.Text(f.CodeStart(), f.CodeEnd())) platform::AppendUtf8(code, c);
      if (FieldTypeOfCode(code) != field_type::kHyperlink) continue;
      // HYPERLINK "target" \l "place": the switches \o (tooltip) and \t (window) name no place.
      std::string href;
      const std::vector<FieldToken> tokens = TokenizeFieldCode(code);
      for (std::size_t k = 1; k < tokens.size(); ++k) {
        const std::string switch_name =
            tokens[k].is_switch ? platform::ToLower(tokens[k].text) : "";
        if (switch_name == "\\l" && k + 1 < tokens.size()) {
          href += "#" + tokens[++k].text;
        } else if (switch_name == "\\o" || switch_name == "\\t") {
          ++k;
        } else if (!tokens[k].is_switch && href.empty()) {
          href = tokens[k].text;
        }
      }
      if (href.empty() || !SafeLink(href)) continue;
      links_open_[f.ResultStart()] = href;
      links_close_[f.end] += 1;
    }
  }

  // The links that open or close at pos.
  void LinksAt(long pos, const std::function<void()>& flush) {
    if (auto it = links_close_.find(pos); it != links_close_.end() && open_links_ > 0) {
      flush();
      for (int k = 0; k < it->second && open_links_ > 0; ++k, --open_links_) body_ += "</a>";
    }
    if (auto it = links_open_.find(pos); it != links_open_.end()) {
      flush();
      body_ += "<a href=\"" + office::HtmlEscaped(it->second) + "\">";
      ++open_links_;
    }
  }

  // What an object shows, as HTML; what it cannot show is named in the omissions.
  std::string Object(long pos) {
    const auto* object =
        std::get_if<OpaqueObject>(&model_.story.Object(model_.story.ObjectIdAt(pos)));
    if (!object) return "";
    const EmbeddedItem item = content_.Read(*object);
    if (const auto* picture = std::get_if<PictureContent>(&item)) return Picture(*picture, item);
    if (const auto* box = std::get_if<TextBoxContent>(&item)) {
      std::string out = "<span class=\"text-box\">";
      for (std::size_t k = 0; k < box->paragraphs.size(); ++k) {
        if (k > 0) out += "<br>";
        out += office::HtmlEscaped(box->paragraphs[k]);
      }
      return out + "</span>";
    }
    if (const auto* equation = std::get_if<EquationContent>(&item)) {
      std::string math = EquationMathMl(equation->omml);
      if (math.empty()) Omit(item);
      return math;
    }
    if (const auto* note = std::get_if<NoteContent>(&item)) {
      const std::string id = NoteId(*note);
      notes_.push_back(*note);
      return "<sup><a href=\"#" + id + "\" id=\"" + id + "-ref\">" + NoteNumber(*note) +
             "</a></sup>";
    }
    if (const auto* symbol = std::get_if<SymbolContent>(&item)) {
      if (symbol->character == 0) {
        Omit(item);
        return "";
      }
      std::string out;
      office::AppendHtmlEscaped(out, symbol->character);
      return out;
    }
    if (const auto* unknown = std::get_if<UnknownContent>(&item)) {
      Omit(item);
      // A drawing keeps its place as an empty frame of its size.
      if (unknown->cx > 0 && unknown->cy > 0) {
        return "<span class=\"frame\" style=\"width:" +
               Points(static_cast<double>(unknown->cx) / kEmuPerPoint) +
               ";height:" + Points(static_cast<double>(unknown->cy) / kEmuPerPoint) + ";\">" +
               office::HtmlEscaped(unknown->what) + "</span>";
      }
    }
    return "";
  }

  // A picture as an image embedded in the page; one browsers cannot show (or whose image is
  // missing) as a frame of its size.
  std::string Picture(const PictureContent& picture, const EmbeddedItem& item) {
    // Without a size in the file an image shows at its own, and a frame as an inch square.
    const bool sized = picture.cx > 0 && picture.cy > 0;
    const std::string size = "width:" + Points(sized ? picture.WidthPoints() : 72) +
                             ";height:" + Points(sized ? picture.HeightPoints() : 72) + ";";
    if (BrowsersShow(picture.content_type)) {
      return "<img src=\"data:" + picture.content_type + ";base64," + Base64(picture.bytes) +
             "\" alt=\"" + office::HtmlEscaped(picture.description) + "\"" +
             (sized ? " style=\"" + size + "\"" : "") + ">";
    }
    omitted_.push_back(DescribeItem(item) + ", shown as an empty frame");
    return "<span class=\"frame\" style=\"" + size + "\">" +
           office::HtmlEscaped(picture.description) + "</span>";
  }

  void Omit(const EmbeddedItem& item) { omitted_.push_back(DescribeItem(item)); }

  static std::string NoteId(const NoteContent& note) {
    return (note.endnote ? "endnote-" : "footnote-") + std::to_string(note.number);
  }
  // Footnotes are numbered 1, 2, 3; endnotes i, ii, iii.
  static std::string NoteNumber(const NoteContent& note) {
    return note.endnote ? FormatListNumber(note.number, "lowerRoman") : std::to_string(note.number);
  }

  // The notes referred to, listed at the end of the page with links back to their references.
  void Notes() {
    if (notes_.empty()) return;
    body_ += "<hr>\n<ol class=\"notes\">\n";
    for (const NoteContent& note : notes_) {
      const std::string id = NoteId(note);
      body_ += "<li id=\"" + id + "\" value=\"" + std::to_string(note.number) + "\"" +
               (note.endnote ? " style=\"list-style-type:lower-roman;\"" : "") + ">";
      for (std::size_t k = 0; k < note.paragraphs.size(); ++k) {
        if (k > 0) body_ += "<br>";
        body_ += office::HtmlEscaped(note.paragraphs[k]);
      }
      body_ += " <a href=\"#" + id + "-ref\">&#8617;</a></li>\n";
    }
    body_ += "</ol>\n";
  }

  void Open(const ParaFormat& para, bool page_break, const std::string& more_style = "") {
    std::string style = ParagraphStyle(para) + more_style;
    body_ += "<p";
    if (page_break) body_ += " class=\"page-break\"";
    if (!style.empty()) body_ += " style=\"" + style + "\"";
    body_ += ">";
  }

  // The CSS of an effective format, made once per format: the effective formats live as long
  // as the builder, so their addresses name them.
  const std::string& StyleOf(const CharFormat& format) {
    auto it = run_styles_.find(&format);
    if (it == run_styles_.end()) it = run_styles_.emplace(&format, RunStyle(format)).first;
    return it->second;
  }

  void Paragraph(long start, long mark, const ParaFormat& para) {
    const Story& s = model_.story;
    bool any_shown = Shown(mark);
    for (long i = start; i < mark && !any_shown; ++i) any_shown = Shown(i);
    if (!any_shown) return;  // a wholly hidden paragraph leaves no trace
    // A page shows no tab stops: the text after a tab to a right stop (a header's right-hand
    // part) is pushed to the stop's place, the paragraph being as wide as the stop is far in.
    const std::optional<double> right_stop = RightTabStop(para);
    const long right_tab = right_stop ? LastTabOfOneLine(start, mark) : -1;
    Open(para, para.page_break_before.value_or(false),
         right_tab < 0
             ? std::string()
             : "display:flex;width:" +
                   Points(std::max(0.0, *right_stop - para.left_indent.value_or(0))) + ";");
    bool empty = true;
    std::string run_style, run_text;
    auto flush = [&] {
      if (!run_text.empty()) body_ += "<span style=\"" + run_style + "\">" + run_text + "</span>";
      run_text.clear();
    };
    if (const ListLabel label = lists_.Next(mark); !label.text.empty()) {
      body_ += "<span style=\"" + StyleOf(formats_.At(mark)) + "\">" +
               office::HtmlEscaped(label.text) + (label.suffix.empty() ? "" : " ") + "</span>";
      empty = false;
    }
    for (long i = start; i < mark; ++i) {
      LinksAt(i, flush);
      if (!Shown(i)) continue;
      const char32_t c = s.At(i);
      if (i == right_tab) {
        flush();
        body_ += "<span style=\"margin-left:auto;\">";
        continue;
      }
      if (c == ch::kPageBreak) {
        flush();
        if (empty) body_ += "<br>";
        body_ += "</p>\n";
        Open(para, true);
        empty = true;
        continue;
      }
      const std::string& style = StyleOf(formats_.At(i));
      if (style != run_style) {
        flush();
        run_style = style;
      }
      if (c == ch::kLineBreak) {
        run_text += "<br>";
      } else if (c == ch::kTab) {
        run_text += "\t";
      } else if (c == ch::kSoftHyphen) {
        run_text += "&shy;";
      } else if (c == ch::kNoBreakHyphen) {
        platform::AppendUtf8(run_text, 0x2011);
      } else if (c == ch::kObject) {
        const std::string object = Object(i);
        if (object.empty()) continue;
        run_text += object;
      } else if (c >= 0x20 && c != 0x7F) {
        const CharFormat& format = formats_.At(i);
        office::AppendHtmlEscaped(run_text, ShownCharacter(c, format.font_ascii.value_or(""),
                                                           format.font_hansi.value_or("")));
      } else {
        continue;  // column breaks, marks: nothing to show
      }
      empty = false;
    }
    LinksAt(mark, flush);
    flush();
    for (; open_links_ > 0; --open_links_) body_ += "</a>";
    if (right_tab >= 0) body_ += "</span>";
    if (empty) body_ += "<br>";
    body_ += "</p>\n";
  }

  // The farthest right-aligned tab stop of the paragraph.
  static std::optional<double> RightTabStop(const ParaFormat& para) {
    std::optional<double> stop;
    for (const TabStop& tab : para.tabs.value_or(std::vector<TabStop>{})) {
      if (!tab.clear && tab.alignment == TabAlignment::kRight && (!stop || tab.position > *stop)) {
        stop = tab.position;
      }
    }
    return stop;
  }

  // The last shown tab of a paragraph that shows no line or page break, else -1.
  long LastTabOfOneLine(long start, long mark) {
    long tab = -1;
    for (long i = start; i < mark; ++i) {
      if (!Shown(i)) continue;
      const char32_t c = model_.story.At(i);
      if (c == ch::kLineBreak || c == ch::kPageBreak) return -1;
      if (c == ch::kTab) tab = i;
    }
    return tab;
  }

  const DocumentModel& model_;
  EffectiveFormats formats_;
  EmbeddedContent content_;
  ListNumbering lists_;
  TableLooks tables_;
  std::vector<std::string>& omitted_;
  std::unordered_map<const CharFormat*, std::string> run_styles_;
  std::vector<int> code_;
  std::map<long, std::string> links_open_;  // at the start of a link's result: where it leads
  std::map<long, int> links_close_;         // at a link's end mark: how many end there
  int open_links_ = 0;
  std::vector<NoteContent> notes_;
  std::string title_;
  std::string body_;
};

}  // namespace

std::string WriteHtml(const DocumentModel& model, const std::string& title,
                      std::vector<std::string>& omitted) {
  return HtmlBuilder(model, title, omitted).Build();
}

std::string WriteHtml(const DocumentModel& model, const std::string& title) {
  std::vector<std::string> omitted;
  return WriteHtml(model, title, omitted);
}

}  // namespace office::word
