#include "office/excel/files/xlsx_styles.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "office/common/ooxml_xml.h"
#include "office/excel/calc/failures.h"

namespace office::excel {
namespace {

constexpr const char* kMinimalStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// Element order of CT_Stylesheet, for the parts this class may have to add.
constexpr const char* kOrder[] = {"numFmts",      "fonts",   "fills",      "borders",
                                  "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                  "tableStyles",  "colors",  "extLst"};

bool IsBold(const pugi::xml_node& font) {
  const pugi::xml_node b = font.child("b");
  if (!b) return false;
  const std::string_view val = b.attribute("val").as_string("1");
  return val != "0" && val != "false";
}

// A flag element of a font (<strike/>, <outline/>): on when present, unless its val says no.
bool IsOn(const pugi::xml_node& flag) {
  if (!flag) return false;
  const std::string_view val = flag.attribute("val").as_string("1");
  return val != "0" && val != "false";
}

// A text of the file and the object model's constant for it.
struct Named {
  const char* text;
  int value;
};
constexpr Named kHorizontal[] = {{"general", xl::kGeneral},
                                 {"left", xl::kLeft},
                                 {"center", xl::kCenter},
                                 {"right", xl::kRight},
                                 {"fill", xl::kFill},
                                 {"justify", xl::kJustify},
                                 {"centerContinuous", xl::kCenterAcrossSelection},
                                 {"distributed", xl::kDistributed}};
constexpr Named kVertical[] = {{"top", xl::kTop},
                               {"center", xl::kCenter},
                               {"bottom", xl::kBottom},
                               {"justify", xl::kJustify},
                               {"distributed", xl::kDistributed}};
constexpr Named kUnderline[] = {{"single", xl::kUnderlineSingle},
                                {"double", xl::kUnderlineDouble},
                                {"singleAccounting", xl::kUnderlineSingleAccounting},
                                {"doubleAccounting", xl::kUnderlineDoubleAccounting},
                                {"none", xl::kNone}};

template <std::size_t N>
int ValueOf(const Named (&table)[N], std::string_view text, int fallback) {
  for (const Named& n : table)
    if (text == n.text) return n.value;
  return fallback;
}
template <std::size_t N>
const char* TextOf(const Named (&table)[N], int value) {
  for (const Named& n : table)
    if (value == n.value) return n.text;
  return table[0].text;
}

// A border line style of the file and the LineStyle and Weight it stands for.
struct BorderStyle {
  const char* text;
  int line_style;
  int weight;
};
constexpr BorderStyle kBorderStyles[] = {{"thin", xl::kContinuous, xl::kThin},
                                         {"hair", xl::kContinuous, xl::kHairline},
                                         {"medium", xl::kContinuous, xl::kMedium},
                                         {"thick", xl::kContinuous, xl::kThick},
                                         {"dashed", xl::kDash, xl::kThin},
                                         {"mediumDashed", xl::kDash, xl::kMedium},
                                         {"dotted", xl::kDot, xl::kThin},
                                         {"double", xl::kDouble, xl::kThick},
                                         {"dashDot", xl::kDashDot, xl::kThin},
                                         {"mediumDashDot", xl::kDashDot, xl::kMedium},
                                         {"dashDotDot", xl::kDashDotDot, xl::kThin},
                                         {"mediumDashDotDot", xl::kDashDotDot, xl::kMedium},
                                         {"slantDashDot", xl::kSlantDashDot, xl::kMedium}};

// The style a line is written with: the one of its LineStyle and Weight, else the first of its
// LineStyle; nullptr for no line.
const char* BorderStyleText(const BorderLine& line) {
  if (line.line_style == xl::kNone) return nullptr;
  for (const BorderStyle& b : kBorderStyles)
    if (b.line_style == line.line_style && b.weight == line.weight) return b.text;
  for (const BorderStyle& b : kBorderStyles)
    if (b.line_style == line.line_style) return b.text;
  return "thin";
}

// The 56 colours of the standard palette, ColorIndex 1 to 56 (the file's indexed colours 8 to
// 63).
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
// The colours of the standard theme, by the file's theme index (light 1 and dark 1 come first).
constexpr std::array<std::uint32_t, 10> kThemeColours = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D,
                                                         0x4F81BD, 0xC0504D, 0x9BBB59, 0x8064A2,
                                                         0x4BACC6, 0xF79646};

// The palette colour nearest to an RGB colour.
int NearestColorIndex(std::uint32_t rgb) {
  auto part = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int best = 1;
  long best_distance = -1;
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    long d = 0;
    for (int shift : {0, 8, 16}) {
      const long diff = part(rgb, shift) - part(kPalette[i], shift);
      d += diff * diff;
    }
    if (best_distance < 0 || d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

// The ColorIndex of a colour element: `automatic` for none, an automatic or a system colour.
int ColorIndexOf(const pugi::xml_node& color, int automatic) {
  if (!color || color.attribute("auto").as_bool(false)) return automatic;
  if (pugi::xml_attribute a = color.attribute("indexed")) {
    const int i = a.as_int(64);
    if (i >= 8 && i <= 63) return i - 7;
    if (i >= 0 && i < 8) return i + 1;
    return automatic;
  }
  if (pugi::xml_attribute a = color.attribute("rgb")) {
    return NearestColorIndex(static_cast<std::uint32_t>(std::strtoul(a.as_string(), nullptr, 16)) &
                             0xFFFFFF);
  }
  if (pugi::xml_attribute a = color.attribute("theme")) {
    const int t = a.as_int(-1);
    if (t >= 0 && t < static_cast<int>(kThemeColours.size()))
      return NearestColorIndex(kThemeColours[static_cast<std::size_t>(t)]);
  }
  return automatic;
}

// Writes a ColorIndex as the element `name` of `parent` (`automatic` as <name auto="1"/>, or
// as no element when `automatic_absent`).
void SetColor(pugi::xml_node parent, const char* name, int index, int automatic,
              bool automatic_absent, std::span<const char* const> order) {
  parent.remove_child(name);
  if (index == automatic && automatic_absent) return;
  pugi::xml_node color = ooxml::InsertInOrder(parent, name, order, ooxml::Unnamed::kLast);
  if (index == automatic)
    color.append_attribute("auto").set_value(1);
  else
    color.append_attribute("indexed").set_value(index + 7);
}

constexpr const char* kFontOrder[] = {"b",       "i",      "strike", "condense",  "extend",
                                      "outline", "shadow", "u",      "vertAlign", "sz",
                                      "color",   "name",   "family", "charset",   "scheme"};
constexpr const char* kBorderOrder[] = {"start",  "left",     "end",      "right",     "top",
                                        "bottom", "diagonal", "vertical", "horizontal"};
constexpr const char* kColorOrder[] = {"color"};

// The font members of a font element.
CellFormat FontLook(const pugi::xml_node& font) {
  CellFormat f;
  f.font_name = font.child("name").attribute("val").as_string("Calibri");
  f.font_size = font.child("sz").attribute("val").as_double(11);
  const pugi::xml_node u = font.child("u");
  f.underline =
      u ? ValueOf(kUnderline, u.attribute("val").as_string("single"), xl::kNone) : xl::kNone;
  f.strikethrough = IsOn(font.child("strike"));
  const std::string_view vert = font.child("vertAlign").attribute("val").as_string();
  f.superscript = vert == "superscript";
  f.subscript = vert == "subscript";
  f.outline_font = IsOn(font.child("outline"));
  f.shadow = IsOn(font.child("shadow"));
  f.font_color_index = ColorIndexOf(font.child("color"), xl::kAutomatic);
  return f;
}

// The interior of a fill element.
CellFormat FillLook(const pugi::xml_node& fill) {
  CellFormat f;
  const pugi::xml_node pattern = fill.child("patternFill");
  const std::string_view type = pattern.attribute("patternType").as_string("none");
  f.interior_color_index = !pattern || type == "none"
                               ? xl::kNone
                               : ColorIndexOf(pattern.child("fgColor"), xl::kAutomatic);
  return f;
}

// The bottom line of a border element.
CellFormat BorderLook(const pugi::xml_node& border) {
  CellFormat f;
  BorderLine line;
  const pugi::xml_node bottom = border.child("bottom");
  const std::string_view style = bottom.attribute("style").as_string("none");
  for (const BorderStyle& b : kBorderStyles) {
    if (style == b.text) {
      line.line_style = b.line_style;
      line.weight = b.weight;
    }
  }
  if (line.line_style != xl::kNone)
    line.color_index = ColorIndexOf(bottom.child("color"), xl::kAutomatic);
  f.bottom = line;
  return f;
}

// The alignment members of a cell format's alignment element.
CellFormat AlignmentLook(const pugi::xml_node& alignment) {
  CellFormat f;
  f.horizontal =
      ValueOf(kHorizontal, alignment.attribute("horizontal").as_string("general"), xl::kGeneral);
  f.vertical = ValueOf(kVertical, alignment.attribute("vertical").as_string("bottom"), xl::kBottom);
  f.wrap_text = alignment.attribute("wrapText").as_bool(false);
  const int rotation = alignment.attribute("textRotation").as_int(0);
  f.orientation = rotation == 255                    ? xl::kVertical
                  : rotation > 90 && rotation <= 180 ? 90 - rotation
                  : rotation >= 0 && rotation <= 90  ? rotation
                                                     : 0;
  f.add_indent = false;
  f.indent_level = alignment.attribute("indent").as_int(0);
  f.shrink_to_fit = alignment.attribute("shrinkToFit").as_bool(false);
  const int order = alignment.attribute("readingOrder").as_int(0);
  f.reading_order = order == 1 ? xl::kLtr : order == 2 ? xl::kRtl : xl::kContext;
  return f;
}

// The element at a position among the element children of a list, or an empty node.
pugi::xml_node NthElement(pugi::xml_node list, const char* name, int index) {
  int i = 0;
  for (pugi::xml_node n : list.children(name))
    if (i++ == index) return n;
  return pugi::xml_node();
}

bool SameFont(const CellFormat& a, const CellFormat& b) {
  return a.font_name == b.font_name && a.font_size == b.font_size && a.underline == b.underline &&
         a.strikethrough == b.strikethrough && a.superscript == b.superscript &&
         a.subscript == b.subscript && a.outline_font == b.outline_font && a.shadow == b.shadow &&
         a.font_color_index == b.font_color_index;
}
bool SameAlignment(const CellFormat& a, const CellFormat& b) {
  return a.horizontal == b.horizontal && a.vertical == b.vertical && a.wrap_text == b.wrap_text &&
         a.orientation == b.orientation && a.add_indent == b.add_indent &&
         a.indent_level == b.indent_level && a.shrink_to_fit == b.shrink_to_fit &&
         a.reading_order == b.reading_order;
}

void SetCount(pugi::xml_node list) {
  int n = 0;
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ++n;
  if (pugi::xml_attribute a = list.attribute("count"))
    a.set_value(n);
  else
    list.append_attribute("count").set_value(n);
}

}  // namespace

std::string BuiltinNumberFormat(int id) {
  switch (id) {
    case 0:
      return "General";
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
    case 9:
      return "0%";
    case 10:
      return "0.00%";
    case 11:
      return "0.00E+00";
    case 12:
      return "# ?/?";
    case 13:
      return "# ?\?/?\?";
    case 14:
      return "m/d/yyyy";
    case 15:
      return "d-mmm-yy";
    case 16:
      return "d-mmm";
    case 17:
      return "mmm-yy";
    case 18:
      return "h:mm AM/PM";
    case 19:
      return "h:mm:ss AM/PM";
    case 20:
      return "h:mm";
    case 21:
      return "h:mm:ss";
    case 22:
      return "m/d/yyyy h:mm";
    case 37:
      return "#,##0 ;(#,##0)";
    case 38:
      return "#,##0 ;[Red](#,##0)";
    case 39:
      return "#,##0.00;(#,##0.00)";
    case 40:
      return "#,##0.00;[Red](#,##0.00)";
    case 45:
      return "mm:ss";
    case 46:
      return "[h]:mm:ss";
    case 47:
      return "mmss.0";
    case 48:
      return "##0.0E+0";
    case 49:
      return "@";
    default:
      return "";
  }
}

XlsxStyles::XlsxStyles() : doc_(std::make_unique<pugi::xml_document>()) {
  doc_->load_string(kMinimalStyles);
  Index();
}

XlsxStyles XlsxStyles::Parse(std::string_view xml) {
  XlsxStyles styles;
  auto doc = std::make_unique<pugi::xml_document>();
  if (!ooxml::ParseXml(*doc, xml, "the styles part") || !doc->child("styleSheet"))
    ThrowDamagedWorkbook("its styles part is no readable style sheet");
  if (doc->child("styleSheet").child("cellXfs").child("xf")) {
    styles.doc_ = std::move(doc);
    styles.Index();
  }
  return styles;
}

void XlsxStyles::Index() {
  codes_.clear();
  font_bold_.clear();
  xfs_.clear();
  made_.clear();
  const pugi::xml_node root = doc_->child("styleSheet");
  for (pugi::xml_node f : root.child("numFmts").children("numFmt"))
    codes_[f.attribute("numFmtId").as_int(-1)] = f.attribute("formatCode").as_string();
  font_looks_.clear();
  fill_looks_.clear();
  border_looks_.clear();
  looks_.clear();
  for (pugi::xml_node f : root.child("fonts").children("font")) {
    font_bold_.push_back(IsBold(f));
    font_looks_.push_back(FontLook(f));
  }
  for (pugi::xml_node f : root.child("fills").children("fill")) fill_looks_.push_back(FillLook(f));
  for (pugi::xml_node b : root.child("borders").children("border"))
    border_looks_.push_back(BorderLook(b));
  for (pugi::xml_node x : root.child("cellXfs").children("xf")) {
    xfs_.push_back({x.attribute("numFmtId").as_int(0), x.attribute("fontId").as_int(0)});
    // The look: the alignment, then the font, fill and border it names (unknown ones: none).
    CellFormat look = DefaultCellFormat();
    look.Apply(AlignmentLook(x.child("alignment")));
    auto pick = [](const std::vector<CellFormat>& list, int i) {
      return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)]
                                                         : CellFormat{};
    };
    look.Apply(pick(font_looks_, x.attribute("fontId").as_int(0)));
    look.Apply(pick(fill_looks_, x.attribute("fillId").as_int(0)));
    look.Apply(pick(border_looks_, x.attribute("borderId").as_int(0)));
    look.quote_prefix = x.attribute("quotePrefix").as_bool(false);
    looks_.push_back(std::move(look));
  }
}

CellFormat XlsxStyles::FormatOf(int xf) const {
  if (xf >= 0 && xf < static_cast<int>(looks_.size())) return looks_[static_cast<std::size_t>(xf)];
  return looks_.empty() ? DefaultCellFormat() : looks_.front();
}

pugi::xml_node XlsxStyles::Child(const char* name) {
  pugi::xml_node root = doc_->child("styleSheet");
  if (pugi::xml_node n = root.child(name)) return n;
  return ooxml::InsertInOrder(root, name, kOrder, ooxml::Unnamed::kLast);
}

std::string XlsxStyles::NumberFormatOf(int xf) const {
  if (xf < 0 || xf >= static_cast<int>(xfs_.size())) return "General";
  const int id = xfs_[static_cast<std::size_t>(xf)].num_fmt;
  if (auto it = codes_.find(id); it != codes_.end()) return it->second;
  const std::string builtin = BuiltinNumberFormat(id);
  return builtin.empty() ? "General" : builtin;
}

bool XlsxStyles::BoldOf(int xf) const {
  if (xf < 0 || xf >= static_cast<int>(xfs_.size())) return false;
  const int font = xfs_[static_cast<std::size_t>(xf)].font;
  return font >= 0 && font < static_cast<int>(font_bold_.size()) &&
         font_bold_[static_cast<std::size_t>(font)];
}

int XlsxStyles::FormatFor(int base, const std::string& code, bool bold, const CellFormat* changes) {
  if (base < 0 || base >= static_cast<int>(xfs_.size())) base = 0;
  const CellFormat& base_look = looks_[static_cast<std::size_t>(base)];
  // Most cells keep the format they were read with: that is told without a copy of its look.
  static const CellFormat kUnchanged;
  if (BoldOf(base) == bold && base_look.Holds(changes ? *changes : kUnchanged) &&
      NumberFormatOf(base) == code)
    return base;
  CellFormat look = base_look;
  if (changes) look.Apply(*changes);
  const auto key = std::make_tuple(base, code, bold, look);
  if (auto it = made_.find(key); it != made_.end()) return it->second;

  // The number format id: a built-in one, one of the file's, or a new one.
  int num_fmt = -1;
  for (int id = 0; id <= 49 && num_fmt < 0; ++id)
    if (!codes_.count(id) && BuiltinNumberFormat(id) == code) num_fmt = id;
  for (const auto& [id, c] : codes_)
    if (num_fmt < 0 && c == code) num_fmt = id;
  if (num_fmt < 0) {
    num_fmt = 164;
    while (codes_.count(num_fmt)) ++num_fmt;
    pugi::xml_node list = Child("numFmts");
    pugi::xml_node f = list.append_child("numFmt");
    f.append_attribute("numFmtId").set_value(num_fmt);
    f.append_attribute("formatCode").set_value(code.c_str());
    SetCount(list);
    codes_[num_fmt] = code;
  }

  // The font: the base's font with bold switched as asked.
  pugi::xml_node cell_xfs = Child("cellXfs");
  pugi::xml_node base_xf = cell_xfs.find_child([&, i = 0](pugi::xml_node n) mutable {
    return n.type() == pugi::node_element && i++ == base;
  });
  int font = xfs_[static_cast<std::size_t>(base)].font;
  if (!SameFont(look, base_look)) {
    font = AddFont(font, bold, look);
  } else if (BoldOf(base) != bold) {
    pugi::xml_node fonts = Child("fonts");
    pugi::xml_node base_font;
    int i = 0;
    for (pugi::xml_node f : fonts.children("font"))
      if (i++ == font) base_font = f;
    pugi::xml_node copy = base_font ? fonts.append_copy(base_font) : fonts.append_child("font");
    copy.remove_child("b");
    if (bold) {
      if (copy.first_child())
        copy.prepend_child("b");
      else
        copy.append_child("b");
    }
    SetCount(fonts);
    font = static_cast<int>(font_bold_.size());
    font_bold_.push_back(bold);
    font_looks_.push_back(FontLook(copy));
  }

  pugi::xml_node xf = base_xf ? cell_xfs.append_copy(base_xf) : cell_xfs.append_child("xf");
  auto set = [&](const char* name, int value) {
    if (pugi::xml_attribute a = xf.attribute(name))
      a.set_value(value);
    else
      xf.append_attribute(name).set_value(value);
  };
  set("numFmtId", num_fmt);
  set("fontId", font);
  if (num_fmt != 0) set("applyNumberFormat", 1);
  set("applyFont", 1);
  if (look.interior_color_index != base_look.interior_color_index) {
    set("fillId", AddFill(look));
    set("applyFill", 1);
  }
  if (look.bottom != base_look.bottom) {
    set("borderId", AddBorder(xf.attribute("borderId").as_int(0), look));
    set("applyBorder", 1);
  }
  if (look.quote_prefix != base_look.quote_prefix) {
    if (*look.quote_prefix)
      set("quotePrefix", 1);
    else
      xf.remove_attribute("quotePrefix");
  }
  if (!SameAlignment(look, base_look)) {
    xf.remove_child("alignment");
    pugi::xml_node a = xf.prepend_child("alignment");
    auto attr = [&](const char* name, auto value) { a.append_attribute(name).set_value(value); };
    if (*look.horizontal != xl::kGeneral) attr("horizontal", TextOf(kHorizontal, *look.horizontal));
    if (*look.vertical != xl::kBottom) attr("vertical", TextOf(kVertical, *look.vertical));
    const int degrees = *look.orientation;
    if (degrees == xl::kVertical)
      attr("textRotation", 255);
    else if (degrees < 0)
      attr("textRotation", 90 - degrees);
    else if (degrees > 0)
      attr("textRotation", degrees);
    if (*look.wrap_text) attr("wrapText", 1);
    if (*look.indent_level != 0) attr("indent", *look.indent_level);
    if (*look.shrink_to_fit) attr("shrinkToFit", 1);
    if (*look.reading_order != xl::kContext)
      attr("readingOrder", *look.reading_order == xl::kLtr ? 1 : 2);
    set("applyAlignment", 1);
  }
  SetCount(cell_xfs);
  xfs_.push_back({num_fmt, font});
  looks_.push_back(look);
  const int index = static_cast<int>(xfs_.size()) - 1;
  made_[key] = index;
  return index;
}

int XlsxStyles::AddFont(int base, bool bold, const CellFormat& look) {
  pugi::xml_node fonts = Child("fonts");
  const pugi::xml_node base_font = NthElement(fonts, "font", base);
  pugi::xml_node font = base_font ? fonts.append_copy(base_font) : fonts.append_child("font");
  const CellFormat before = FontLook(font);
  auto flag = [&](const char* name, bool on) {
    font.remove_child(name);
    if (on) ooxml::InsertInOrder(font, name, kFontOrder, ooxml::Unnamed::kLast);
  };
  auto value = [&](const char* name) {
    font.remove_child(name);
    return ooxml::InsertInOrder(font, name, kFontOrder, ooxml::Unnamed::kLast)
        .append_attribute("val");
  };
  if (IsBold(font) != bold) flag("b", bold);
  if (look.strikethrough != before.strikethrough) flag("strike", *look.strikethrough);
  if (look.outline_font != before.outline_font) flag("outline", *look.outline_font);
  if (look.shadow != before.shadow) flag("shadow", *look.shadow);
  if (look.underline != before.underline) {
    font.remove_child("u");
    if (*look.underline != xl::kNone) value("u").set_value(TextOf(kUnderline, *look.underline));
  }
  if (look.superscript != before.superscript || look.subscript != before.subscript) {
    font.remove_child("vertAlign");
    if (*look.superscript || *look.subscript)
      value("vertAlign").set_value(*look.superscript ? "superscript" : "subscript");
  }
  if (look.font_size != before.font_size) value("sz").set_value(*look.font_size);
  if (look.font_color_index != before.font_color_index)
    SetColor(font, "color", *look.font_color_index, xl::kAutomatic, true, kFontOrder);
  if (look.font_name != before.font_name) {
    // The family, character set and theme scheme belong to the old name; the scheme would even
    // put the theme's font in its place.
    for (const char* name : {"family", "charset", "scheme"}) font.remove_child(name);
    value("name").set_value(look.font_name->c_str());
  }
  SetCount(fonts);
  font_bold_.push_back(bold);
  font_looks_.push_back(FontLook(font));
  return static_cast<int>(font_bold_.size()) - 1;
}

int XlsxStyles::AddFill(const CellFormat& look) {
  pugi::xml_node fills = Child("fills");
  pugi::xml_node pattern = fills.append_child("fill").append_child("patternFill");
  if (*look.interior_color_index == xl::kNone) {
    pattern.append_attribute("patternType").set_value("none");
  } else {
    pattern.append_attribute("patternType").set_value("solid");
    SetColor(pattern, "fgColor", *look.interior_color_index, xl::kAutomatic, false, kColorOrder);
    pattern.append_child("bgColor").append_attribute("indexed").set_value(64);
  }
  SetCount(fills);
  fill_looks_.push_back(FillLook(fills.last_child()));
  return static_cast<int>(fill_looks_.size()) - 1;
}

int XlsxStyles::AddBorder(int base, const CellFormat& look) {
  pugi::xml_node borders = Child("borders");
  const pugi::xml_node base_border = NthElement(borders, "border", base);
  pugi::xml_node border =
      base_border ? borders.append_copy(base_border) : borders.append_child("border");
  for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
    if (!border.child(side))
      ooxml::InsertInOrder(border, side, kBorderOrder, ooxml::Unnamed::kLast);
  pugi::xml_node bottom = border.child("bottom");
  while (bottom.first_attribute()) bottom.remove_attribute(bottom.first_attribute());
  while (bottom.first_child()) bottom.remove_child(bottom.first_child());
  if (const char* style = BorderStyleText(*look.bottom)) {
    bottom.append_attribute("style").set_value(style);
    SetColor(bottom, "color", look.bottom->color_index, xl::kAutomatic, false, kColorOrder);
  }
  SetCount(borders);
  border_looks_.push_back(BorderLook(border));
  return static_cast<int>(border_looks_.size()) - 1;
}

std::string XlsxStyles::Serialize() const {
  return ooxml::PartXml(*doc_);
}

}  // namespace office::excel
