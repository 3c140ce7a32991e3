#include "office/excel/files/xlsx_writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/files/xlsx_cell_formats.h"
#include "office/excel/files/xlsx_cell_text.h"
#include "office/excel/files/xlsx_styles.h"
#include "platform/error.h"

namespace office::excel {
namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kSheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kStylesContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kSharedStringsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

constexpr const char* kWorksheetOrder[] = {"sheetPr",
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
constexpr const char* kWorkbookOrder[] = {"fileVersion",    "fileSharing",
                                          "workbookPr",     "workbookProtection",
                                          "bookViews",      "sheets",
                                          "functionGroups", "externalReferences",
                                          "definedNames",   "calcPr",
                                          "oleSize",        "customWorkbookViews",
                                          "pivotCaches",    "smartTagPr",
                                          "smartTagTypes",  "webPublishing",
                                          "fileRecoveryPr", "webPublishObjects",
                                          "extLst"};

// A number as the package writes it: the shortest text that reads back as the same double.
std::string NumberText(double n) {
  return RoundTripText(n);
}

std::string AreaText(const Area& a) {
  const std::string first = A1Text({a.row0, a.col0});
  if (a.row0 == a.row1 && a.col0 == a.col1) return first;
  return first + ":" + A1Text({a.row1, a.col1});
}

class SharedStrings {
 public:
  int Index(const std::string& text) {
    auto [it, added] = index_.try_emplace(text, static_cast<int>(items_.size()));
    if (added) items_.push_back({&it->first, nullptr});
    ++uses_;
    return it->second;
  }
  // An item of text in runs: one per distinct runs.
  int Index(const RichText& rich) {
    auto [it, added] = rich_index_.try_emplace(rich.runs, static_cast<int>(items_.size()));
    if (added) items_.push_back({&rich.text, &it->first});
    ++uses_;
    return it->second;
  }
  std::string Xml() const {
    pugi::xml_document doc;
    pugi::xml_node sst = doc.append_child("sst");
    sst.append_attribute("xmlns").set_value(kMainNs);
    sst.append_attribute("count").set_value(uses_);
    sst.append_attribute("uniqueCount").set_value(items_.size());
    for (const Item& item : items_) {
      pugi::xml_node si = sst.append_child("si");
      if (item.runs) {
        if (ooxml::AppendFragment(si, *item.runs)) continue;
        sst.remove_child(si);  // runs that do not parse: the plain text instead
        si = sst.append_child("si");
      }
      pugi::xml_node node = si.append_child("t");
      const std::string safe = EscapeCellText(*item.text);
      if (!safe.empty() &&
          (safe.front() == ' ' || safe.back() == ' ' || safe.find('\n') != std::string::npos))
        node.append_attribute("xml:space").set_value("preserve");
      node.text().set(safe.c_str());
    }
    return ooxml::PartXml(doc);
  }

 private:
  struct Item {
    const std::string* text;
    const std::string* runs;  // the XML of its runs, or null for plain text
  };
  std::unordered_map<std::string, int> index_;
  std::unordered_map<std::string, int> rich_index_;  // by the XML of the runs
  std::vector<Item> items_;
  long uses_ = 0;
};

void ClearChildren(pugi::xml_node node) {
  while (node.first_child()) node.remove_child(node.first_child());
}

// Inserts a new element where the order table puts it; elements the table does not name count as
// coming last.
pugi::xml_node Insert(pugi::xml_node parent, const char* name, std::span<const char* const> order) {
  return ooxml::InsertInOrder(parent, name, order, ooxml::Unnamed::kLast);
}

// The element child of that name, inserted where the order table puts it when there is none.
pugi::xml_node Ensure(pugi::xml_node parent, const char* name, std::span<const char* const> order) {
  if (pugi::xml_node n = parent.child(name)) return n;
  return Insert(parent, name, order);
}

void SetAttr(pugi::xml_node node, const char* name, const std::string& value) {
  if (pugi::xml_attribute a = node.attribute(name))
    a.set_value(value.c_str());
  else
    node.append_attribute(name).set_value(value.c_str());
}

// What one sheet part is written from, and the workbook-wide tables its cells add to.
struct SheetSource {
  const Book& book;
  const Sheet& sheet;
  const SheetLayout& layout;
  XlsxStyles& styles;
  SharedStrings& strings;
};

// The sheet part as the file had it, or a new empty worksheet.
void LoadSheetPart(pugi::xml_document& doc, const ZipParts& package, const SheetLayout& layout) {
  if (!layout.part.empty() && ooxml::ParsePart(doc, package, layout.part) && doc.child("worksheet"))
    return;
  doc.reset();
  pugi::xml_node ws = doc.append_child("worksheet");
  ws.append_attribute("xmlns").set_value(kMainNs);
  ws.append_attribute("xmlns:r").set_value(ooxml::kPartRelationshipsNamespace);
}

// The cells to write, in row order: those with a value or formula, those with only a style, and
// those with a formula kept as read.
std::vector<std::uint64_t> CellsToWrite(const Sheet& sheet, const SheetLayout& layout) {
  std::vector<std::uint64_t> keys;
  sheet.ForEachIn(0, 0, kMaxRows - 1, kMaxColumns - 1,
                  [&](int row, int col, const Cell&) { keys.push_back(CellKey(row, col)); });
  for (const auto& [key, style] : layout.styles) keys.push_back(key);
  for (const auto& [key, formula] : layout.kept_formulas) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// How XML text spells a character as the package's XML writer escapes it: &, < and the control
// characters other than tab, line feed and carriage return always; > in element text; " and tab,
// line feed and carriage return in attribute values. Empty for a character written as itself.
constexpr std::string_view EscapeOf(unsigned char c, bool attribute, char (&numeric)[5]) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return attribute ? "" : "&gt;";
    case '"':
      return attribute ? "&quot;" : "";
    case '\t':
    case '\n':
    case '\r':
      if (!attribute) return "";
      break;
    default:
      if (c >= 32) return "";
      break;
  }
  numeric[0] = '&';
  numeric[1] = '#';
  numeric[2] = static_cast<char>('0' + c / 10);
  numeric[3] = static_cast<char>('0' + c % 10);
  numeric[4] = ';';
  return {numeric, sizeof numeric};
}

// The characters that AppendEscaped stops at: those EscapeOf escapes, and NUL.
constexpr std::array<bool, 256> StopCharacters(bool attribute) {
  std::array<bool, 256> stops{};
  char numeric[5] = {};
  for (int c = 0; c < 256; ++c)
    stops[c] = c == 0 || !EscapeOf(static_cast<unsigned char>(c), attribute, numeric).empty();
  return stops;
}
constexpr std::array<bool, 256> kElementStops = StopCharacters(false);
constexpr std::array<bool, 256> kAttributeStops = StopCharacters(true);

// Text written into XML, escaped as EscapeOf says, the characters between escapes appended in
// runs. The text ends at a NUL character.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  const std::array<bool, 256>& stops = attribute ? kAttributeStops : kElementStops;
  const char* run = text.data();  // the first character not appended yet
  const char* const end = text.data() + text.size();
  char numeric[5];
  for (const char* p = run; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (!stops[c]) continue;
    if (c == 0) {
      out.append(run, p);
      return;
    }
    out.append(run, p);
    out += EscapeOf(c, attribute, numeric);
    run = p + 1;
  }
  out.append(run, end);
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendEscaped(out, value, true);
  out += '"';
}

