/*
 * Converts WordprocessingML run, paragraph and section property elements (rPr, pPr, sectPr) to the
 * model's CharFormat, ParaFormat and PageSetupData, and writes those formats back as elements.
 * Enumerated attribute values go through small name/number tables: Lookup for reading and NameOf
 * for writing. Lengths are converted between the file's twentieths or halves of a point and the
 * model's points. Each reader walks the element's children once and appends any child it does not
 * handle, as XML, to the format's preserved string. Each writer appends that string back and then
 * calls SortChildren on the new element.
 */
#include "office/word/files/docx_formats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "office/common/ooxml_xml.h"
#include "office/word/files/docx_schema.h"

namespace office::word::docx {
namespace {

// One entry of a name table: an attribute value as it appears in the file, paired with the number
// that is cast to the matching model enum or stored as a plain int.
struct NameValue {
  const char* name;
  int value;
};

// Underline names by number; the numbers have gaps, and they are cast straight to Underline, so
// they must agree with that enum.
constexpr NameValue kUnderlines[] = {
    {"none", 0},          {"single", 1},           {"words", 2},
    {"double", 3},        {"dotted", 4},           {"thick", 6},
    {"dash", 7},          {"dotDash", 9},          {"dotDotDash", 10},
    {"wave", 11},         {"dottedHeavy", 20},     {"dashedHeavy", 23},
    {"dashDotHeavy", 25}, {"dashDotDotHeavy", 26}, {"wavyHeavy", 27},
    {"dashLong", 39},     {"wavyDouble", 43},      {"dashLongHeavy", 55},
};
constexpr NameValue kAnimations[] = {
    {"none", 0},      {"lights", 1},  {"blinkBackground", 2}, {"sparkle", 3},
    {"antsBlack", 4}, {"antsRed", 5}, {"shimmer", 6},
};
// Two names may share a number ("left"/"start", "right"/"end"). Both read as that number, but
// NameOf writes only the first, so "start" is read back as "left".
constexpr NameValue kAlignments[] = {
    {"left", 0}, {"start", 0}, {"center", 1},     {"right", 2},
    {"end", 2},  {"both", 3},  {"distribute", 4},
};
// Has no entry for "clear": the tab reader keeps that case in TabStop::clear and leaves the
// alignment at 0.
constexpr NameValue kTabAlignments[] = {
    {"left", 0}, {"start", 0},   {"center", 1}, {"right", 2},
    {"end", 2},  {"decimal", 3}, {"bar", 4},    {"num", 6},
};
constexpr NameValue kTabLeaders[] = {
    {"none", 0}, {"dot", 1}, {"hyphen", 2}, {"underscore", 3}, {"heavy", 4}, {"middleDot", 5},
};
constexpr NameValue kTightWraps[] = {
    {"none", 0},          {"allLines", 1},     {"firstAndLastLine", 2},
    {"firstLineOnly", 3}, {"lastLineOnly", 4},
};
constexpr NameValue kSectionStarts[] = {
    {"continuous", 0}, {"nextColumn", 1}, {"nextPage", 2}, {"evenPage", 3}, {"oddPage", 4},
};
constexpr NameValue kVerticalAlignments[] = {{"top", 0}, {"center", 1}, {"both", 2}, {"bottom", 3}};
constexpr NameValue kLineRestarts[] = {{"newPage", 0}, {"newSection", 1}, {"continuous", 2}};

// Linear scan for an exact, case-sensitive match; the first matching entry wins. A missing
// attribute value reaches this as "", which matches no name and gives nullopt.
template <std::size_t N>
std::optional<int> Lookup(const NameValue (&table)[N], const char* name) {
  for (const auto& e : table) {
    if (std::strcmp(e.name, name) == 0) return e.value;
  }
  return std::nullopt;
}
// The first entry holding the value wins, so for aliases the earlier name is written. A value
// found in no entry falls back to the table's first name: 5 in kTabAlignments writes "left", and
// any unlisted underline writes "none".
template <std::size_t N>
const char* NameOf(const NameValue (&table)[N], int value) {
  for (const auto& e : table) {
    if (e.value == value) return e.name;
  }
  return table[0].name;
}

// Compares the qualified name, prefix included, so only elements spelled with the "w:" prefix
// match. Any other spelling falls through to the readers' preserved branch.
bool Is(const pugi::xml_node& n, const char* name) {
  return std::strcmp(n.name(), name) == 0;
}

std::string Num(long v) {
  return std::to_string(v);
}

pugi::xml_node Child(pugi::xml_node parent, const char* name) {
  return parent.append_child(name);
}
void SetVal(pugi::xml_node n, const std::string& v) {
  n.append_attribute("w:val") = v.c_str();
}
// Absent optional: nothing is written. True: a bare element, which means on. False: the element
// with w:val="0".
void ToggleElement(pugi::xml_node parent, const char* name, const std::optional<bool>& v) {
  if (!v) return;
  pugi::xml_node n = Child(parent, name);
  if (!*v) SetVal(n, "0");
}

// Resolves a theme reference such as "minorHAnsi" to a font name through the caller's map. Gives
// nullopt when the map lacks it, as it does with the empty map used for read-back checks.
std::optional<std::string> ThemeName(const ThemeFonts& theme, const char* ref) {
  auto it = theme.find(ref);
  if (it == theme.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// std::lround rounds halves away from zero: 10.5 pt gives 210, 0.03 pt gives 0.6 and so 1, and
// -0.025 pt gives -0.5 and so -1.
long Twips(double points) {
  return std::lround(points * 20);
}

// Later children overwrite what earlier ones set, so a repeated element counts by its last
// occurrence. Text, comment and other non-element nodes are skipped.
CharFormat ReadRunProperties(const pugi::xml_node& rpr, const ThemeFonts& theme) {
  CharFormat f;
  for (pugi::xml_node c = rpr.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    // An empty string when the child has no w:val, never null.
    const char* val = c.attribute("w:val").value();
    if (Is(c, "w:rStyle")) {
      f.style = val;
    } else if (Is(c, "w:rFonts")) {
      if (auto a = c.attribute("w:ascii")) f.font_ascii = a.value();
      if (auto a = c.attribute("w:hAnsi")) f.font_hansi = a.value();
      if (auto a = c.attribute("w:eastAsia")) f.font_east_asia = a.value();
      if (auto a = c.attribute("w:cs")) f.font_cs = a.value();
      // The theme attribute is stored as given. When the map resolves it, the resolved name
      // replaces any explicit w:ascii read a line earlier, whichever order the attributes have in
      // the file.
      if (auto a = c.attribute("w:asciiTheme")) {
        f.theme_ascii = a.value();
        if (auto name = ThemeName(theme, a.value())) f.font_ascii = name;
      }
      if (auto a = c.attribute("w:hAnsiTheme")) {
        f.theme_hansi = a.value();
        if (auto name = ThemeName(theme, a.value())) f.font_hansi = name;
      }
    } else if (Is(c, "w:b")) {
      f.bold = Toggle(c);
    } else if (Is(c, "w:i")) {
      f.italic = Toggle(c);
    } else if (Is(c, "w:strike")) {
      f.strike = Toggle(c);
    } else if (Is(c, "w:dstrike")) {
      f.double_strike = Toggle(c);
    } else if (Is(c, "w:vanish")) {
      f.hidden = Toggle(c);
    } else if (Is(c, "w:smallCaps")) {
      f.small_caps = Toggle(c);
    } else if (Is(c, "w:caps")) {
      f.all_caps = Toggle(c);
    } else if (Is(c, "w:outline")) {
      f.outline = Toggle(c);
    } else if (Is(c, "w:emboss")) {
      f.emboss = Toggle(c);
    } else if (Is(c, "w:shadow")) {
      f.shadow = Toggle(c);
    } else if (Is(c, "w:imprint")) {
      f.engrave = Toggle(c);
    } else if (Is(c, "w:sz")) {
      // The file gives half-points. A missing or unparsable value falls to the default -1 and is
      // rejected. Only 0..3276 half-points are kept (0..1638 pt): w:val="24" gives 12 pt, and 4000
      // leaves size unset.
      const double half_points = AttrDouble(c, "w:val", -1);
      if (half_points >= 0 && half_points <= 3276) f.size = half_points / 2;
    } else if (Is(c, "w:u")) {
      f.underline = static_cast<Underline>(Lookup(kUnderlines, val).value_or(*val ? 1 : 1));
      if (auto a = c.attribute("w:color")) f.underline_color = ColorFromHex(a.value());
    } else if (Is(c, "w:color")) {
      // The writer emits w:color only from f.color, so for a round trip ColorFromHex and
      // ColorToHex have to agree.
      f.color = ColorFromHex(val);
    } else if (Is(c, "w:vertAlign")) {
      // Only the two exact names are recognized; anything else, including a missing w:val, reads
      // as baseline.
      const std::string v = val;
      f.vertical_align = v == "superscript" ? VerticalAlign::kSuperscript
                         : v == "subscript" ? VerticalAlign::kSubscript
                                            : VerticalAlign::kBaseline;
    } else if (Is(c, "w:spacing")) {
      // Character spacing is in twentieths of a point: w:val="-30" gives -1.5 pt. A missing w:val
      // gives 0, which still sets the optional.
      f.spacing = static_cast<double>(AttrLong(c, "w:val", 0)) / 20;
    } else if (Is(c, "w:position")) {
      // Position and kerning are in half-points: w:val="7" gives 3.5 pt.
      f.position = static_cast<double>(AttrLong(c, "w:val", 0)) / 2;
    } else if (Is(c, "w:kern")) {
      f.kerning = static_cast<double>(AttrLong(c, "w:val", 0)) / 2;
    } else if (Is(c, "w:w")) {
      // Scaling is a percentage. A missing value gives 100, and others are clamped to 1..600, so
      // 800 reads as 600 and 0 as 1.
      f.scaling = static_cast<int>(std::clamp(AttrLong(c, "w:val", 100), 1L, 600L));
    } else if (Is(c, "w:effect")) {
      f.animation = Lookup(kAnimations, val).value_or(0);
    } else {
      // Anything unhandled keeps its XML text in document order. The writer appends it again
      // before sorting.
      f.preserved += ooxml::ElementXml(c);
    }
  }
  return f;
}

// Walks the pPr children the same way as ReadRunProperties. The nested rPr describes the paragraph
// mark, not the paragraph, so it goes only to *mark.
ParaFormat ReadParagraphProperties(const pugi::xml_node& ppr, const ThemeFonts& theme,
                                   CharFormat* mark) {
  ParaFormat f;
  for (pugi::xml_node c = ppr.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* val = c.attribute("w:val").value();
    if (Is(c, "w:pStyle")) {
      f.style = val;
    } else if (Is(c, "w:keepNext")) {
      f.keep_with_next = Toggle(c);
    } else if (Is(c, "w:keepLines")) {
      f.keep_together = Toggle(c);
    } else if (Is(c, "w:pageBreakBefore")) {
      f.page_break_before = Toggle(c);
    } else if (Is(c, "w:widowControl")) {
      f.widow_control = Toggle(c);
    } else if (Is(c, "w:suppressLineNumbers")) {
      f.no_line_number = Toggle(c);
    } else if (Is(c, "w:suppressAutoHyphens")) {
      f.suppress_auto_hyphens = Toggle(c);
    } else if (Is(c, "w:mirrorIndents")) {
      f.mirror_indents = Toggle(c);
    } else if (Is(c, "w:tabs")) {
      // Builds a fresh list, so a w:tabs element replaces every stop read before it. An empty
      // w:tabs gives an empty list, which differs from an unset one.
      std::vector<TabStop> tabs;
      for (pugi::xml_node t : c.children("w:tab")) {
        TabStop stop;
        const char* kind = t.attribute("w:val").value();
        stop.clear = std::strcmp(kind, "clear") == 0;
        stop.alignment = static_cast<TabAlignment>(Lookup(kTabAlignments, kind).value_or(0));
        stop.leader = static_cast<TabLeader>(
            Lookup(kTabLeaders, t.attribute("w:leader").value()).value_or(0));
        // Tab positions are in twentieths of a point: w:pos="720" gives 36 pt.
        stop.position = static_cast<double>(AttrLong(t, "w:pos", 0)) / 20;
        tabs.push_back(stop);
      }
      f.tabs = std::move(tabs);
    } else if (Is(c, "w:spacing")) {
      // Each attribute is read only when present, so an absent one leaves its optional unset
      // instead of setting it to 0.
      if (c.attribute("w:before"))
        f.space_before = static_cast<double>(AttrLong(c, "w:before", 0)) / 20;
      if (c.attribute("w:after"))
        f.space_after = static_cast<double>(AttrLong(c, "w:after", 0)) / 20;
      if (c.attribute("w:beforeLines"))
        f.lines_before = static_cast<int>(AttrLong(c, "w:beforeLines", 0));
      if (c.attribute("w:afterLines"))
        f.lines_after = static_cast<int>(AttrLong(c, "w:afterLines", 0));
      if (auto a = c.attribute("w:beforeAutospacing")) f.space_before_auto = a.as_bool();
      if (auto a = c.attribute("w:afterAutospacing")) f.space_after_auto = a.as_bool();
      // The rule decides how w:line is read. "exact" and "atLeast" are twentieths of a point. Any
      // other rule, or none, takes the named cases for 240, 360 and 480 and otherwise kMultiple.
      if (c.attribute("w:line")) {
        const long line = AttrLong(c, "w:line", 240);
        const std::string rule = c.attribute("w:lineRule").value();
        if (rule == "exact") {
          f.line_spacing_rule = LineSpacingRule::kExactly;
          f.line_spacing = static_cast<double>(line) / 20;
        } else if (rule == "atLeast") {
          f.line_spacing_rule = LineSpacingRule::kAtLeast;
          f.line_spacing = static_cast<double>(line) / 20;
        } else {
          f.line_spacing_rule = line == 240   ? LineSpacingRule::kSingle
                                : line == 360 ? LineSpacingRule::kOnePtFive
                                : line == 480 ? LineSpacingRule::kDouble
                                              : LineSpacingRule::kMultiple;
          f.line_spacing = static_cast<double>(line) / 20;
        }
      }
    } else if (Is(c, "w:ind")) {
      if (c.attribute("w:left")) f.left_indent = static_cast<double>(AttrLong(c, "w:left", 0)) / 20;
      // w:start is tested after w:left and so wins when both are present; w:end likewise wins over
      // w:right.
      if (c.attribute("w:start"))
        f.left_indent = static_cast<double>(AttrLong(c, "w:start", 0)) / 20;
      if (c.attribute("w:right"))
        f.right_indent = static_cast<double>(AttrLong(c, "w:right", 0)) / 20;
      if (c.attribute("w:end")) f.right_indent = static_cast<double>(AttrLong(c, "w:end", 0)) / 20;
      if (c.attribute("w:firstLine"))
        f.first_line_indent = static_cast<double>(AttrLong(c, "w:firstLine", 0)) / 20;
      // A hanging indent is stored as a negative first-line indent and wins over w:firstLine when
      // both are present: w:hanging="360" gives -18 pt. The writer splits on the sign again.
      if (c.attribute("w:hanging"))
        f.first_line_indent = -static_cast<double>(AttrLong(c, "w:hanging", 0)) / 20;
      if (c.attribute("w:leftChars"))
        f.left_chars = static_cast<int>(AttrLong(c, "w:leftChars", 0));
      if (c.attribute("w:rightChars"))
        f.right_chars = static_cast<int>(AttrLong(c, "w:rightChars", 0));
      if (c.attribute("w:firstLineChars"))
        f.first_line_chars = static_cast<int>(AttrLong(c, "w:firstLineChars", 0));
      if (c.attribute("w:hangingChars"))
        f.first_line_chars = -static_cast<int>(AttrLong(c, "w:hangingChars", 0));
    } else if (Is(c, "w:jc")) {
      // An alignment name not in the table is not lost: the whole element is kept in preserved and
      // written back as it was.
      if (auto a = Lookup(kAlignments, val)) {
        f.alignment = static_cast<Alignment>(*a);
      } else {
        f.preserved += ooxml::ElementXml(c);
      }
    } else if (Is(c, "w:textboxTightWrap")) {
      f.textbox_tight_wrap = Lookup(kTightWraps, val).value_or(0);
    } else if (Is(c, "w:outlineLvl")) {
      // File levels 0..8 become 1..9. Any other value, including a missing w:val (default 9),
      // becomes kOutlineLevelBodyText.
      const long level = AttrLong(c, "w:val", 9);
      f.outline_level =
          level >= 0 && level < 9 ? static_cast<int>(level) + 1 : kOutlineLevelBodyText;
    } else if (Is(c, "w:rPr")) {
      // With mark null the nested rPr is neither read nor preserved.
      if (mark) *mark = ReadRunProperties(c, theme);
    } else {
      f.preserved += ooxml::ElementXml(c);
    }
  }
  return f;
}

// A child that is absent leaves the PageSetupData defaults. A child that is present but lacks
// attributes takes the defaults below.
PageSetupData ReadSectionProperties(const pugi::xml_node& sect) {
  PageSetupData s;
  bool has_type = false;
  for (pugi::xml_node c = sect.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "w:pgSz")) {
      // Default size 12240 x 15840 twips, that is 612 x 792 pt. Only the exact value "landscape"
      // gives landscape.
      s.page_width = static_cast<double>(AttrLong(c, "w:w", 12240)) / 20;
      s.page_height = static_cast<double>(AttrLong(c, "w:h", 15840)) / 20;
      s.orientation = std::strcmp(c.attribute("w:orient").value(), "landscape") == 0
                          ? Orientation::kLandscape
                          : Orientation::kPortrait;
    } else if (Is(c, "w:pgMar")) {
      // Default margins are 1440 twips (72 pt); header and footer distances default to 720 twips
      // (36 pt), and the gutter to 0.
      s.top_margin = static_cast<double>(AttrLong(c, "w:top", 1440)) / 20;
      s.bottom_margin = static_cast<double>(AttrLong(c, "w:bottom", 1440)) / 20;
      s.left_margin = static_cast<double>(AttrLong(c, "w:left", 1440)) / 20;
      s.right_margin = static_cast<double>(AttrLong(c, "w:right", 1440)) / 20;
      s.header_distance = static_cast<double>(AttrLong(c, "w:header", 720)) / 20;
      s.footer_distance = static_cast<double>(AttrLong(c, "w:footer", 720)) / 20;
      s.gutter = static_cast<double>(AttrLong(c, "w:gutter", 0)) / 20;
    } else if (Is(c, "w:type")) {
      has_type = true;
      // A missing or unknown value becomes 2, the entry for "nextPage".
      s.section_start = static_cast<SectionStart>(
          Lookup(kSectionStarts, c.attribute("w:val").value()).value_or(2));
    } else if (Is(c, "w:vAlign")) {
      s.vertical_alignment = static_cast<VerticalAlignment>(
          Lookup(kVerticalAlignments, c.attribute("w:val").value()).value_or(0));
    } else if (Is(c, "w:titlePg")) {
      s.different_first_page = Toggle(c);
    } else if (Is(c, "w:lnNumType")) {
      // count_by is clamped to 0..100. Numbering is active only when it is positive. An inactive
      // section still gets a step of 1.
      s.line_numbering.count_by =
          static_cast<int>(std::clamp(AttrLong(c, "w:countBy", 0), 0L, 100L));
      s.line_numbering.active = s.line_numbering.count_by > 0;
      if (s.line_numbering.count_by == 0) s.line_numbering.count_by = 1;
      // The file's start is one below the model's starting number: w:start="0" or a missing
      // attribute gives 1. The writer subtracts the one again.
      s.line_numbering.starting_number = static_cast<int>(AttrLong(c, "w:start", 0)) + 1;
      s.line_numbering.distance_from_text = static_cast<double>(AttrLong(c, "w:distance", 0)) / 20;
      s.line_numbering.restart = static_cast<LineNumberRestart>(
          Lookup(kLineRestarts, c.attribute("w:restart").value()).value_or(0));
    } else {
      s.preserved += ooxml::ElementXml(c);
    }
  }
  (void)has_type;
  return s;
}

// A format equal to the default writes nothing unless `always` is set. In that case an empty w:rPr
// is still appended.
void WriteRunProperties(pugi::xml_node parent, const CharFormat& f, bool always) {
  if (!always && f == CharFormat{}) return;
  pugi::xml_node rpr = parent.append_child("w:rPr");
  if (f.style) SetVal(Child(rpr, "w:rStyle"), *f.style);
  // w:rFonts is written when any explicit font is set or a theme name is non-empty. Empty theme
  // names are left out of both the condition and the attributes.
  if (f.font_ascii || f.font_hansi || f.font_east_asia || f.font_cs ||
      (f.theme_ascii && !f.theme_ascii->empty()) || (f.theme_hansi && !f.theme_hansi->empty())) {
    pugi::xml_node fonts = Child(rpr, "w:rFonts");
    if (f.theme_ascii && !f.theme_ascii->empty())
      fonts.append_attribute("w:asciiTheme") = f.theme_ascii->c_str();
    if (f.theme_hansi && !f.theme_hansi->empty())
      fonts.append_attribute("w:hAnsiTheme") = f.theme_hansi->c_str();
    if (f.font_ascii) fonts.append_attribute("w:ascii") = f.font_ascii->c_str();
    if (f.font_hansi) fonts.append_attribute("w:hAnsi") = f.font_hansi->c_str();
    if (f.font_east_asia) fonts.append_attribute("w:eastAsia") = f.font_east_asia->c_str();
    if (f.font_cs) fonts.append_attribute("w:cs") = f.font_cs->c_str();
  }
  ToggleElement(rpr, "w:b", f.bold);
  ToggleElement(rpr, "w:i", f.italic);
  ToggleElement(rpr, "w:caps", f.all_caps);
  ToggleElement(rpr, "w:smallCaps", f.small_caps);
  ToggleElement(rpr, "w:strike", f.strike);
  ToggleElement(rpr, "w:dstrike", f.double_strike);
  ToggleElement(rpr, "w:outline", f.outline);
  ToggleElement(rpr, "w:shadow", f.shadow);
  ToggleElement(rpr, "w:emboss", f.emboss);
  ToggleElement(rpr, "w:imprint", f.engrave);
  ToggleElement(rpr, "w:vanish", f.hidden);
  if (f.color) SetVal(Child(rpr, "w:color"), ColorToHex(*f.color));
  if (f.spacing) SetVal(Child(rpr, "w:spacing"), Num(Twips(*f.spacing)));
  if (f.scaling) SetVal(Child(rpr, "w:w"), Num(*f.scaling));
  // Kerning, position and size are doubled to half-points and rounded: 10.5 pt gives "21", 10.3 pt
  // gives 20.6 and so "21".
  if (f.kerning) SetVal(Child(rpr, "w:kern"), Num(std::lround(*f.kerning * 2)));
  if (f.position) SetVal(Child(rpr, "w:position"), Num(std::lround(*f.position * 2)));
  if (f.size) SetVal(Child(rpr, "w:sz"), Num(std::lround(*f.size * 2)));
  if (f.underline) {
    pugi::xml_node u = Child(rpr, "w:u");
    SetVal(u, NameOf(kUnderlines, static_cast<int>(*f.underline)));
    if (f.underline_color) u.append_attribute("w:color") = ColorToHex(*f.underline_color).c_str();
  }
  if (f.animation) SetVal(Child(rpr, "w:effect"), NameOf(kAnimations, *f.animation));
  if (f.vertical_align) {
    SetVal(Child(rpr, "w:vertAlign"),
           *f.vertical_align == VerticalAlign::kSuperscript ? "superscript"
           : *f.vertical_align == VerticalAlign::kSubscript ? "subscript"
                                                            : "baseline");
  }
  // The preserved XML is appended before sorting, so kept elements are placed in order together
  // with the written ones.
  ooxml::AppendFragment(rpr, f.preserved);
  SortChildren(rpr, Order::kRunProperties);
}

void WriteParagraphProperties(pugi::xml_node parent, const ParaFormat& in, const CharFormat& mark) {
  // Works on a copy with in_table cleared, so that flag never makes a pPr appear on its own or
  // changes what is written.
  ParaFormat f = in;
  f.in_table = false;
  // Emits nothing only when both the paragraph format and the mark format are defaults. When only
  // the mark differs, the pPr holds just the nested rPr.
  if (f == ParaFormat{} && mark == CharFormat{}) return;
  pugi::xml_node ppr = parent.append_child("w:pPr");
  if (f.style) SetVal(Child(ppr, "w:pStyle"), *f.style);
  ToggleElement(ppr, "w:keepNext", f.keep_with_next);
  ToggleElement(ppr, "w:keepLines", f.keep_together);
  ToggleElement(ppr, "w:pageBreakBefore", f.page_break_before);
  ToggleElement(ppr, "w:widowControl", f.widow_control);
  ToggleElement(ppr, "w:suppressLineNumbers", f.no_line_number);
  if (f.tabs && !f.tabs->empty()) {
    pugi::xml_node tabs = Child(ppr, "w:tabs");
    for (const TabStop& t : *f.tabs) {
      pugi::xml_node tab = Child(tabs, "w:tab");
      // A clear stop writes "clear" whatever its alignment. Alignment 0 writes "left", never
      // "start".
      SetVal(tab, t.clear ? "clear" : NameOf(kTabAlignments, static_cast<int>(t.alignment)));
      if (t.leader != TabLeader::kSpaces)
        tab.append_attribute("w:leader") = NameOf(kTabLeaders, static_cast<int>(t.leader));
      // w:pos is always written, 0 when the position is 0.
      tab.append_attribute("w:pos") = Num(Twips(t.position)).c_str();
    }
  }
  ToggleElement(ppr, "w:suppressAutoHyphens", f.suppress_auto_hyphens);
  if (f.space_before || f.space_after || f.lines_before || f.lines_after || f.space_before_auto ||
      f.space_after_auto || f.line_spacing_rule || f.line_spacing) {
    pugi::xml_node sp = Child(ppr, "w:spacing");
    if (f.space_before) sp.append_attribute("w:before") = Num(Twips(*f.space_before)).c_str();
    if (f.lines_before) sp.append_attribute("w:beforeLines") = Num(*f.lines_before).c_str();
    if (f.space_before_auto)
      sp.append_attribute("w:beforeAutospacing") = *f.space_before_auto ? "1" : "0";
    if (f.space_after) sp.append_attribute("w:after") = Num(Twips(*f.space_after)).c_str();
    if (f.lines_after) sp.append_attribute("w:afterLines") = Num(*f.lines_after).c_str();
    if (f.space_after_auto)
      sp.append_attribute("w:afterAutospacing") = *f.space_after_auto ? "1" : "0";
    // When only a spacing value is set, the rule defaults to kMultiple. When only a rule is set,
    // the spacing defaults to 12 pt, that is 240. The three named rules ignore line_spacing and
    // write their fixed line values with lineRule "auto".
    if (f.line_spacing_rule || f.line_spacing) {
      const LineSpacingRule rule = f.line_spacing_rule.value_or(LineSpacingRule::kMultiple);
      long line = 240;
      const char* kind = "auto";
      switch (rule) {
        case LineSpacingRule::kSingle:
          line = 240;
          break;
        case LineSpacingRule::kOnePtFive:
          line = 360;
          break;
        case LineSpacingRule::kDouble:
          line = 480;
          break;
        case LineSpacingRule::kMultiple:
          line = Twips(f.line_spacing.value_or(12));
          break;
        case LineSpacingRule::kAtLeast:
          line = Twips(f.line_spacing.value_or(12));
          kind = "atLeast";
          break;
        case LineSpacingRule::kExactly:
          line = Twips(f.line_spacing.value_or(12));
          kind = "exact";
          break;
      }
      sp.append_attribute("w:line") = Num(line).c_str();
      sp.append_attribute("w:lineRule") = kind;
    }
  }
  if (f.left_indent || f.right_indent || f.first_line_indent || f.left_chars || f.right_chars ||
      f.first_line_chars) {
    pugi::xml_node ind = Child(ppr, "w:ind");
    if (f.left_chars) ind.append_attribute("w:leftChars") = Num(*f.left_chars).c_str();
    if (f.left_indent) ind.append_attribute("w:left") = Num(Twips(*f.left_indent)).c_str();
    if (f.right_chars) ind.append_attribute("w:rightChars") = Num(*f.right_chars).c_str();
    if (f.right_indent) ind.append_attribute("w:right") = Num(Twips(*f.right_indent)).c_str();
    // A negative character indent is written as hangingChars with its magnitude: -2 gives
    // hangingChars="2".
    if (f.first_line_chars) {
      if (*f.first_line_chars < 0) {
        ind.append_attribute("w:hangingChars") = Num(-*f.first_line_chars).c_str();
      } else {
        ind.append_attribute("w:firstLineChars") = Num(*f.first_line_chars).c_str();
      }
    }
    if (f.first_line_indent) {
      if (*f.first_line_indent < 0) {
        ind.append_attribute("w:hanging") = Num(Twips(-*f.first_line_indent)).c_str();
      } else {
        ind.append_attribute("w:firstLine") = Num(Twips(*f.first_line_indent)).c_str();
      }
    }
  }
  ToggleElement(ppr, "w:mirrorIndents", f.mirror_indents);
  if (f.alignment) SetVal(Child(ppr, "w:jc"), NameOf(kAlignments, static_cast<int>(*f.alignment)));
  if (f.textbox_tight_wrap)
    SetVal(Child(ppr, "w:textboxTightWrap"), NameOf(kTightWraps, *f.textbox_tight_wrap));
  if (f.outline_level)
    SetVal(Child(ppr, "w:outlineLvl"), Num(std::clamp(*f.outline_level, 1, 10) - 1));
  // The mark's properties nest inside pPr. WriteRunProperties itself skips a default mark.
  WriteRunProperties(ppr, mark);
  ooxml::AppendFragment(ppr, f.preserved);
  SortChildren(ppr, Order::kParagraphProperties);
}

// Unlike the other writers this always appends a sectPr, even for a default setup.
void WriteSectionProperties(pugi::xml_node parent, const PageSetupData& s) {
  pugi::xml_node sect = parent.append_child("w:sectPr");
  // The preserved XML goes in first; SortChildren then places it among the written children.
  ooxml::AppendFragment(sect, s.preserved);
  // kNewPage writes no w:type. The reader maps a w:type without a known value to the same number
  // 2.
  if (s.section_start != SectionStart::kNewPage) {
    SetVal(Child(sect, "w:type"), NameOf(kSectionStarts, static_cast<int>(s.section_start)));
  }
  // Page size and all seven margins are always written in full, defaults included.
  pugi::xml_node size = Child(sect, "w:pgSz");
  size.append_attribute("w:w") = Num(Twips(s.page_width)).c_str();
  size.append_attribute("w:h") = Num(Twips(s.page_height)).c_str();
  if (s.orientation == Orientation::kLandscape) size.append_attribute("w:orient") = "landscape";
  pugi::xml_node mar = Child(sect, "w:pgMar");
  mar.append_attribute("w:top") = Num(Twips(s.top_margin)).c_str();
  mar.append_attribute("w:right") = Num(Twips(s.right_margin)).c_str();
  mar.append_attribute("w:bottom") = Num(Twips(s.bottom_margin)).c_str();
  mar.append_attribute("w:left") = Num(Twips(s.left_margin)).c_str();
  mar.append_attribute("w:header") = Num(Twips(s.header_distance)).c_str();
  mar.append_attribute("w:footer") = Num(Twips(s.footer_distance)).c_str();
  mar.append_attribute("w:gutter") = Num(Twips(s.gutter)).c_str();
  // An inactive line numbering writes no element, so its count_by and start are not saved.
  if (s.line_numbering.active) {
    pugi::xml_node ln = Child(sect, "w:lnNumType");
    ln.append_attribute("w:countBy") = Num(s.line_numbering.count_by).c_str();
    if (s.line_numbering.starting_number != 1) {
      ln.append_attribute("w:start") = Num(s.line_numbering.starting_number - 1).c_str();
    }
    // The distance is written only when positive, and w:restart is always written; NameOf turns an
    // unlisted restart into "newPage".
    if (s.line_numbering.distance_from_text > 0) {
      ln.append_attribute("w:distance") = Num(Twips(s.line_numbering.distance_from_text)).c_str();
    }
    ln.append_attribute("w:restart") =
        NameOf(kLineRestarts, static_cast<int>(s.line_numbering.restart));
  }
  if (s.vertical_alignment != VerticalAlignment::kTop) {
    SetVal(Child(sect, "w:vAlign"),
           NameOf(kVerticalAlignments, static_cast<int>(s.vertical_alignment)));
  }
  // Written as a bare element, which the reader's Toggle takes back.
  if (s.different_first_page) Child(sect, "w:titlePg");
  SortChildren(sect, Order::kSectionProperties);
}

}  // namespace office::word::docx
