#include "office/word/files/html_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "office/common/html_text.h"
#include "office/word/model/effective_formats.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

std::string Points(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%gpt", v);
  return buf;
}

std::string RunStyle(const CharFormat& f) {
  std::string css;
  // A font name goes inside a quoted CSS string inside an attribute: keep it to safe characters.
  std::string name;
  for (char c : f.font_ascii.value_or("")) {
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
  HtmlBuilder(const DocumentModel& model, std::string title)
      : model_(model), formats_(model), title_(std::move(title)) {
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
  }

  std::string Build() {
    const Story& s = model_.story;
    for (long p = 0; p < s.ParagraphCount(); ++p) {
      const auto [start, end] = s.ParagraphSpan(p);
      const long mark = end - 1;
      if (s.IsRowMark(mark)) {
        if (in_row_) body_ += "</tr>\n";
        in_row_ = false;
        const bool table_goes_on = end < s.Length() &&
                                   formats_.Paragraph(s.ParagraphEndAt(end)).in_table &&
                                   !IsFirstRowAt(end);
        if (!table_goes_on && in_table_) {
          body_ += "</table>\n";
          in_table_ = false;
        }
        continue;
      }
      const ParaFormat para = formats_.Paragraph(mark);
      const bool cell = s.IsCellMark(mark);
      if (cell || para.in_table) {
        if (!in_table_) body_ += "<table>\n";
        if (!in_row_) body_ += "<tr>";
        if (!in_cell_) body_ += "<td>";
        in_table_ = in_row_ = in_cell_ = true;
      }
      Paragraph(start, mark, para);
      if (cell) {
        body_ += "</td>";
        in_cell_ = false;
      }
    }
    if (in_table_) body_ += "</tr></table>\n";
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
        "td{border:1px solid #000;vertical-align:top;padding:0 5.4pt;}\n"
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

  bool IsFirstRowAt(long pos) {
    const Story& s = model_.story;
    const long row = [&] {
      long i = pos;
      while (i < s.Length() && !s.IsRowMark(i)) ++i;
      return i;
    }();
    return row < s.Length() && std::get<RowData>(s.Object(s.ObjectIdAt(row))).starts_table;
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
    for (long i = start; i < mark; ++i) {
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
      } else if (c >= 0x20 && c != 0x7F) {
        office::AppendHtmlEscaped(run_text, c);
      } else {
        continue;  // objects, column breaks, marks: nothing to show
      }
      empty = false;
    }
    flush();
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
  std::unordered_map<const CharFormat*, std::string> run_styles_;
  std::vector<int> code_;
  std::string title_;
  std::string body_;
  bool in_table_ = false, in_row_ = false, in_cell_ = false;
};

}  // namespace

std::string WriteHtml(const DocumentModel& model, const std::string& title) {
  return HtmlBuilder(model, title).Build();
}

}  // namespace office::word
