#include "office/excel/files/xlsx_writer.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>

#include "office/excel/files/xlsx_package.h"
#include "office/excel/files/xlsx_styles.h"
#include "platform/error.h"

namespace office::excel {
namespace {

using xlsx::FindPart;
using xlsx::LoadXml;

constexpr const char* kWorksheetType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kStylesType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kSharedStringsType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kOfficeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kSheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kStylesContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kSharedStringsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

const std::vector<std::string_view> kWorksheetOrder = {"sheetPr",
                                                       "dimension",
                                                       "sheetViews",
                                                       "sheetFormatPr",
                                                       "cols",
                                                       "sheetData",
                                                       "sheetCalcPr",
                                                       "sheetProtection",
                                                       "protectedRanges",
                                                       "scenarios",
                                                       "autoFilter",
                                                       "sortState",
                                                       "dataConsolidate",
                                                       "customSheetViews",
                                                       "mergeCells",
                                                       "phoneticPr",
                                                       "conditionalFormatting",
                                                       "dataValidations",
                                                       "hyperlinks",
                                                       "printOptions",
                                                       "pageMargins",
                                                       "pageSetup",
                                                       "headerFooter",
                                                       "rowBreaks",
                                                       "colBreaks",
                                                       "customProperties",
                                                       "cellWatches",
                                                       "ignoredErrors",
                                                       "smartTags",
                                                       "drawing",
                                                       "legacyDrawing",
                                                       "legacyDrawingHF",
                                                       "picture",
                                                       "oleObjects",
                                                       "controls",
                                                       "webPublishItems",
                                                       "tableParts",
                                                       "extLst"};
const std::vector<std::string_view> kWorkbookOrder = {"fileVersion",    "fileSharing",
                                                      "workbookPr",     "workbookProtection",
                                                      "bookViews",      "sheets",
                                                      "functionGroups", "externalReferences",
                                                      "definedNames",   "calcPr",
                                                      "oleSize",        "customWorkbookViews",
                                                      "pivotCaches",    "smartTagPr",
                                                      "smartTagTypes",  "webPublishing",
                                                      "fileRecoveryPr", "webPublishObjects",
                                                      "extLst"};

std::string NumberText(double n) {
  char buf[32];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, n);
    if (std::strtod(buf, nullptr) == n) break;
  }
  return buf;
}

std::string AreaText(const Area& a) {
  const std::string first = A1Text({a.row0, a.col0});
  if (a.row0 == a.row1 && a.col0 == a.col1) return first;
  return first + ":" + A1Text({a.row1, a.col1});
}

std::string XmlSafe(const std::string& text) {
  return xlsx::EscapeCellText(text);
}

