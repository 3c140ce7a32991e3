#include "office/excel/files/sheet_drawing.h"

#include <cmath>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "platform/case_folding.h"

namespace office::excel {
namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kDrawingNs =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kDrawingMlNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kDrawingContentType =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr long kEmuPerPoint = 12700;

// The drawing part a sheet part relates to, or "".
std::string DrawingOf(const WorkbookContent& content, const SheetLayout& layout) {
  if (layout.part.empty()) return "";
  const auto rels = ooxml::Relationships::Read(content.package, layout.part);
  const auto* r = rels.FindByType("/drawing");
  return r && ooxml::FindPart(content.package, r->target) ? r->target : "";
}

// An element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The element holding a shape's name (cNvPr under the shape's non-visual properties) in an
// anchor of the drawing, or an empty node.
pugi::xml_node NameOf(const pugi::xml_node& anchor) {
  for (pugi::xml_node shape : anchor.children()) {
    for (pugi::xml_node props : shape.children()) {
      if (!LocalName(props).starts_with("nv")) continue;
      for (pugi::xml_node c : props.children())
        if (LocalName(c) == "cNvPr") return c;
    }
  }
  return pugi::xml_node();
}

// The anchor of the first shape of a name, or an empty node.
pugi::xml_node FindAnchor(const pugi::xml_document& drawing, std::string_view name) {
  for (pugi::xml_node anchor : drawing.document_element().children())
    if (platform::EqualsNoCase(NameOf(anchor).attribute("name").as_string(), name)) return anchor;
  return pugi::xml_node();
}

// A sheet part for a sheet that has none yet, so that its drawing can be related to it.
void EnsureSheetPart(WorkbookContent& content, SheetLayout& layout) {
  if (!layout.part.empty() && ooxml::FindPart(content.package, layout.part)) return;
  std::string part;
  for (int n = 1; part.empty() || ooxml::FindPart(content.package, part); ++n)
    part = "xl/worksheets/sheetdrawn" + std::to_string(n) + ".xml";
  content.package.emplace_back(
      part, std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" +
                ooxml::kPartRelationshipsNamespace + "\"><sheetData/></worksheet>");
  layout.part = part;
}

// The sheet's drawing part, made and related to the sheet when it has none.
std::string EnsureDrawing(WorkbookContent& content, SheetLayout& layout) {
  if (std::string drawing = DrawingOf(content, layout); !drawing.empty()) return drawing;
  EnsureSheetPart(content, layout);
  std::string drawing;
  for (int n = 1; drawing.empty() || ooxml::FindPart(content.package, drawing); ++n)
    drawing = "xl/drawings/drawing" + std::to_string(n) + ".xml";
  ooxml::SetPart(content.package, drawing,
                 std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                     "<xdr:wsDr xmlns:xdr=\"" + kDrawingNs + "\" xmlns:a=\"" + kDrawingMlNs +
                     "\"/>");
  auto rels = ooxml::Relationships::Read(content.package, layout.part);
  std::string id = "rIdDrawing";
  while (rels.HasId(id)) id += "x";
  rels.Add(id, ooxml::RelationshipType("drawing"), "/" + drawing);
  ooxml::SetPart(content.package, rels.PartName(), rels.Xml());

  pugi::xml_document sheet;
  ooxml::ParsePart(sheet, content.package, layout.part);
  pugi::xml_node ws = sheet.child("worksheet");
  if (!ws.attribute("xmlns:r"))
    ws.append_attribute("xmlns:r").set_value(ooxml::kPartRelationshipsNamespace);
  ws.remove_child("drawing");
  // A drawing comes after everything but the legacy drawings, pictures, controls and the rest.
  static constexpr const char* kAfterDrawing[] = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                                  "picture",         "oleObjects",      "controls",
                                                  "webPublishItems", "tableParts",      "extLst"};
  pugi::xml_node next;
  for (const char* name : kAfterDrawing)
    if (!next) next = ws.child(name);
  pugi::xml_node element =
      next ? ws.insert_child_before("drawing", next) : ws.append_child("drawing");
  element.append_attribute("r:id").set_value(id.c_str());
  ooxml::SetPart(content.package, layout.part, ooxml::PartXml(sheet));

  auto types = ooxml::ContentTypes::Read(content.package);
  types.SetOverride(drawing, kDrawingContentType);
  ooxml::SetPart(content.package, std::string(ooxml::kContentTypesPart), types.Xml());
  return drawing;
}

// Parses the drawing part; false when it is missing or no drawing.
bool LoadDrawing(pugi::xml_document& doc, const WorkbookContent& content, const std::string& part) {
  return !part.empty() && ooxml::ParsePart(doc, content.package, part) && doc.document_element();
}

}  // namespace

std::vector<std::string> ShapeNames(const WorkbookContent& content, const SheetLayout& layout) {
  std::vector<std::string> names;
  pugi::xml_document doc;
  if (!LoadDrawing(doc, content, DrawingOf(content, layout))) return names;
  for (pugi::xml_node anchor : doc.document_element().children())
    if (pugi::xml_node c = NameOf(anchor)) names.push_back(c.attribute("name").as_string());
  return names;
}

bool DeleteShape(WorkbookContent& content, const SheetLayout& layout, std::string_view name) {
  const std::string part = DrawingOf(content, layout);
  pugi::xml_document doc;
  if (!LoadDrawing(doc, content, part)) return false;
  pugi::xml_node anchor = FindAnchor(doc, name);
  if (!anchor) return false;
  doc.document_element().remove_child(anchor);
  ooxml::SetPart(content.package, part, ooxml::PartXml(doc));
  return true;
}

