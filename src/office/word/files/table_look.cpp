#include "office/word/files/table_look.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "office/common/ooxml_xml.h"

namespace office::word {
namespace {

// The edges a table's borders name: its four sides and the lines between its rows and columns.
enum Edge { kTop, kLeft, kBottom, kRight, kInsideH, kInsideV, kEdges };
using Borders = std::array<std::optional<BorderLine>, kEdges>;

std::string Color(std::string_view value) {
  if (value.size() != 6 || value == "auto") return "";
  for (char c : value) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
  }
  return std::string(value);
}

BorderLine ReadLine(const pugi::xml_node& n) {
  BorderLine line;
  const std::string_view val = n.attribute("w:val").value();
  if (val.empty() || val == "nil" || val == "none") return line;
  if (val == "double" || val == "triple" || val.starts_with("thinThick") ||
      val.starts_with("thickThin")) {
    line.style = BorderLine::Style::kDouble;
  } else if (val == "dotted") {
    line.style = BorderLine::Style::kDotted;
  } else if (val.starts_with("dash") || val.starts_with("dot")) {
    line.style = BorderLine::Style::kDashed;
  } else {
    line.style = BorderLine::Style::kSingle;
  }
  // Eighths of a point, as the file gives them (2 to 96); a thin line where none is given.
  const double eighths = std::clamp(n.attribute("w:sz").as_double(4), 2.0, 96.0);
  line.width = eighths / 8;
  line.color = Color(n.attribute("w:color").value());
  return line;
}

// Sets the edges a borders element (w:tblBorders, w:tcBorders) names.
void ReadBorders(const pugi::xml_node& borders, Borders& out) {
  for (pugi::xml_node n = borders.first_child(); n; n = n.next_sibling()) {
    const std::string_view name = n.name();
    const Edge edge = name == "w:top"                         ? kTop
                      : name == "w:left" || name == "w:start" ? kLeft
                      : name == "w:bottom"                    ? kBottom
                      : name == "w:right" || name == "w:end"  ? kRight
                      : name == "w:insideH"                   ? kInsideH
                      : name == "w:insideV"                   ? kInsideV
                                                              : kEdges;
    if (edge != kEdges) out[edge] = ReadLine(n);
  }
}

// The background a shading element gives; nullopt when it gives none.
std::optional<std::string> ReadFill(const pugi::xml_node& shd) {
  if (!shd) return std::nullopt;
  const std::string_view val = shd.attribute("w:val").value();
  if (val == "solid") return Color(shd.attribute("w:color").value());
  if (val == "nil") return std::string();
  return Color(shd.attribute("w:fill").value());
}

// The table properties that matter here, from a style or the table itself.
struct TableProperties {
  Borders borders;
  std::optional<std::string> fill;
};

void ReadTableProperties(const pugi::xml_node& tbl_pr, TableProperties& out) {
  ReadBorders(tbl_pr.child("w:tblBorders"), out.borders);
  if (auto fill = ReadFill(tbl_pr.child("w:shd"))) out.fill = fill;
}

// The table properties of a table style: kept with the style where it was added here, else in the
// styles part as read.
void ReadStyleTableProperties(const StyleDefinition& style, const pugi::xml_node& styles_part,
                              TableProperties& out) {
  if (style.preserved.find("<w:tblPr") != std::string::npos) {
    pugi::xml_document doc;
    if (ooxml::ParseXml(doc, "<w:style>" + style.preserved + "</w:style>", "a table style")) {
      ReadTableProperties(doc.document_element().child("w:tblPr"), out);
    }
    return;
  }
  for (pugi::xml_node st : styles_part.children("w:style")) {
    if (style.id == st.attribute("w:styleId").value()) {
      ReadTableProperties(st.child("w:tblPr"), out);
      return;
    }
  }
}

// The properties of the table style and of the styles it is based on, the base's first.
void ReadStyleProperties(const StyleSheet& styles, const pugi::xml_node& styles_part,
                         const std::string& id, TableProperties& out) {
  for (const StyleDefinition* style : styles.Chain(id)) {
    if (style->type == StyleType::kTable) ReadStyleTableProperties(*style, styles_part, out);
  }
}

// The id of the table's style, or of the document's default table style.
std::string TableStyleId(const pugi::xml_node& tbl_pr, const StyleSheet& styles) {
  if (pugi::xml_node style = tbl_pr.child("w:tblStyle")) return style.attribute("w:val").value();
  for (const StyleDefinition& style : styles.All()) {
    if (style.type == StyleType::kTable && style.is_default) return style.id;
  }
  return "";
}

pugi::xml_node Parsed(pugi::xml_document& doc, const std::string& xml, const char* what) {
  if (xml.empty() || !ooxml::ParseXml(doc, xml, what)) return {};
  return doc.document_element();
}

long MarkOf(const Story& story, long paragraph) {
  return story.ParagraphSpan(paragraph).second - 1;
}

// The table properties (w:tblPr) kept with the row mark after the table's first row.
std::string TablePropertiesXml(const Story& story, const TableLayout& layout) {
  if (layout.rows.empty() || layout.rows.front().cells.empty()) return "";
  const TableCellLayout& last = layout.rows.front().cells.back();
  if (last.paragraphs.empty()) return "";
  const long row_paragraph = last.paragraphs.back() + 1;
  if (row_paragraph >= story.ParagraphCount()) return "";
  const long mark = MarkOf(story, row_paragraph);
  if (!story.IsRowMark(mark)) return "";
  const auto* row = std::get_if<RowData>(&story.Object(story.ObjectIdAt(mark)));
  return row ? row->table_preserved : "";
}

// A length of w:tblW: points, or percent of the text width.
void ReadTableWidth(const pugi::xml_node& width, TableLook& look) {
  const std::string_view type = width.attribute("w:type").value();
  const std::string_view value = width.attribute("w:w").value();
  if (type == "pct") {
    // Fiftieths of a percent, or a percentage written with its sign.
    const double number = width.attribute("w:w").as_double();
    look.width_percent = value.ends_with('%') ? number : number / 50;
    look.width_percent = std::clamp(look.width_percent, 0.0, 100.0);
  } else if (type == "dxa" || (type.empty() && !value.empty())) {
    look.width = std::max(0.0, width.attribute("w:w").as_double() / 20);
  }
}

}  // namespace