class SharedStrings {
 public:
  int Index(const std::string& text) {
    auto [it, added] = index_.try_emplace(text, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(&it->first);
    ++uses_;
    return it->second;
  }
  std::string Xml() const {
    pugi::xml_document doc;
    pugi::xml_node sst = doc.append_child("sst");
    sst.append_attribute("xmlns").set_value(xlsx::kMainNs);
    sst.append_attribute("count").set_value(uses_);
    sst.append_attribute("uniqueCount").set_value(texts_.size());
    for (const std::string* t : texts_) {
      pugi::xml_node node = sst.append_child("si").append_child("t");
      const std::string safe = XmlSafe(*t);
      if (!safe.empty() &&
          (safe.front() == ' ' || safe.back() == ' ' || safe.find('\n') != std::string::npos))
        node.append_attribute("xml:space").set_value("preserve");
      node.text().set(safe.c_str());
    }
    return xlsx::XmlText(doc);
  }

 private:
  std::unordered_map<std::string, int> index_;
  std::vector<const std::string*> texts_;
  long uses_ = 0;
};

void ClearChildren(pugi::xml_node node) {
  while (node.first_child()) node.remove_child(node.first_child());
}

pugi::xml_node Ensure(pugi::xml_node parent, const char* name,
                      const std::vector<std::string_view>& order) {
  if (pugi::xml_node n = parent.child(name)) return n;
  return xlsx::InsertOrdered(parent, name, order);
}

void SetAttr(pugi::xml_node node, const char* name, const std::string& value) {
  if (pugi::xml_attribute a = node.attribute(name))
    a.set_value(value.c_str());
  else
    node.append_attribute(name).set_value(value.c_str());
}

// The sheet part's XML: the part read from the file with its cells, columns, merges and view
// written afresh, or a new part.
std::string SheetXml(const WorkbookContent& content, const Sheet& sheet, const SheetLayout& layout,
                     bool active, XlsxStyles& styles, SharedStrings& strings) {
  const Book& book = *content.book;
  pugi::xml_document doc;
  if (layout.part.empty() || !LoadXml(doc, FindPart(content.package, layout.part)) ||
      !doc.child("worksheet")) {
    doc.reset();
    pugi::xml_node ws = doc.append_child("worksheet");
    ws.append_attribute("xmlns").set_value(xlsx::kMainNs);
    ws.append_attribute("xmlns:r").set_value(xlsx::kRelNs);
  }
  pugi::xml_node ws = doc.child("worksheet");

  // The cells, row by row: those with a value or formula and those with only a style.
  std::set<std::uint64_t> keys;
  sheet.ForEachIn(0, 0, kMaxRows - 1, kMaxColumns - 1,
                  [&](int row, int col, const Cell&) { keys.insert(CellKey(row, col)); });
  for (const auto& [key, style] : layout.styles) keys.insert(key);
  for (const auto& [key, formula] : layout.kept_formulas) keys.insert(key);

  pugi::xml_node data = Ensure(ws, "sheetData", kWorksheetOrder);
  ClearChildren(data);
  pugi::xml_node row_node;
  int current_row = -1;
  int min_row = kMaxRows, min_col = kMaxColumns, max_row = -1, max_col = -1;
  auto open_row = [&](int row) {
    row_node = data.append_child("row");
    row_node.append_attribute("r").set_value(row + 1);
    if (auto it = layout.row_attributes.find(row); it != layout.row_attributes.end()) {
      for (const auto& [name, value] : it->second)
        row_node.append_attribute(name.c_str()).set_value(value.c_str());
    }
    current_row = row;
  };
  auto row_it = layout.row_attributes.begin();
  for (std::uint64_t key : keys) {
    const CellAddress at = CellOfKey(key);
    // Rows that carry only attributes (a height) come in their place.
    for (; row_it != layout.row_attributes.end() && row_it->first < at.row; ++row_it)
      if (row_it->first > current_row) open_row(row_it->first);
    if (at.row != current_row) open_row(at.row);
    min_row = std::min(min_row, at.row);
    max_row = std::max(max_row, at.row);
    min_col = std::min(min_col, at.col);
    max_col = std::max(max_col, at.col);

    pugi::xml_node c = row_node.append_child("c");
    c.append_attribute("r").set_value(A1Text(at).c_str());
    const auto style = layout.styles.find(key);
    const int base = style == layout.styles.end() ? -1 : style->second.xf;
    const bool bold = style != layout.styles.end() && style->second.bold;
    const int xf = styles.FormatFor(base, book.GetNumberFormat(sheet.Id(), at), bold);
    if (xf != 0) c.append_attribute("s").set_value(xf);

    const Value value = book.GetValue(sheet.Id(), at);
    std::optional<std::string> formula;
    if (auto f = book.GetFormula(sheet.Id(), at)) formula = f->substr(1);
    if (auto kept = layout.kept_formulas.find(key); kept != layout.kept_formulas.end())
      formula = kept->second;
    if (formula) c.append_child("f").text().set(formula->c_str());
    switch (value.type()) {
      case Value::Type::kEmpty:
        break;
      case Value::Type::kNumber:
        c.append_child("v").text().set(NumberText(value.number()).c_str());
        break;
      case Value::Type::kText:
        if (formula) {
          c.append_attribute("t").set_value("str");
          c.append_child("v").text().set(XmlSafe(value.text()).c_str());
        } else {
          c.append_attribute("t").set_value("s");
          c.append_child("v").text().set(strings.Index(value.text()));
        }
        break;
      case Value::Type::kBoolean:
        c.append_attribute("t").set_value("b");
        c.append_child("v").text().set(value.boolean() ? "1" : "0");
        break;
      case Value::Type::kError:
        c.append_attribute("t").set_value("e");
        c.append_child("v").text().set(std::string(ErrorText(value.error())).c_str());
        break;
    }
  }
  for (; row_it != layout.row_attributes.end(); ++row_it)
    if (row_it->first > current_row) open_row(row_it->first);

  pugi::xml_node dimension = Ensure(ws, "dimension", kWorksheetOrder);
  SetAttr(dimension, "ref",
          max_row < 0 ? "A1" : AreaText(Area{kHostSheet, min_row, min_col, max_row, max_col}));

  ws.remove_child("cols");
  if (!layout.column_widths.empty()) {
    pugi::xml_node cols = xlsx::InsertOrdered(ws, "cols", kWorksheetOrder);
    for (auto it = layout.column_widths.begin(); it != layout.column_widths.end();) {
      // Neighbouring columns of one width make one entry.
      auto end = std::next(it);
      int last = it->first;
      while (end != layout.column_widths.end() && end->first == last + 1 &&
             end->second == it->second) {
        last = end->first;
        ++end;
      }
      pugi::xml_node col = cols.append_child("col");
      col.append_attribute("min").set_value(it->first + 1);
      col.append_attribute("max").set_value(last + 1);
      col.append_attribute("width").set_value(NumberText(it->second).c_str());
      col.append_attribute("customWidth").set_value(1);
      it = end;
    }
  }

  ws.remove_child("mergeCells");
  if (!layout.merged.empty()) {
    pugi::xml_node merges = xlsx::InsertOrdered(ws, "mergeCells", kWorksheetOrder);
    merges.append_attribute("count").set_value(layout.merged.size());
    for (const Area& a : layout.merged)
      merges.append_child("mergeCell").append_attribute("ref").set_value(AreaText(a).c_str());
  }

  pugi::xml_node views = Ensure(ws, "sheetViews", kWorksheetOrder);
  pugi::xml_node view = views.child("sheetView");
  if (!view) {
    view = views.append_child("sheetView");
    view.append_attribute("workbookViewId").set_value(0);
  }
  SetAttr(view, "tabSelected", active ? "1" : "0");
  pugi::xml_node selection;
  for (pugi::xml_node s : view.children("selection")) selection = s;
  if (!selection) selection = view.append_child("selection");
  SetAttr(selection, "activeCell", A1Text(layout.selected));
  const Area& sel = layout.selection;
  SetAttr(selection, "sqref",
          sel.Contains(layout.selected.row, layout.selected.col) ? AreaText(sel)
                                                                 : A1Text(layout.selected));
  return xlsx::XmlText(doc);
}

}  // namespace