void AppendElement(std::string& out, std::string_view name, std::string_view text) {
  out += '<';
  out += name;
  out += '>';
  AppendEscaped(out, text, false);
  out += "</";
  out += name;
  out += '>';
}

// Appends a cell's element to the sheet's cells: its style, its formula and its value as it
// stands. `formula_text` is room for the text of its formula, reused from cell to cell.
void WriteCell(std::string& out, const SheetSource& source, std::uint64_t key,
               std::string& formula_text) {
  const Book& book = source.book;
  const SheetLayout& layout = source.layout;
  const CellAddress at = CellOfKey(key);
  // The address and the style index are letters and digits, which need no escaping.
  out += "<c r=\"";
  AppendA1Text(out, at);
  out += '"';
  const int xf = FormatIndexOf(source.styles, book.GetNumberFormat(source.sheet.Id(), at),
                               layout.StyleAt(at.row, at.col));
  if (xf != 0) {
    out += " s=\"";
    AppendIntegerText(out, xf);
    out += '"';
  }

  const Value value = book.GetValue(source.sheet.Id(), at);
  // An array formula is written in its first cell; its other cells hold their results only.
  std::optional<Area> array = book.ArrayFormulaCells(source.sheet.Id(), at);
  const bool array_part = array && !(array->row0 == at.row && array->col0 == at.col);
  std::optional<std::string_view> formula;
  if (!array_part) {
    formula_text.clear();
    if (book.AppendFileFormulaText(source.sheet.Id(), at, formula_text)) formula = formula_text;
  }
  if (auto kept = layout.kept_formulas.find(key); kept != layout.kept_formulas.end() && !array) {
    formula = kept->second;
    if (auto cells = layout.kept_array_cells.find(key); cells != layout.kept_array_cells.end())
      array = cells->second;
  }
  // The type attribute comes after the style; the children (formula, value) after both.
  std::string_view type;
  std::string v;
  bool has_v = true;
  switch (value.type()) {
    case Value::Type::kEmpty:
      has_v = false;
      break;
    case Value::Type::kNumber:
      v = NumberText(value.number());
      break;
    case Value::Type::kText:
      if (formula || array_part) {
        type = "str";
        v = EscapeCellText(value.text());
      } else {
        type = "s";
        const auto rich = layout.rich_text.find(key);
        const bool runs = rich != layout.rich_text.end() && rich->second->text == value.text();
        v = std::to_string(runs ? source.strings.Index(*rich->second)
                                : source.strings.Index(value.text()));
      }
      break;
    case Value::Type::kBoolean:
      type = "b";
      v = value.boolean() ? "1" : "0";
      break;
    case Value::Type::kError:
      type = "e";
      v = ErrorText(value.error());
      break;
  }
  if (!type.empty()) AppendAttribute(out, "t", type);
  // The cell metadata the file stored with the formula (a formula whose results spill), which
  // refers to the workbook's metadata part, kept as read.
  if (formula && !array_part) {
    if (const std::uint32_t metadata = book.FileMetadata(source.sheet.Id(), at); metadata != 0)
      AppendAttribute(out, "cm", std::to_string(metadata));
  }
  if (!formula && !has_v) {
    out += "/>";
    return;
  }
  out += '>';
  if (formula) {
    out += "<f";
    if (array) {
      AppendAttribute(out, "t", "array");
      AppendAttribute(out, "ref", AreaText(*array));
    }
    out += '>';
    AppendEscaped(out, *formula, false);
    out += "</f>";
  }
  if (has_v) AppendElement(out, "v", v);
  out += "</c>";
}