bool RenameShape(WorkbookContent& content, const SheetLayout& layout, std::string_view name,
                 const std::string& new_name) {
  const std::string part = DrawingOf(content, layout);
  pugi::xml_document doc;
  if (!LoadDrawing(doc, content, part)) return false;
  pugi::xml_node anchor = FindAnchor(doc, name);
  if (!anchor) return false;
  NameOf(anchor).attribute("name").set_value(new_name.c_str());
  ooxml::SetPart(content.package, part, ooxml::PartXml(doc));
  return true;
}

namespace {

// The text body of the shape in an anchor, or an empty node.
pugi::xml_node TextBodyOf(const pugi::xml_node& anchor) {
  for (pugi::xml_node shape : anchor.children()) {
    for (pugi::xml_node child : shape.children())
      if (LocalName(child) == "txBody") return child;
  }
  return pugi::xml_node();
}

}  // namespace

std::optional<std::string> ShapeText(const WorkbookContent& content, const SheetLayout& layout,
                                     std::string_view name) {
  const std::string part = DrawingOf(content, layout);
  pugi::xml_document doc;
  if (!LoadDrawing(doc, content, part)) return std::nullopt;
  const pugi::xml_node anchor = FindAnchor(doc, name);
  if (!anchor) return std::nullopt;
  std::string text;
  bool first = true;
  for (pugi::xml_node paragraph : TextBodyOf(anchor).children()) {
    if (LocalName(paragraph) != "p") continue;
    if (!first) text += '\n';
    first = false;
    for (pugi::xml_node run : paragraph.children()) {
      if (LocalName(run) == "br") text += '\n';
      for (pugi::xml_node t : run.children())
        if (LocalName(t) == "t") text += t.text().get();
    }
  }
  return text;
}

bool SetShapeText(WorkbookContent& content, const SheetLayout& layout, std::string_view name,
                  const std::string& text) {
  const std::string part = DrawingOf(content, layout);
  pugi::xml_document doc;
  if (!LoadDrawing(doc, content, part)) return false;
  const pugi::xml_node anchor = FindAnchor(doc, name);
  pugi::xml_node body = anchor ? TextBodyOf(anchor) : pugi::xml_node();
  if (!body) return false;
  for (pugi::xml_node child = body.first_child(); child;) {
    const pugi::xml_node next = child.next_sibling();
    if (LocalName(child) == "p") body.remove_child(child);
    child = next;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pugi::xml_node paragraph = body.append_child("a:p");
    if (!line.empty()) {
      pugi::xml_node t = paragraph.append_child("a:r").append_child("a:t");
      t.text().set(line.c_str());
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ooxml::SetPart(content.package, part, ooxml::PartXml(doc));
  return true;
}

std::string AddTextBox(WorkbookContent& content, SheetLayout& layout, const std::string& vertical,
                       double left, double top, double width, double height) {
  const std::string part = EnsureDrawing(content, layout);
  pugi::xml_document doc;
  LoadDrawing(doc, content, part);
  pugi::xml_node root = doc.document_element();
  // Shape ids are unique within the drawing; the name counts on from the highest.
  unsigned id = 1;
  for (pugi::xml_node anchor : root.children())
    id = std::max(id, NameOf(anchor).attribute("id").as_uint(0) + 1);
  const std::string name = "TextBox " + std::to_string(id);
  // An element with two lengths in points as English metric units: a place or a size.
  auto pair = [](pugi::xml_node parent, const char* element, const char* a, double a_points,
                 const char* b, double b_points) {
    pugi::xml_node n = parent.append_child(element);
    n.append_attribute(a).set_value(std::llround(a_points * kEmuPerPoint));
    n.append_attribute(b).set_value(std::llround(b_points * kEmuPerPoint));
  };

  pugi::xml_node anchor = root.append_child("xdr:absoluteAnchor");
  pair(anchor, "xdr:pos", "x", left, "y", top);
  pair(anchor, "xdr:ext", "cx", width, "cy", height);
  pugi::xml_node sp = anchor.append_child("xdr:sp");
  sp.append_attribute("macro").set_value("");
  sp.append_attribute("textlink").set_value("");
  pugi::xml_node nv = sp.append_child("xdr:nvSpPr");
  pugi::xml_node c = nv.append_child("xdr:cNvPr");
  c.append_attribute("id").set_value(id);
  c.append_attribute("name").set_value(name.c_str());
  nv.append_child("xdr:cNvSpPr").append_attribute("txBox").set_value(1);
  pugi::xml_node sp_pr = sp.append_child("xdr:spPr");
  pugi::xml_node xfrm = sp_pr.append_child("a:xfrm");
  pair(xfrm, "a:off", "x", left, "y", top);
  pair(xfrm, "a:ext", "cx", width, "cy", height);
  pugi::xml_node geometry = sp_pr.append_child("a:prstGeom");
  geometry.append_attribute("prst").set_value("rect");
  geometry.append_child("a:avLst");
  pugi::xml_node body = sp.append_child("xdr:txBody");
  pugi::xml_node body_pr = body.append_child("a:bodyPr");
  body_pr.append_attribute("wrap").set_value("square");
  if (!vertical.empty()) body_pr.append_attribute("vert").set_value(vertical.c_str());
  body.append_child("a:lstStyle");
  body.append_child("a:p");
  anchor.append_child("xdr:clientData");
  ooxml::SetPart(content.package, part, ooxml::PartXml(doc));
  return name;
}

}  // namespace office::excel