std::string WriteXlsx(const WorkbookContent& content) {
  const Book& book = *content.book;
  const office::ZipParts& original = content.package;

  std::string workbook_part = "xl/workbook.xml";
  const auto root_rels = xlsx::ReadRelationships(original, "");
  if (auto* r = xlsx::FindRelationship(root_rels, "/officeDocument")) workbook_part = r->target;
  pugi::xml_document workbook;
  if (!LoadXml(workbook, FindPart(original, workbook_part)) || !workbook.child("workbook")) {
    workbook_part = "xl/workbook.xml";
    workbook.reset();
    pugi::xml_node wb = workbook.append_child("workbook");
    wb.append_attribute("xmlns").set_value(xlsx::kMainNs);
    wb.append_attribute("xmlns:r").set_value(xlsx::kRelNs);
  }
  const std::string folder = workbook_part.substr(0, workbook_part.rfind('/') + 1);
  const auto old_rels = xlsx::ReadRelationships(original, workbook_part);

  XlsxStyles styles;
  std::string styles_part = folder + "styles.xml";
  std::string strings_part = folder + "sharedStrings.xml";
  if (auto* r = xlsx::FindRelationship(old_rels, "/styles")) {
    styles_part = r->target;
    if (const std::string* xml = FindPart(original, r->target)) styles = XlsxStyles::Parse(*xml);
  }
  if (auto* r = xlsx::FindRelationship(old_rels, "/sharedStrings")) strings_part = r->target;

  // Part names of the sheets: their own when read from the file, new ones otherwise.
  std::set<std::string> taken;
  for (const auto& [name, bytes] : original) taken.insert(name);
  std::vector<std::string> sheet_parts;
  int next_number = 1;
  for (int i = 0; i < book.SheetCount(); ++i) {
    auto it = content.layouts.find(book.SheetAt(i).Id());
    std::string part = it != content.layouts.end() ? it->second.part : "";
    if (part.empty() || FindPart(original, part) == nullptr) {
      do {
        part = folder + "worksheets/sheet" + std::to_string(next_number++) + ".xml";
      } while (taken.count(part));
      taken.insert(part);
    }
    sheet_parts.push_back(part);
  }

  SharedStrings strings;
  office::ZipParts out;
  std::vector<std::pair<std::string, std::string>> sheet_xml;
  const SheetLayout defaults;
  for (int i = 0; i < book.SheetCount(); ++i) {
    const Sheet& sheet = book.SheetAt(i);
    auto it = content.layouts.find(sheet.Id());
    sheet_xml.emplace_back(
        sheet_parts[static_cast<std::size_t>(i)],
        SheetXml(content, sheet, it != content.layouts.end() ? it->second : defaults,
                 i == content.active_sheet, styles, strings));
  }

  // The workbook part: sheets, names and the active sheet written afresh.
  pugi::xml_node wb = workbook.child("workbook");
  std::vector<std::string> sheet_rids;
  std::set<std::string> rel_ids;
  for (const auto& r : old_rels) rel_ids.insert(r.id);
  for (int i = 0, n = 1; i < book.SheetCount(); ++i) {
    std::string id;
    do {
      id = "rIdSheet" + std::to_string(n++);
    } while (rel_ids.count(id));
    sheet_rids.push_back(id);
  }
  pugi::xml_node sheets = Ensure(wb, "sheets", kWorkbookOrder);
  ClearChildren(sheets);
  for (int i = 0; i < book.SheetCount(); ++i) {
    const Sheet& sheet = book.SheetAt(i);
    pugi::xml_node s = sheets.append_child("sheet");
    s.append_attribute("name").set_value(sheet.Name().c_str());
    s.append_attribute("sheetId").set_value(i + 1);
    auto it = content.layouts.find(sheet.Id());
    const SheetVisibility vis =
        it != content.layouts.end() ? it->second.visibility : SheetVisibility::kVisible;
    if (vis == SheetVisibility::kHidden) s.append_attribute("state").set_value("hidden");
    if (vis == SheetVisibility::kVeryHidden) s.append_attribute("state").set_value("veryHidden");
    s.append_attribute("r:id").set_value(sheet_rids[static_cast<std::size_t>(i)].c_str());
  }
  pugi::xml_node view = Ensure(wb, "bookViews", kWorkbookOrder).child("workbookView");
  if (!view) view = wb.child("bookViews").append_child("workbookView");
  SetAttr(view, "activeTab", std::to_string(content.active_sheet));
  if (content.active_sheet != 0 || view.attribute("firstSheet")) SetAttr(view, "firstSheet", "0");

  if (book.PrecisionAsDisplayed()) {
    SetAttr(Ensure(wb, "calcPr", kWorkbookOrder), "fullPrecision", "0");
  } else if (pugi::xml_node calc = wb.child("calcPr")) {
    calc.remove_attribute("fullPrecision");
  }

  wb.remove_child("definedNames");
  std::vector<KeptName> names = content.kept_names;
  for (const DefinedName& d : book.Names()) {
    KeptName k{d.name, -1, book.NameRefersTo(d.name, d.scope).value_or("=").substr(1), false};
    for (int i = 0; i < book.SheetCount(); ++i)
      if (d.scope != kHostSheet && book.SheetAt(i).Id() == d.scope) k.local_sheet = i;
    k.hidden = std::find(content.hidden_names.begin(), content.hidden_names.end(), d.name) !=
               content.hidden_names.end();
    names.push_back(std::move(k));
  }
  if (!names.empty()) {
    pugi::xml_node list = xlsx::InsertOrdered(wb, "definedNames", kWorkbookOrder);
    for (const KeptName& k : names) {
      if (k.local_sheet >= book.SheetCount()) continue;
      pugi::xml_node n = list.append_child("definedName");
      n.append_attribute("name").set_value(k.name.c_str());
      if (k.local_sheet >= 0) n.append_attribute("localSheetId").set_value(k.local_sheet);
      if (k.hidden) n.append_attribute("hidden").set_value(1);
      n.text().set(k.refers_to.c_str());
    }
  }

  // The workbook's relationships: what the file had, less sheets, styles, strings and the
  // calculation chain (which would no longer match), plus ours.
  pugi::xml_document rels_doc;
  pugi::xml_node rels = rels_doc.append_child("Relationships");
  rels.append_attribute("xmlns").set_value(xlsx::kPackageRelNs);
  std::set<std::string> dropped;
  {
    pugi::xml_document old;
    if (LoadXml(old, FindPart(original, xlsx::RelsPartName(workbook_part)))) {
      for (pugi::xml_node r : old.child("Relationships").children("Relationship")) {
        const std::string_view type = r.attribute("Type").as_string();
        if (type.ends_with("/worksheet") || type.ends_with("/styles") ||
            type.ends_with("/sharedStrings") || type.ends_with("/calcChain"))
          continue;
        rels.append_copy(r);
      }
    }
    for (const auto& r : old_rels) {
      if (std::string_view(r.type).ends_with("/calcChain")) dropped.insert(r.target);
      if (std::string_view(r.type).ends_with("/worksheet") &&
          std::find(sheet_parts.begin(), sheet_parts.end(), r.target) == sheet_parts.end())
        dropped.insert(r.target);
    }
  }
  auto add_rel = [&](const std::string& id, const char* type, const std::string& part) {
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id").set_value(id.c_str());
    r.append_attribute("Type").set_value(type);
    r.append_attribute("Target").set_value(("/" + part).c_str());
  };
  for (std::size_t i = 0; i < sheet_parts.size(); ++i)
    add_rel(sheet_rids[i], kWorksheetType, sheet_parts[i]);
  std::string id = "rIdStyles";
  while (rel_ids.count(id)) id += "x";
  add_rel(id, kStylesType, styles_part);
  id = "rIdStrings";
  while (rel_ids.count(id)) id += "x";
  add_rel(id, kSharedStringsType, strings_part);

  // Content types: the file's, with our parts declared and the dropped ones gone.
  pugi::xml_document types;
  if (!LoadXml(types, FindPart(original, "[Content_Types].xml")) || !types.child("Types")) {
    types.reset();
    pugi::xml_node t = types.append_child("Types");
    t.append_attribute("xmlns").set_value(
        "http://schemas.openxmlformats.org/package/2006/content-types");
  }
  pugi::xml_node type_root = types.child("Types");
  auto has_default = [&](const char* ext) {
    for (pugi::xml_node d : type_root.children("Default"))
      if (std::string_view(d.attribute("Extension").as_string()) == ext) return true;
    return false;
  };
  if (!has_default("rels")) {
    pugi::xml_node d = type_root.prepend_child("Default");
    d.append_attribute("Extension").set_value("rels");
    d.append_attribute("ContentType")
        .set_value("application/vnd.openxmlformats-package.relationships+xml");
  }
  if (!has_default("xml")) {
    pugi::xml_node d = type_root.prepend_child("Default");
    d.append_attribute("Extension").set_value("xml");
    d.append_attribute("ContentType").set_value("application/xml");
  }
  auto set_override = [&](const std::string& part, const char* type) {
    const std::string name = "/" + part;
    for (pugi::xml_node o : type_root.children("Override")) {
      if (name == o.attribute("PartName").as_string()) {
        if (type) SetAttr(o, "ContentType", type);
        return;
      }
    }
    pugi::xml_node o = type_root.append_child("Override");
    o.append_attribute("PartName").set_value(name.c_str());
    o.append_attribute("ContentType").set_value(type ? type : kWorkbookContentType);
  };
  for (const std::string& part : dropped) {
    for (pugi::xml_node o : type_root.children("Override")) {
      if ("/" + part == o.attribute("PartName").as_string()) {
        type_root.remove_child(o);
        break;
      }
    }
  }
  set_override(workbook_part, FindPart(original, workbook_part) ? nullptr : kWorkbookContentType);
  for (const std::string& part : sheet_parts) set_override(part, kSheetContentType);
  set_override(styles_part, kStylesContentType);
  set_override(strings_part, kSharedStringsContentType);

  // The package: the file's parts in their order, regenerated ones replaced, then new ones.
  std::map<std::string, std::string> fresh;
  fresh["[Content_Types].xml"] = xlsx::XmlText(types);
  fresh[workbook_part] = xlsx::XmlText(workbook);
  fresh[xlsx::RelsPartName(workbook_part)] = xlsx::XmlText(rels_doc);
  for (auto& [part, xml] : sheet_xml) fresh[part] = std::move(xml);
  fresh[styles_part] = styles.Serialize();
  fresh[strings_part] = strings.Xml();
  if (!FindPart(original, "_rels/.rels")) {
    pugi::xml_document root_rels;
    pugi::xml_node r = root_rels.append_child("Relationships");
    r.append_attribute("xmlns").set_value(xlsx::kPackageRelNs);
    pugi::xml_node rel = r.append_child("Relationship");
    rel.append_attribute("Id").set_value("rId1");
    rel.append_attribute("Type").set_value(kOfficeDocumentType);
    rel.append_attribute("Target").set_value(workbook_part.c_str());
    fresh["_rels/.rels"] = xlsx::XmlText(root_rels);
  }
  if (auto it = fresh.find("[Content_Types].xml"); it != fresh.end()) {
    out.emplace_back(it->first, std::move(it->second));
    fresh.erase(it);
  }
  for (const auto& [name, bytes] : original) {
    if (name == "[Content_Types].xml" || dropped.count(name)) continue;
    if (auto it = fresh.find(name); it != fresh.end()) {
      out.emplace_back(name, std::move(it->second));
      fresh.erase(it);
    } else {
      out.emplace_back(name, bytes);
    }
  }
  for (auto& [name, bytes] : fresh) out.emplace_back(name, std::move(bytes));
  return office::WriteZip(out, office::err::kExcelFailure);
}

}  // namespace office::excel