// Writes the cells of sheetData (`keys`, from CellsToWrite) as XML into `out`: the cells row by
// row, and rows that carry only attributes (a height) in their place.
void WriteSheetData(std::string& out, const SheetSource& source,
                    const std::vector<std::uint64_t>& keys) {
  const SheetLayout& layout = source.layout;
  // Formatted rows add their cell formats to the attributes kept as read.
  std::map<int, std::vector<std::pair<std::string, std::string>>> formatted_rows;
  if (!layout.row_styles.empty()) formatted_rows = RowAttributesToWrite(layout, source.styles);
  // Hidden rows are marked as the sheet holds them, those without cells or attributes included.
  const std::set<int>& hidden = source.sheet.HiddenRows();
  if (!hidden.empty() && layout.row_styles.empty()) formatted_rows = layout.row_attributes;
  for (int row : hidden) formatted_rows[row];
  const auto& row_attributes =
      layout.row_styles.empty() && hidden.empty() ? layout.row_attributes : formatted_rows;
  int current_row = -1;
  bool row_has_cells = false;
  std::string formula_text;
  auto close_row = [&] {
    if (current_row < 0) return;
    out += row_has_cells ? "</row>" : "/>";
  };
  auto open_row = [&](int row) {
    close_row();
    out += "<row";
    AppendAttribute(out, "r", std::to_string(row + 1));
    if (auto it = row_attributes.find(row); it != row_attributes.end()) {
      for (const auto& [name, value] : it->second)
        if (name != "hidden") AppendAttribute(out, name, value);
    }
    if (source.sheet.RowHidden(row)) AppendAttribute(out, "hidden", "1");
    current_row = row;
    row_has_cells = false;
  };
  auto row_it = row_attributes.begin();
  for (std::uint64_t key : keys) {
    const CellAddress at = CellOfKey(key);
    for (; row_it != row_attributes.end() && row_it->first < at.row; ++row_it)
      if (row_it->first > current_row) open_row(row_it->first);
    if (at.row != current_row) open_row(at.row);
    if (!row_has_cells) out += '>';
    row_has_cells = true;
    WriteCell(out, source, key, formula_text);
  }
  for (; row_it != row_attributes.end(); ++row_it)
    if (row_it->first > current_row) open_row(row_it->first);
  close_row();
}

