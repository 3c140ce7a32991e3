#include "office/excel/files/xlsx_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "office/common/ooxml_namespaces.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/failures.h"
#include "office/excel/calc/moved_formula_text.h"
#include "office/excel/files/xlsx_cell_formats.h"
#include "office/excel/files/xlsx_cell_text.h"
#include "office/excel/files/xlsx_styles.h"
#include "office/excel/files/xlsx_tables.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::excel {
namespace {

constexpr std::size_t kMaxUnpacked = std::size_t{1} << 29;
// A sheet of a million formula cells with their results holds about 6.5 million tags; a gradebook
// holds a few hundred thousand. Documents keep the package layer's lower default.
constexpr std::size_t kMaxTagsPerPart = 16'000'000;

// The text of a shared string or inline string: its <t>, or the <t> of each run (phonetic
// readings left out).
std::string StringItemText(const pugi::xml_node& item) {
  if (pugi::xml_node t = item.child("t")) return UnescapeCellText(t.text().as_string());
  std::string out;
  for (pugi::xml_node r : item.children("r")) out += r.child("t").text().as_string();
  return UnescapeCellText(out);
}

// The runs of a string item that spells `text` in runs, or null for one that is a plain <t>.
// Runs naming elements or attributes of namespaces other than the item's own are not kept: the
// part they would be written into declares none.
std::shared_ptr<const RichText> StringItemRuns(const pugi::xml_node& item,
                                               const std::string& text) {
  if (item.child("t") || !item.child("r")) return nullptr;
  struct ForeignNames : pugi::xml_tree_walker {
    bool found = false;
    static bool Foreign(std::string_view name) {
      return name.find(':') != std::string_view::npos && !name.starts_with("xml:");
    }
    bool for_each(pugi::xml_node& node) override {
      found = found || Foreign(node.name());
      for (pugi::xml_attribute a : node.attributes()) found = found || Foreign(a.name());
      return !found;
    }
  } foreign;
  auto rich = std::make_shared<RichText>();
  rich->text = text;
  for (pugi::xml_node n : item.children()) {
    if (n.type() != pugi::node_element) continue;
    foreign.for_each(n);
    n.traverse(foreign);
    if (foreign.found) return nullptr;
    rich->runs += ooxml::ElementXml(n);
  }
  if (!platform::IsValidUtf8(rich->runs)) return nullptr;
  return rich;
}

// Whether a text of the tree (a name, an attribute's value) is `want`, compared without measuring
// the text first.
bool TextIs(const char* text, std::string_view want) {
  for (const char c : want)
    if (*text++ != c) return false;
  return *text == '\0';
}

// The text of the tree as a view, its length counted here: the texts the row walk measures are a
// few characters long, shorter than a call to the library's strlen pays off for.
std::string_view ShortText(const char* text) {
  std::size_t size = 0;
  while (text[size] != '\0') ++size;
  return std::string_view(text, size);
}

// A cell's type (its t) as the reader tells them apart; a type it does not know is read as a
// number, as a cell without one is.
enum class CellType { kNumber, kSharedText, kInlineText, kText, kBoolean, kError };

CellType CellTypeOf(const char* t) {
  if (TextIs(t, "s")) return CellType::kSharedText;
  if (TextIs(t, "inlineStr")) return CellType::kInlineText;
  if (TextIs(t, "str") || TextIs(t, "d")) return CellType::kText;
  if (TextIs(t, "b")) return CellType::kBoolean;
  if (TextIs(t, "e")) return CellType::kError;
  return CellType::kNumber;
}

// An empty handle to copy: pugixml makes one in a call, which the row walk would pay per cell.
const pugi::xml_node kNoNode;

// What a <c> holds, found in one pass over its attributes and children: the first of each. Whether
// it has an <f> or a <v> is kept beside the handle: pugixml tests a handle for null in a call.
struct CellParts {
  const char* ref = nullptr;  // its r, when it has one
  int style = 0;              // its s
  CellType type = CellType::kNumber;
  unsigned metadata = 0;  // its cm: the cell metadata of a formula whose results spill
  bool has_f = false, has_v = false;
  pugi::xml_node f = kNoNode, v = kNoNode, is = kNoNode;