TableLooks::TableLooks(const DocumentModel& model) : model_(model) {}
TableLooks::~TableLooks() = default;

TableLook TableLooks::Read(const TableLayout& layout) {
  const DocumentModel& model = model_;
  const Story& story = model.story;
  TableLook look;
  look.column_widths = layout.column_widths;

  pugi::xml_document tbl_doc;
  const pugi::xml_node tbl_pr =
      Parsed(tbl_doc, TablePropertiesXml(story, layout), "a table's properties");
  const std::string style = TableStyleId(tbl_pr, model.styles);
  if (!style.empty() && !styles_part_) {
    styles_part_ = std::make_unique<pugi::xml_document>();
    const std::string* bytes =
        model.package.styles_part.empty() ? nullptr : model.package.Find(model.package.styles_part);
    if (bytes) Parsed(*styles_part_, *bytes, "its styles part");
  }
  TableProperties table;
  if (!style.empty()) {
    ReadStyleProperties(model.styles, styles_part_->document_element(), style, table);
  }
  ReadTableProperties(tbl_pr, table);
  ReadTableWidth(tbl_pr.child("w:tblW"), look);

  const auto edge = [&](Edge e) { return table.borders[e].value_or(BorderLine{}); };
  const int rows = static_cast<int>(layout.rows.size());
  for (int r = 0; r < rows; ++r) {
    std::vector<CellLook>& row = look.cells.emplace_back();
    for (const TableCellLayout& cell : layout.rows[static_cast<std::size_t>(r)].cells) {
      CellLook& out = row.emplace_back();
      out.top = edge(r == 0 ? kTop : kInsideH);
      out.bottom = edge(r + cell.rows >= rows ? kBottom : kInsideH);
      out.left = edge(cell.column == 0 ? kLeft : kInsideV);
      out.right = edge(cell.column + cell.columns >= layout.columns ? kRight : kInsideV);
      out.fill = table.fill.value_or("");
      if (cell.paragraphs.empty()) continue;
      const long mark = MarkOf(story, cell.paragraphs.back());
      if (!story.IsCellMark(mark)) continue;
      const auto* data = std::get_if<CellData>(&story.Object(story.ObjectIdAt(mark)));
      pugi::xml_document tc_doc;
      const pugi::xml_node tc_pr =
          data ? Parsed(tc_doc, data->preserved, "a cell's properties") : pugi::xml_node();
      Borders own;
      ReadBorders(tc_pr.child("w:tcBorders"), own);
      if (own[kTop]) out.top = *own[kTop];
      if (own[kBottom]) out.bottom = *own[kBottom];
      if (own[kLeft]) out.left = *own[kLeft];
      if (own[kRight]) out.right = *own[kRight];
      if (auto fill = ReadFill(tc_pr.child("w:shd"))) out.fill = *fill;
    }
  }
  return look;
}

}  // namespace office::word