// The dimension: the area the cells to write (`keys`, in row order) span, "A1" for a sheet
// without cells.
void WriteDimension(pugi::xml_node ws, const std::vector<std::uint64_t>& keys) {
  std::optional<Area> used;
  for (std::uint64_t key : keys) {
    const CellAddress at = CellOfKey(key);
    if (!used) used = Area{kHostSheet, at.row, at.col, at.row, at.col};
    used->row1 = at.row;
    used->col0 = std::min(used->col0, at.col);
    used->col1 = std::max(used->col1, at.col);
  }
  SetAttr(Ensure(ws, "dimension", kWorksheetOrder), "ref", used ? AreaText(*used) : "A1");
}

// The columns afresh: those with a width of their own or hidden, neighbouring columns alike as
// one entry. A hidden column without a width of its own states the sheet's default width, marked
// as no width of its own.
void WriteColumns(pugi::xml_node ws, const SheetLayout& layout, XlsxStyles& styles) {
  ws.remove_child("cols");
  struct Look {
    std::optional<double> width;
    bool hidden = false;
    int style = 0;
    bool operator==(const Look&) const = default;
  };
  std::map<int, Look> looks;
  for (const auto& [c, width] : layout.column_widths) looks[c].width = width;
  for (int c : layout.hidden_columns) looks[c].hidden = true;
  for (const auto& [c, xf] : ColumnFormatIndexes(layout, styles)) looks[c].style = xf;
  if (looks.empty()) return;
  pugi::xml_node cols = Insert(ws, "cols", kWorksheetOrder);
  for (auto it = looks.begin(); it != looks.end();) {
    auto end = std::next(it);
    int last = it->first;
    while (end != looks.end() && end->first == last + 1 && end->second == it->second) {
      last = end->first;
      ++end;
    }
    const Look& look = it->second;
    pugi::xml_node col = cols.append_child("col");
    col.append_attribute("min").set_value(it->first + 1);
    col.append_attribute("max").set_value(last + 1);
    col.append_attribute("width").set_value(
        NumberText(look.width.value_or(layout.default_column_width)).c_str());
    if (look.style != 0) col.append_attribute("style").set_value(look.style);
    if (look.hidden) col.append_attribute("hidden").set_value(1);
    col.append_attribute("customWidth").set_value(look.width ? 1 : 0);
    it = end;
  }
}

// The merged cells afresh.
void WriteMerges(pugi::xml_node ws, const SheetLayout& layout) {
  ws.remove_child("mergeCells");
  if (layout.merged.empty()) return;
  pugi::xml_node merges = Insert(ws, "mergeCells", kWorksheetOrder);
  merges.append_attribute("count").set_value(layout.merged.size());
  for (const Area& a : layout.merged)
    merges.append_child("mergeCell").append_attribute("ref").set_value(AreaText(a).c_str());
}

// The sheet's view: whether its tab is selected, and its active cell and selection (the last
// selection of the view, when it has several panes).
void WriteSheetView(pugi::xml_node ws, const SheetLayout& layout, bool active) {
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
}

// The sheet part's XML: the part read from the file with its cells, columns, merges and view
// written afresh, or a new part.
std::string SheetXml(const ZipParts& package, const SheetSource& source, bool active) {
  pugi::xml_document doc;
  LoadSheetPart(doc, package, source.layout);
  pugi::xml_node ws = doc.child("worksheet");
  // The cells are written straight as text in place of a marker in sheetData (the parser drops
  // processing instructions, so the part read holds none).
  const std::vector<std::uint64_t> keys = CellsToWrite(source.sheet, source.layout);
  WriteDimension(ws, keys);
  pugi::xml_node data = Ensure(ws, "sheetData", kWorksheetOrder);
  ClearChildren(data);
  constexpr std::string_view kMarker = "<?cells?>";
  pugi::xml_node marker = data.append_child(pugi::node_pi);
  marker.set_name("cells");
  WriteColumns(ws, source.layout, source.styles);
  WriteMerges(ws, source.layout);
  WriteSheetView(ws, source.layout, active);
  const std::string xml = ooxml::PartXml(doc);
  const std::size_t at = xml.find(kMarker);
  std::string out;
  // Room for the cells at once: what a cell does not use is never touched.
  out.reserve(xml.size() + keys.size() * 128);
  out.append(xml, 0, at);
  const std::size_t head = out.size();
  WriteSheetData(out, source, keys);
  if (out.size() == head) {
    data.remove_child(marker);
    return ooxml::PartXml(doc);
  }
  out.append(xml, at + kMarker.size());
  return out;
}

