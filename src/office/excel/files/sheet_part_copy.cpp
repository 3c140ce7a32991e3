/*
 * Copies a worksheet part into the package under a fresh name. Before storing it, every element
 * and relationship id that points at other parts is removed, so the copy needs no relationships of
 * its own. The original part and its relationships are left untouched.
 */
#include "office/excel/files/sheet_part_copy.h"

#include <set>
#include <string_view>

#include "office/common/ooxml_package.h"
#include "office/common/ooxml_xml.h"

namespace office::excel {
namespace {

// Elements of a sheet that only point at other parts.
constexpr std::string_view kRelated[] = {"drawing",   "legacyDrawing", "legacyDrawingHF",
                                         "picture",   "oleObjects",    "controls",
                                         "tableParts"};

// Walks the tree depth first. It drops each listed element and each hyperlink carrying r:id, and
// strips r:id from every element it keeps. `next` is read first, before `child` may be removed.
void DropRelated(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    const std::string_view name = child.name();
    bool related = false;
    for (std::string_view r : kRelated) related = related || name == r;
    if (related || (name == "hyperlink" && child.attribute("r:id"))) {
      node.remove_child(child);
    } else {
      child.remove_attribute("r:id");
      DropRelated(child);
    }
    child = next;
  }
}

}  // namespace

// Returns "" for an empty part name, a part that fails to parse, or one without a worksheet root.
std::string CopySheetPart(WorkbookContent& content, const std::string& part) {
  pugi::xml_document doc;
  if (part.empty() || !ooxml::ParsePart(doc, content.package, part) || !doc.child("worksheet"))
    return "";
  DropRelated(doc.child("worksheet"));
  const std::string folder = ooxml::FolderOf(part);
  std::string name;
  // `name` starts empty, so the body runs at least once. It keeps the first free "sheetcopyN.xml"
  // in the part's folder: with sheetcopy1.xml taken, the copy is sheetcopy2.xml.
  for (int n = 1; name.empty() || ooxml::FindPart(content.package, name); ++n)
    name = folder + "sheetcopy" + std::to_string(n) + ".xml";
  content.package.emplace_back(name, ooxml::PartXml(doc));
  return name;
}

}  // namespace office::excel