  explicit CellParts(const pugi::xml_node& c) {
    bool has_s = false, has_t = false, has_is = false;
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (name[0] == '\0') continue;
      if (name[1] != '\0') {
        if (TextIs(name, "cm")) metadata = a.as_uint(0);
        continue;
      }
      if (name[0] == 'r' && !ref) {
        ref = a.value();
      } else if (name[0] == 's' && !has_s) {
        has_s = true;
        style = a.as_int(0);
      } else if (name[0] == 't' && !has_t) {
        has_t = true;
        type = CellTypeOf(a.value());
      }
    }
    for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling()) {
      const char* name = n.name();
      if (TextIs(name, "f")) {
        if (!has_f) f = n;
        has_f = true;
      } else if (TextIs(name, "v")) {
        if (!has_v) v = n;
        has_v = true;
      } else if (TextIs(name, "is")) {
        if (!has_is) is = n;
        has_is = true;
      }
    }
  }
};

// The runs of a cell's constant text when the file formatted it in runs, else null.
std::shared_ptr<const RichText> CellRuns(
    const CellParts& cell, const Value& value,
    const std::vector<std::shared_ptr<const RichText>>& shared_runs) {
  if (!value.IsText()) return nullptr;
  if (cell.type == CellType::kInlineText) return StringItemRuns(cell.is, value.text());
  if (cell.type != CellType::kSharedText) return nullptr;
  const unsigned long long index = cell.v.text().as_ullong(shared_runs.size());
  if (index >= shared_runs.size()) return nullptr;
  const auto& runs = shared_runs[index];
  return runs && runs->text == value.text() ? runs : nullptr;
}

// "B3" -> {2, 1}; also the row alone when the reference has only digits.
std::optional<CellAddress> CellRef(std::string_view text) {
  return ParseA1(text);
}