// The layout of a sheet, or null when it has the defaults.
const SheetLayout* FindLayout(const WorkbookContent& content, const Sheet& sheet) {
  auto it = content.layouts.find(sheet.Id());
  return it != content.layouts.end() ? &it->second : nullptr;
}

// Where the workbook's parts go: their names in the file, or new ones.
struct PartNames {
  std::string workbook = "xl/workbook.xml";
  std::string styles;
  std::string strings;
  std::vector<std::string> sheets;  // by sheet position
};

// The workbook part as the file had it (its name in *part), or a new one.
void LoadWorkbookPart(pugi::xml_document& doc, const ZipParts& original, std::string* part) {
  const auto root_rels = ooxml::Relationships::Read(original, "");
  if (auto* r = root_rels.FindByType("/officeDocument")) *part = r->target;
  if (ooxml::ParsePart(doc, original, *part) && doc.child("workbook")) return;
  *part = "xl/workbook.xml";
  doc.reset();
  pugi::xml_node wb = doc.append_child("workbook");
  wb.append_attribute("xmlns").set_value(kMainNs);
  wb.append_attribute("xmlns:r").set_value(ooxml::kPartRelationshipsNamespace);
}

// The names of the parts the workbook part relates to: the file's styles and shared strings, or
// new ones beside the workbook part; the sheets' own parts when read from the file, new ones
// otherwise.
void NameRelatedParts(const WorkbookContent& content, const ooxml::Relationships& old,
                      PartNames* names) {
  const std::string folder = ooxml::FolderOf(names->workbook);
  const auto* styles = old.FindByType("/styles");
  names->styles = styles ? styles->target : folder + "styles.xml";
  const auto* strings = old.FindByType("/sharedStrings");
  names->strings = strings ? strings->target : folder + "sharedStrings.xml";

  const Book& book = *content.book;
  std::set<std::string> taken;
  for (const auto& [name, bytes] : content.package) taken.insert(name);
  names->sheets.clear();
  int next_number = 1;
  for (int i = 0; i < book.SheetCount(); ++i) {
    const SheetLayout* layout = FindLayout(content, book.SheetAt(i));
    std::string part = layout ? layout->part : "";
    if (part.empty() || ooxml::FindPart(content.package, part) == nullptr) {
      do {
        part = folder + "worksheets/sheet" + std::to_string(next_number++) + ".xml";
      } while (taken.count(part));
      taken.insert(part);
    }
    names->sheets.push_back(part);
  }
}

// The styles part as the file had it, or the minimal one.
XlsxStyles ReadStyles(const ZipParts& original, const ooxml::Relationships& old) {
  if (const auto* r = old.FindByType("/styles")) {
    if (const std::string* xml = ooxml::FindPart(original, r->target))
      return XlsxStyles::Parse(*xml);
  }
  return XlsxStyles();
}

// The sheet parts' XML, by sheet position; their cells add to the styles and shared strings.
std::vector<std::string> WriteSheets(const WorkbookContent& content, XlsxStyles& styles,
                                     SharedStrings& strings) {
  const Book& book = *content.book;
  std::vector<std::string> xml;
  const SheetLayout defaults;
  for (int i = 0; i < book.SheetCount(); ++i) {
    const Sheet& sheet = book.SheetAt(i);
    const SheetLayout* layout = FindLayout(content, sheet);
    const SheetSource source{book, sheet, layout ? *layout : defaults, styles, strings};
    xml.push_back(SheetXml(content.package, source, i == content.active_sheet));
  }
  return xml;
}

// The ids of the sheets' relationships, none taken by a relationship the file had.
std::vector<std::string> SheetRelationshipIds(const ooxml::Relationships& old, int count) {
  std::vector<std::string> ids;
  for (int i = 0, n = 1; i < count; ++i) {
    std::string id;
    do {
      id = "rIdSheet" + std::to_string(n++);
    } while (old.HasId(id));
    ids.push_back(id);
  }
  return ids;
}

