#include "office/excel/files/xlsx_styles.h"

#include <cstdlib>
#include <cstring>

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
  for (pugi::xml_node f : root.child("fonts").children("font")) font_bold_.push_back(IsBold(f));
  for (pugi::xml_node x : root.child("cellXfs").children("xf"))
    xfs_.push_back({x.attribute("numFmtId").as_int(0), x.attribute("fontId").as_int(0)});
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

int XlsxStyles::FormatFor(int base, const std::string& code, bool bold) {
  if (base < 0 || base >= static_cast<int>(xfs_.size())) base = 0;
  if (NumberFormatOf(base) == code && BoldOf(base) == bold) return base;
  const auto key = std::make_tuple(base, code, bold);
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
  if (BoldOf(base) != bold) {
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
  SetCount(cell_xfs);
  xfs_.push_back({num_fmt, font});
  const int index = static_cast<int>(xfs_.size()) - 1;
  made_[key] = index;
  return index;
}

std::string XlsxStyles::Serialize() const {
  return ooxml::PartXml(*doc_);
}

}  // namespace office::excel