std::optional<Area> AreaRef(std::string_view text) {
  const std::size_t colon = text.find(':');
  auto a = CellRef(text.substr(0, colon));
  auto b = colon == std::string_view::npos ? a : CellRef(text.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  return Area{kHostSheet, std::min(a->row, b->row), std::min(a->col, b->col),
              std::max(a->row, b->row), std::max(a->col, b->col)};
}

double ParseDouble(std::string_view text, bool* ok) {
  const std::optional<double> d = ReadNumberText(text);
  *ok = d && std::isfinite(*d);
  return d.value_or(0);
}

// The stored value of a cell from its type and <v> (or inline string).
Value StoredValue(const CellParts& cell, const std::vector<std::string>& shared) {
  if (cell.type == CellType::kInlineText) return Value::Text(StringItemText(cell.is));
  if (!cell.has_v) return Value();
  const std::string_view text = cell.v.child_value();
  switch (cell.type) {
    case CellType::kSharedText: {
      bool ok = false;
      const double index = ParseDouble(text, &ok);
      if (!ok || index < 0 || index >= static_cast<double>(shared.size())) return Value();
      return Value::Text(shared[static_cast<std::size_t>(index)]);
    }
    case CellType::kText:
      return Value::Text(UnescapeCellText(text));
    case CellType::kBoolean:
      return Value::Boolean(text == "1" || text == "true");
    case CellType::kError:
      if (auto e = ParseErrorText(text)) return Value::Error(*e);
      return Value::Text(std::string(text));  // an error our engine lacks shows as its text
    default: {
      bool ok = false;
      const double n = ParseDouble(text, &ok);
      return ok ? Value::Number(n) : Value();
    }
  }
}

// The width of the sheet's columns that have none of their own: the default width the sheet
// states, else the one its base width (in digits of the standard font, 8 when not given) makes.
// A column is as wide as its digits plus 5 pixels of margin, rounded up to a multiple of 8 pixels,
// with digits 7 pixels wide; the width is in digits, to two places (8 gives 8.43).
double DefaultColumnWidth(const pugi::xml_node& format) {
  const double stated = format.attribute("defaultColWidth").as_double(-1);
  if (stated >= 0 && stated <= 255) return stated;
  int base = format.attribute("baseColWidth").as_int(8);
  if (base < 0 || base > 255) base = 8;
  constexpr int kDigit = 7, kMargin = 5;
  const int pixels = (base * 256 + 128 / kDigit) * kDigit / 256 + kMargin;
  const int rounded = (pixels + 7) / 8 * 8;
  return std::round((rounded - kMargin) * 100.0 / kDigit) / 100;
}

struct SharedFormula {
  std::string r1c1;  // position-free text of the master formula
  bool valid = false;
  // When the master formula does not parse: its text and cell, from which the group's other
  // cells take theirs, kept as read.
  std::string kept;
  CellAddress master;
};

// An array formula as its first cell stores it.
struct StoredArrayFormula {
  Area cells;
  std::string text;
  unsigned metadata = 0;  // the cell metadata stored with it
};

// The cells of the array formula stored in cell `at`: its ref when that starts at the cell, else
// the cell alone.
Area ArrayCellsOf(const pugi::xml_node& f, CellAddress at) {
  if (auto cells = AreaRef(f.attribute("ref").as_string());
      cells && cells->row0 == at.row && cells->col0 == at.col)
    return *cells;
  return Area{kHostSheet, at.row, at.col, at.row, at.col};
}

// A worksheet part read in two steps: the part without its rows as one tree (columns, merges,
// views), then the rows a piece of about kRowPieceBytes at a time, so that a sheet of a million
// cells never stands as one tree. A part whose rows cannot be cut out safely (comments, CDATA or
// processing instructions among them or before them, an encoding other than UTF-8) is parsed
// whole.
class SheetPart {
 public:
  // Parses the part `name` of the package; false when it is no readable worksheet.
  bool Parse(const office::ZipParts& parts, const std::string& name) {
    name_ = name;
    const std::string* xml = ooxml::FindPart(parts, name);
    if (!xml) return false;
    if (Split(*xml)) {
      if (ReadOuterBindings() && ooxml::ParseXml(doc_, skeleton_, "the part " + name) &&
          doc_.child("worksheet"))
        return true;
      split_ = false;
    }
    return ooxml::ParseXml(doc_, *xml, "the part " + name) && doc_.child("worksheet");
  }
  const pugi::xml_document& Document() const { return doc_; }

  // Calls visit(row) for each <row> of sheetData, in order.
  void ForEachRow(const std::function<void(pugi::xml_node)>& visit) {
    if (!split_) {
      for (pugi::xml_node r : doc_.child("worksheet").child("sheetData").children("row")) visit(r);
      return;
    }
    std::size_t at = 0;
    while (at < rows_.size()) {
      std::size_t end = rows_.size();
      if (rows_.size() - at > kRowPieceBytes) {
        const std::size_t found = RowEndAfter(rows_, at + kRowPieceBytes);
        if (found != std::string_view::npos) end = found;
      }
      pugi::xml_document piece;
      // Pieces that parse each hold whole rows; a piece that does not (a row of rows) is read
      // with the rest of the rows.
      if (!ReadPiece(piece, rows_.substr(at, end - at))) {
        if (end == rows_.size() || !ReadPiece(piece, rows_.substr(at)))
          ThrowDamagedWorkbook("the sheet part " + name_ + " is missing or no readable XML");
        end = rows_.size();
      }
      for (pugi::xml_node r : piece.children("row")) visit(r);
      at = end;
    }
  }

  // The part as the package keeps it once read: its rows left out when they were cut out (the
  // writer writes the cells afresh), else nullopt (the part stays as it was).
  std::optional<std::string> Kept() {
    if (!split_) return std::nullopt;
    return std::move(skeleton_);
  }

 private:
  static constexpr std::size_t kRowPieceBytes = std::size_t{1} << 20;
  // As the package layer parses whole parts.
  static constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

  // Finds the rows of sheetData and makes the part without them; false when they cannot be cut
  // out safely.
  bool Split(const std::string& xml) {
    const std::string_view text = xml;
    const bool utf8 = text.starts_with('<') ||
                      (text.starts_with("\xEF\xBB\xBF") && text.substr(3).starts_with('<'));
    if (!utf8 || text.substr(0, 4).find('\0') != std::string_view::npos) return false;
    if (text.starts_with("<?xml") || text.substr(3).starts_with("<?xml")) {
      const std::string_view declaration = text.substr(0, text.find("?>"));
      const std::size_t encoding = declaration.find("encoding");
      if (encoding != std::string_view::npos &&
          declaration.substr(encoding).find("UTF-8") == std::string_view::npos &&
          declaration.substr(encoding).find("utf-8") == std::string_view::npos)
        return false;
    }
    // sheetData under any prefix: its start tag, and the end tag under the same prefix.
    const std::optional<std::size_t> start = FindStartTag(text, "sheetData");
    if (!start) return false;
    const std::string_view head = text.substr(0, *start);
    if (head.find("<!--") != std::string_view::npos || head.find("<![") != std::string_view::npos)
      return false;
    const std::size_t name_end =
        text.find("sheetData", *start) + std::string_view("sheetData").size();
    const std::string end_tag =
        "</" + std::string(text.substr(*start + 1, name_end - *start - 1)) + ">";
    const std::optional<std::size_t> tag_end = TagEnd(text, name_end);
    if (!tag_end || text[*tag_end - 1] == '/') return false;
    const std::size_t rows_begin = *tag_end + 1;
    const void* found =
        memmem(text.data() + rows_begin, text.size() - rows_begin, end_tag.data(), end_tag.size());
    if (!found) return false;
    const auto rows_end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    rows_ = text.substr(rows_begin, rows_end - rows_begin);
    if (HoldsMarkup(rows_, '!') || HoldsMarkup(rows_, '?')) return false;
    skeleton_.reserve(text.size() - rows_.size());
    skeleton_.append(text.substr(0, rows_begin)).append(text.substr(rows_end));
    split_ = true;
    return true;
  }

  // Whether the character may stand in an element's name.
  static bool IsNameChar(char c) {
    return c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && c != ' ' &&
           c != '\t' && c != '\r' && c != '\n';
  }

  // Where the first start tag of an element of this local name begins (its "<"), under any
  // prefix.
  static std::optional<std::size_t> FindStartTag(std::string_view text, std::string_view local) {
    for (std::size_t at = text.find(local); at != std::string_view::npos;
         at = text.find(local, at + 1)) {
      const std::size_t after = at + local.size();
      const char next = after < text.size() ? text[after] : '\0';
      if (next != '>' && next != '/' && next != ' ' && next != '\t' && next != '\r' && next != '\n')
        continue;
      if (at >= 1 && text[at - 1] == '<') return at - 1;
      if (at < 2 || text[at - 1] != ':') continue;
      std::size_t begin = at - 1;
      while (begin > 0 && IsNameChar(text[begin - 1]) && text[begin - 1] != ':') --begin;
      if (begin + 1 < at && begin > 0 && text[begin - 1] == '<') return begin - 1;
    }
    return std::nullopt;
  }

  // The ">" that ends the tag whose name ends at `from`, past quoted attribute values.
  static std::optional<std::size_t> TagEnd(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
      const char c = text[at];
      if (c == '>') return at;
      if (c == '"' || c == '\'') {
        at = text.find(c, at + 1);
        if (at == std::string_view::npos) return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Where the first end tag of a row (under any prefix) at or after `from` ends, or npos.
  static std::size_t RowEndAfter(std::string_view rows, std::size_t from) {
    constexpr std::string_view kRow = "row>";
    for (std::size_t at = rows.find(kRow, from); at != std::string_view::npos;
         at = rows.find(kRow, at + 1)) {
      std::size_t name = at;
      if (name >= 1 && rows[name - 1] == ':') {
        --name;
        while (name > 0 && IsNameChar(rows[name - 1]) && rows[name - 1] != ':') --name;
      }
      if (name >= 2 && rows[name - 1] == '/' && rows[name - 2] == '<') return at + kRow.size();
    }
    return std::string_view::npos;
  }

  // The namespace bindings in scope where the rows stand, from the part without its rows as it
  // spells them (before the spelling is unified); false when it does not parse.
  bool ReadOuterBindings() {
    pugi::xml_document raw;
    if (!raw.load_buffer(skeleton_.data(), skeleton_.size(), kParseOptions, pugi::encoding_utf8))
      return false;
    const pugi::xml_node data = raw.find_node([](const pugi::xml_node& n) {
      const std::string_view name = n.name();
      return n.type() == pugi::node_element &&
             (name == "sheetData" || name.ends_with(":sheetData"));
    });
    if (!data) return false;
    outer_ = ooxml::BindingsInScope(data);
    return true;
  }

  // Whether the text holds "<" followed by `mark` (a comment, CDATA or a processing instruction),
  // found through the mark, which is the rarer of the two.
  static bool HoldsMarkup(std::string_view text, char mark) {
    for (std::size_t at = text.find(mark, 1); at != std::string_view::npos;
         at = text.find(mark, at + 1))
      if (text[at - 1] == '<') return true;
    return false;
  }

  // Parses a piece of the rows, its names spelled as the engines read them whatever prefixes the
  // part gives them; false when it is no XML.
  bool ReadPiece(pugi::xml_document& piece, std::string_view xml) const {
    if (const std::optional<std::string> respelled = ooxml::RespellPiece(xml, outer_))
      return ParsePiece(piece, *respelled);
    if (!ParsePiece(piece, xml)) return false;
    ooxml::UnifyPiece(piece, xml, outer_);
    return true;
  }

  // Parses a piece of the rows as the package layer parses a part; false when it is no XML.
  bool ParsePiece(pugi::xml_document& piece, std::string_view xml) const {
    const pugi::xml_parse_result result = piece.load_buffer(
        xml.data(), xml.size(), kParseOptions | pugi::parse_fragment, pugi::encoding_utf8);
    if (result.status == pugi::status_out_of_memory)
      throw office::Error(office::err::kOutOfMemory,
                          "there is not enough memory to read the part " + name_);
    if (!result) return false;
    // The rows lie two levels down, in worksheet and sheetData.
    struct DepthCheck : pugi::xml_tree_walker {
      bool too_deep = false;
      bool for_each(pugi::xml_node& node) override {
        // The depth first: the node's type is asked only near the limit.
        too_deep = depth() + 2 >= ooxml::kMaxXmlDepth && node.type() == pugi::node_element;
        return !too_deep;
      }
    } check;
    piece.traverse(check);
    if (check.too_deep)
      throw office::Error(office::err::kFileCorrupt, "the part " + name_ +
                                                         " nests elements more than " +
                                                         std::to_string(ooxml::kMaxXmlDepth) +
                                                         " levels deep: it is too deep to open");
    return true;
  }

  std::string name_;
  pugi::xml_document doc_;
  std::string skeleton_;
  std::string_view rows_;                                   // in the package's bytes of the part
  std::vector<std::pair<std::string, std::string>> outer_;  // the bindings in scope at the rows
  bool split_ = false;
};

void ReadSheet(SheetPart& part, SheetId sheet, WorkbookContent& content,
               const std::vector<std::string>& shared,
               const std::vector<std::shared_ptr<const RichText>>& shared_runs, XlsxStyles& styles,
               std::vector<Area> filtered) {
  const pugi::xml_document& doc = part.Document();
  Book& book = *content.book;
  SheetLayout& layout = content.Layout(sheet);
  const pugi::xml_node ws = doc.child("worksheet");
  layout.default_column_width = DefaultColumnWidth(ws.child("sheetFormatPr"));
  // A hidden row among the data of a filtered range (the sheet's or a table's) was hidden by the
  // filter.
  if (const pugi::xml_node filter = ws.child("autoFilter"); filter.child("filterColumn")) {
    if (auto area = AreaRef(filter.attribute("ref").as_string())) filtered.push_back(*area);
  }
  const auto by_filter = [&](int row) {
    return std::any_of(filtered.begin(), filtered.end(),
                       [&](const Area& a) { return row > a.row0 && row <= a.row1; });
  };
  for (pugi::xml_node col : ws.child("cols").children("col")) {
    const int min = col.attribute("min").as_int(0);
    const int max = std::min(col.attribute("max").as_int(min), kMaxColumns);
    if (min < 1 || max < min) continue;
    if (col.attribute("hidden").as_bool(false))
      for (int c = min; c <= max; ++c) layout.hidden_columns.insert(c - 1);
    const double width = col.attribute("width").as_double(-1);
    // Entries that only restate the default width carry customWidth="false".
    const bool custom = col.attribute("customWidth").as_bool(true);
    if (!custom || width < 0 || width > 255) continue;
    for (int c = min; c <= max; ++c) layout.column_widths[c - 1] = width;
  }
  ReadColumnStyles(ws.child("cols"), layout, styles);
  for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell")) {
    if (auto area = AreaRef(m.attribute("ref").as_string())) layout.merged.push_back(*area);
  }
  for (pugi::xml_node view : ws.child("sheetViews").children("sheetView")) {
    for (pugi::xml_node sel : view.children("selection")) {
      if (auto at = CellRef(sel.attribute("activeCell").as_string())) {
        layout.selected = *at;
        layout.selection = Area{kHostSheet, at->row, at->col, at->row, at->col};
        std::string_view sqref = sel.attribute("sqref").as_string();
        if (auto area = AreaRef(sqref.substr(0, sqref.find(' ')));
            area && area->Contains(at->row, at->col))
          layout.selection = *area;
      }
    }
  }
  std::map<int, SharedFormula> shared_formulas;
  std::vector<StoredArrayFormula> arrays;
  int row = -1;
  part.ForEachRow([&](pugi::xml_node r) {
    const int r_attr = r.attribute("r").as_int(0);
    row = r_attr >= 1 ? r_attr - 1 : row + 1;
    if (row >= kMaxRows) ThrowDamagedWorkbook("a row lies beyond the last row of a sheet");
    std::vector<std::pair<std::string, std::string>> attributes;
    const bool formatted = ReadRowStyle(r, row, layout, styles);
    for (pugi::xml_attribute a : r.attributes()) {
      const std::string_view name = a.name();
      if (formatted && (name == "s" || name == "customFormat")) continue;
      // The row's cells are written back unprefixed, in the part's own default namespace.
      if (name == "xmlns") continue;
      // A hidden row is the sheet's to know (subtotals pass over it); the writer marks it again.
      if (name == "hidden") {
        if (a.as_bool(false)) book.SetRowsHidden(sheet, row, row, true, by_filter(row));
        continue;
      }
      if (name != "r" && name != "spans") attributes.emplace_back(name, a.value());
    }
    if (!attributes.empty()) layout.row_attributes[row] = std::move(attributes);
    int col = -1;
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (!TextIs(c.name(), "c")) continue;
      const CellParts cell(c);
      CellAddress at{row, col + 1};
      if (cell.ref) {
        auto parsed = CellRef(ShortText(cell.ref));
        if (!parsed)
          ThrowDamagedWorkbook(std::string("the cell reference ") + cell.ref + " is not valid");
        at = *parsed;
      }
      if (at.col >= kMaxColumns)
        ThrowDamagedWorkbook("a cell lies beyond the last column of a sheet");
      col = at.col;
      const int xf = cell.style;
      if (xf != 0) {
        const std::string code = styles.NumberFormatOf(xf);
        if (code != "General") {
          try {
            book.SetNumberFormat(sheet, at, code);
          } catch (const office::Error&) {
            // A format code the engine cannot read: the cell shows General.
          }
        }
        layout.styles[CellKey(at.row, at.col)] = CellStyle{xf, styles.BoldOf(xf)};
      } else if (NeedsOwnStyle(layout, at)) {
        layout.styles[CellKey(at.row, at.col)] = CellStyle{0, styles.BoldOf(0)};
      }
      Value value = StoredValue(cell, shared);
      const pugi::xml_node f = cell.f;
      // Bytes that are no UTF-8 read as their Latin-1 characters, as in a cell's text.
      std::string_view formula = cell.has_f ? f.child_value() : "";
      std::string cleaned;
      if (!platform::IsValidUtf8(formula)) {
        cleaned = platform::ValidUtf8(formula, platform::MalformedUtf8::kLatin1);
        formula = cleaned;
      }
      const char* ftype =
          cell.has_f && f.first_attribute() ? f.attribute("t").as_string("normal") : "normal";
      if (cell.has_f && TextIs(ftype, "shared")) {
        const int si = f.attribute("si").as_int(-1);
        if (!formula.empty()) {
          SharedFormula& sf = shared_formulas[si];
          try {
            book.LoadFormula(sheet, at, formula, value);
            if (cell.metadata != 0) book.SetFileMetadata(sheet, at, cell.metadata);
            sf.r1c1 = book.GetFormula(sheet, at, Notation::kR1C1).value_or("=").substr(1);
            sf.valid = true;
            continue;
          } catch (const office::Error&) {
            sf.valid = false;
            sf.kept = std::string(formula);
            sf.master = at;
            layout.kept_formulas[CellKey(at.row, at.col)] = sf.kept;
          }
        } else if (auto it = shared_formulas.find(si); it != shared_formulas.end()) {
          const SharedFormula& sf = it->second;
          if (sf.valid) {
            try {
              book.LoadFormula(sheet, at, sf.r1c1, value, Notation::kR1C1);
              continue;
            } catch (const office::Error&) {
            }
          } else if (std::optional<std::string> moved = MovedFormulaText(sf.kept, sf.master, at);
                     moved && !sf.kept.empty()) {
            layout.kept_formulas[CellKey(at.row, at.col)] = std::move(*moved);
          }
        }
      } else if (cell.has_f && TextIs(ftype, "array") && !formula.empty()) {
        // The array's cells take their stored results first; the formula goes over them once the
        // sheet is read.
        arrays.push_back({ArrayCellsOf(f, at), std::string(formula), cell.metadata});
      } else if (cell.has_f && TextIs(ftype, "normal") && !formula.empty()) {
        try {
          book.LoadFormula(sheet, at, formula, value);
          if (cell.metadata != 0) book.SetFileMetadata(sheet, at, cell.metadata);
          continue;
        } catch (const office::Error&) {
          layout.kept_formulas[CellKey(at.row, at.col)] = std::string(formula);
        }
      }
      if (auto runs = CellRuns(cell, value, shared_runs))
        layout.rich_text[CellKey(at.row, at.col)] = std::move(runs);
      if (!value.IsEmpty()) book.SetValue(sheet, at, std::move(value));
    }
  });
  for (const StoredArrayFormula& a : arrays) {
    try {
      book.LoadArrayFormula(sheet, a.cells, a.text);
      if (a.metadata != 0)
        book.SetFileMetadata(sheet, CellAddress{a.cells.row0, a.cells.col0}, a.metadata);
    } catch (const office::Error&) {
      const std::uint64_t key = CellKey(a.cells.row0, a.cells.col0);
      layout.kept_formulas[key] = a.text;
      layout.kept_array_cells[key] = a.cells;
    }
  }
}

WorkbookContent ReadPackage(std::string_view bytes, CalcEngine& engine) {
  WorkbookContent content(engine);
  content.package = office::ReadZip(bytes, office::err::kExcelFailure,
                                    {.unpacked = kMaxUnpacked, .tags_per_entry = kMaxTagsPerPart});
  const office::ZipParts& parts = content.package;

  std::string workbook_part = "xl/workbook.xml";
  const auto root_rels = ooxml::Relationships::Read(parts, "");
  if (auto* r = root_rels.FindByType("/officeDocument")) workbook_part = r->target;
  if (const std::string part = ooxml::UnreadableStructurePart(parts, {"", workbook_part});
      !part.empty())
    ThrowDamagedWorkbook("its part " + part + " is no readable XML");
  pugi::xml_document workbook;
  if (!ooxml::ParsePart(workbook, parts, workbook_part) || !workbook.child("workbook"))
    ThrowDamagedWorkbook("it holds no readable workbook part");
  const auto rels = ooxml::Relationships::Read(parts, workbook_part);

  XlsxStyles styles;
  if (auto* r = rels.FindByType("/styles")) {
    if (const std::string* xml = ooxml::FindPart(parts, r->target))
      styles = XlsxStyles::Parse(*xml);
  }
  content.file_formats = styles.CellFormats();
  std::vector<std::string> shared;
  std::vector<std::shared_ptr<const RichText>> shared_runs;  // beside shared: null for plain ones
  if (auto* r = rels.FindByType("/sharedStrings")) {
    // The cells' texts: read blank, they would be saved blank.
    pugi::xml_document sst;
    if (ooxml::FindPart(parts, r->target) &&
        (!ooxml::ParsePart(sst, parts, r->target) || !sst.child("sst")))
      ThrowDamagedWorkbook("its shared strings part " + r->target +
                           " is no readable shared strings table");
    for (pugi::xml_node si : sst.child("sst").children("si")) {
      shared.push_back(StringItemText(si));
      shared_runs.push_back(StringItemRuns(si, shared.back()));
    }
  }

  Book& book = *content.book;
  book.BeginLoad();
  const pugi::xml_node wb = workbook.child("workbook");
  std::vector<std::pair<SheetId, std::string>> sheet_parts;
  for (pugi::xml_node s : wb.child("sheets").children("sheet")) {
    const std::string rid = s.attribute("r:id").as_string();
    const ooxml::Relationship* rel = nullptr;
    for (const auto& r : rels.All())
      if (r.id == rid && !r.external) rel = &r;
    // Chart sheets and dialog sheets are not modelled.
    if (!rel || !std::string_view(rel->type).ends_with("/worksheet")) continue;
    const SheetId id = book.AddSheet(
        platform::ValidUtf8(s.attribute("name").as_string(), platform::MalformedUtf8::kLatin1));
    SheetLayout& layout = content.Layout(id);
    layout.part = rel->target;
    const std::string_view state = s.attribute("state").as_string("visible");
    if (state == "hidden") layout.visibility = SheetVisibility::kHidden;
    if (state == "veryHidden") layout.visibility = SheetVisibility::kVeryHidden;
    sheet_parts.emplace_back(id, rel->target);
  }
  if (sheet_parts.empty()) ThrowDamagedWorkbook("it holds no worksheet");
  const int active = wb.child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
  content.active_sheet = active >= 0 && active < book.SheetCount() ? active : 0;

  // The tables before any formula: a name or a formula of any sheet may refer to them.
  std::map<SheetId, std::vector<Area>> filtered;
  for (const auto& [id, part] : sheet_parts) filtered[id] = ReadSheetTables(parts, part, id, book);
  for (pugi::xml_node n : wb.child("definedNames").children("definedName")) {
    KeptName name{n.attribute("name").as_string(), n.attribute("localSheetId").as_int(-1),
                  n.text().as_string(), n.attribute("hidden").as_bool(false)};
    // A name without a name can be neither used nor written back: it is dropped.
    if (name.name.empty()) continue;
    SheetId scope = kHostSheet;
    if (name.local_sheet >= 0) {
      if (name.local_sheet >= book.SheetCount()) continue;
      scope = book.SheetAt(name.local_sheet).Id();
    }
    try {
      book.DefineName(name.name, "=" + name.refers_to, scope);
      if (name.hidden) content.hidden_names.push_back(name.name);
    } catch (const office::Error&) {
      book.NoteUnreadableName(name.name, scope);
      content.kept_names.push_back(std::move(name));
    }
  }
  for (const auto& [id, part] : sheet_parts) {
    SheetPart sheet_part;
    if (!sheet_part.Parse(parts, part))
      ThrowDamagedWorkbook("the sheet part " + part + " is missing or no readable XML");
    ReadSheet(sheet_part, id, content, shared, shared_runs, styles, filtered[id]);
    if (std::optional<std::string> kept = sheet_part.Kept())
      ooxml::SetPart(content.package, part, std::move(*kept));
  }
  if (wb.child("calcPr").attribute("fullPrecision")) {
    book.EndLoad();
    book.SetPrecisionAsDisplayed(!wb.child("calcPr").attribute("fullPrecision").as_bool(true));
  } else {
    book.EndLoad();
  }
  if (wb.child("calcPr").attribute("fullCalcOnLoad").as_bool(false)) book.CalculateAllNext();
  return content;
}

}  // namespace

WorkbookContent ReadXlsx(std::string_view bytes, CalcEngine& engine) {
  try {
    return ReadPackage(bytes, engine);
  } catch (const office::Error& e) {
    // The package layer numbers a part nested too deep as a damaged document, and running out of
    // memory as such; a workbook file that cannot be read is 1004 whatever the cause.
    if (e.Number() == office::err::kExcelFailure) throw;
    if (e.Number() == office::err::kFileCorrupt) ThrowDamagedWorkbook(e.Description());
    ThrowExcelFailure("The workbook cannot be read: " + e.Description() + ".");
  }
}

}  // namespace office::excel