// The list of sheets afresh: names, visibility and relationship ids.
void WriteSheetList(pugi::xml_node wb, const WorkbookContent& content,
                    const std::vector<std::string>& sheet_ids) {
  const Book& book = *content.book;
  pugi::xml_node sheets = Ensure(wb, "sheets", kWorkbookOrder);
  ClearChildren(sheets);
  for (int i = 0; i < book.SheetCount(); ++i) {
    const Sheet& sheet = book.SheetAt(i);
    pugi::xml_node s = sheets.append_child("sheet");
    s.append_attribute("name").set_value(sheet.Name().c_str());
    s.append_attribute("sheetId").set_value(i + 1);
    const SheetLayout* layout = FindLayout(content, sheet);
    const SheetVisibility vis = layout ? layout->visibility : SheetVisibility::kVisible;
    if (vis == SheetVisibility::kHidden) s.append_attribute("state").set_value("hidden");
    if (vis == SheetVisibility::kVeryHidden) s.append_attribute("state").set_value("veryHidden");
    s.append_attribute("r:id").set_value(sheet_ids[static_cast<std::size_t>(i)].c_str());
  }
}

// The workbook view's active sheet and the calculation's precision as displayed. The calculation
// properties are otherwise kept as read: results the engine kept because it cannot calculate them
// (formulas and names it cannot read, functions it lacks) are what the file stored, and asking the
// next program for a full calculation would have a program without them turn those into errors.
void WriteWorkbookSettings(pugi::xml_node wb, const WorkbookContent& content) {
  pugi::xml_node view = Ensure(wb, "bookViews", kWorkbookOrder).child("workbookView");
  if (!view) view = wb.child("bookViews").append_child("workbookView");
  SetAttr(view, "activeTab", std::to_string(content.active_sheet));
  if (content.active_sheet != 0 || view.attribute("firstSheet")) SetAttr(view, "firstSheet", "0");

  if (content.book->PrecisionAsDisplayed()) {
    SetAttr(Ensure(wb, "calcPr", kWorkbookOrder), "fullPrecision", "0");
  } else if (pugi::xml_node calc = wb.child("calcPr")) {
    calc.remove_attribute("fullPrecision");
  }
}

// The defined names afresh: those kept as read, then the book's.
void WriteDefinedNames(pugi::xml_node wb, const WorkbookContent& content) {
  const Book& book = *content.book;
  wb.remove_child("definedNames");
  std::vector<KeptName> names = content.kept_names;
  for (const DefinedName& d : book.Names()) {
    KeptName k{d.name, -1,
               book.NameRefersTo(d.name, d.scope, FunctionNames::kStored).value_or("=").substr(1),
               false};
    for (int i = 0; i < book.SheetCount(); ++i)
      if (d.scope != kHostSheet && book.SheetAt(i).Id() == d.scope) k.local_sheet = i;
    k.hidden = std::find(content.hidden_names.begin(), content.hidden_names.end(), d.name) !=
               content.hidden_names.end();
    names.push_back(std::move(k));
  }
  if (names.empty()) return;
  pugi::xml_node list = Insert(wb, "definedNames", kWorkbookOrder);
  for (const KeptName& k : names) {
    if (k.local_sheet >= book.SheetCount()) continue;
    pugi::xml_node n = list.append_child("definedName");
    n.append_attribute("name").set_value(k.name.c_str());
    if (k.local_sheet >= 0) n.append_attribute("localSheetId").set_value(k.local_sheet);
    if (k.hidden) n.append_attribute("hidden").set_value(1);
    n.text().set(k.refers_to.c_str());
  }
}

// The parts the file had that the new package leaves out: the calculation chain (which would no
// longer match) and sheets no longer in the workbook.
std::set<std::string> DroppedParts(const ooxml::Relationships& old, const PartNames& names) {
  std::set<std::string> dropped;
  for (const auto& r : old.All()) {
    if (std::string_view(r.type).ends_with("/calcChain")) dropped.insert(r.target);
    if (std::string_view(r.type).ends_with("/worksheet") &&
        std::find(names.sheets.begin(), names.sheets.end(), r.target) == names.sheets.end())
      dropped.insert(r.target);
  }
  return dropped;
}

// The workbook's relationships: what the file had, less sheets, styles, strings and the
// calculation chain, plus ours.
std::string WorkbookRelationships(const ZipParts& original, const ooxml::Relationships& old,
                                  const PartNames& names,
                                  const std::vector<std::string>& sheet_ids) {
  ooxml::Relationships rels = ooxml::Relationships::Read(original, names.workbook);
  for (const char* type : {"/worksheet", "/styles", "/sharedStrings", "/calcChain"})
    rels.RemoveByType(type);
  for (std::size_t i = 0; i < names.sheets.size(); ++i)
    rels.Add(sheet_ids[i], ooxml::RelationshipType("worksheet"), "/" + names.sheets[i]);
  auto unused_id = [&](std::string id) {
    while (old.HasId(id)) id += "x";
    return id;
  };
  rels.Add(unused_id("rIdStyles"), ooxml::RelationshipType("styles"), "/" + names.styles);
  rels.Add(unused_id("rIdStrings"), ooxml::RelationshipType("sharedStrings"), "/" + names.strings);
  return rels.Xml();
}

// The content types: the file's, with our parts declared and the dropped ones gone.
std::string PackageContentTypes(const ZipParts& original, const PartNames& names,
                                const std::set<std::string>& dropped) {
  ooxml::ContentTypes types = ooxml::ContentTypes::Read(original);
  types.EnsureDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
  types.EnsureDefault("xml", "application/xml");
  for (const std::string& part : dropped) types.RemoveOverride(part);
  // A workbook part read from the file keeps the content type it was declared with.
  if (!ooxml::FindPart(original, names.workbook) || !types.HasOverride(names.workbook))
    types.SetOverride(names.workbook, kWorkbookContentType);
  for (const std::string& part : names.sheets) types.SetOverride(part, kSheetContentType);
  types.SetOverride(names.styles, kStylesContentType);
  types.SetOverride(names.strings, kSharedStringsContentType);
  return types.Xml();
}

// The package's relationships for a file that had none: the workbook part as its main part.
std::string RootRelationships(const std::string& workbook_part) {
  ooxml::Relationships rels;
  rels.Add("rId1", ooxml::RelationshipType("officeDocument"), workbook_part);
  return rels.Xml();
}

// The package: the content types first, then the file's parts in their order with the regenerated
// ones replaced and the dropped ones left out, then the new ones by name.
std::string AssemblePackage(const ZipParts& original, std::map<std::string, std::string> fresh,
                            const std::set<std::string>& dropped) {
  ZipParts out;
  const std::string types_part(ooxml::kContentTypesPart);
  if (auto it = fresh.find(types_part); it != fresh.end()) {
    out.emplace_back(it->first, std::move(it->second));
    fresh.erase(it);
  }
  for (const auto& [name, bytes] : original) {
    if (name == types_part || dropped.count(name)) continue;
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

}  // namespace

std::string WriteXlsx(const WorkbookContent& content) {
  const ZipParts& original = content.package;
  PartNames names;
  pugi::xml_document workbook;
  LoadWorkbookPart(workbook, original, &names.workbook);
  const auto old_rels = ooxml::Relationships::Read(original, names.workbook);
  NameRelatedParts(content, old_rels, &names);

  XlsxStyles styles = ReadStyles(original, old_rels);
  SharedStrings strings;
  std::vector<std::string> sheet_xml = WriteSheets(content, styles, strings);

  const std::vector<std::string> sheet_ids =
      SheetRelationshipIds(old_rels, content.book->SheetCount());
  pugi::xml_node wb = workbook.child("workbook");
  WriteSheetList(wb, content, sheet_ids);
  WriteWorkbookSettings(wb, content);
  WriteDefinedNames(wb, content);

  const std::set<std::string> dropped = DroppedParts(old_rels, names);
  std::map<std::string, std::string> fresh;
  fresh[std::string(ooxml::kContentTypesPart)] = PackageContentTypes(original, names, dropped);
  fresh[names.workbook] = ooxml::PartXml(workbook);
  fresh[ooxml::RelsPartName(names.workbook)] =
      WorkbookRelationships(original, old_rels, names, sheet_ids);
  for (std::size_t i = 0; i < sheet_xml.size(); ++i)
    fresh[names.sheets[i]] = std::move(sheet_xml[i]);
  fresh[names.styles] = styles.Serialize();
  fresh[names.strings] = strings.Xml();
  if (!ooxml::FindPart(original, "_rels/.rels"))
    fresh["_rels/.rels"] = RootRelationships(names.workbook);
  return AssemblePackage(original, std::move(fresh), dropped);
}

}  // namespace office::excel
