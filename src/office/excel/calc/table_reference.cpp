// Table references read: the items between the brackets (the rows: #All, #Data, #Headers,
// #Totals, #This Row or "@"; one column or a span of columns) and the cells they give.
#include "office/excel/calc/table_reference.h"

#include <algorithm>

#include "platform/case_folding.h"

namespace office::excel {
namespace {

// The rows a table reference names, as flags: several may be named together.
enum RowItem : unsigned {
  kNoRows = 0,
  kAllRows = 1,
  kDataRows = 2,
  kHeaderRows = 4,
  kTotalsRows = 8,
  kThisRow = 16,
};

struct TableItems {
  unsigned rows = kNoRows;
  std::vector<std::string> columns;  // none (every column), one, or a span's two ends
};

void SkipBlanks(std::string_view s, std::size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

// A column's name as written, its escapes (an apostrophe before [, ], # or ') resolved.
std::string Unescaped(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\'' && i + 1 < raw.size()) ++i;
    out += raw[i];
  }
  return out;
}

// The text between the bracket at s[i] and its closing one, as written; i then stands after it.
// nullopt for an item that does not close or holds a bracket of its own.
std::optional<std::string_view> ReadItem(std::string_view s, std::size_t& i) {
  if (i >= s.size() || s[i] != '[') return std::nullopt;
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == '\'') {
      ++j;
      continue;
    }
    if (s[j] == '[') return std::nullopt;
    if (s[j] == ']') {
      const std::string_view item = s.substr(i + 1, j - i - 1);
      i = j + 1;
      return item;
    }
  }
  return std::nullopt;
}

// The row item a special item names ("#Headers"), or nullopt for none.
std::optional<unsigned> RowItemOf(std::string_view raw) {
  static constexpr std::pair<std::string_view, unsigned> kItems[] = {
      {"#All", kAllRows},       {"#Data", kDataRows},    {"#Headers", kHeaderRows},
      {"#Totals", kTotalsRows}, {"#This Row", kThisRow},
  };
  for (const auto& [text, item] : kItems)
    if (platform::EqualsNoCase(raw, text)) return item;
  return std::nullopt;
}

// One column, or a span "[A]:[B]", at s[i]; false when malformed.
bool ReadColumns(std::string_view s, std::size_t& i, TableItems& items) {
  const auto first = ReadItem(s, i);
  if (!first || first->starts_with('#')) return false;
  items.columns.push_back(Unescaped(*first));
  std::size_t j = i;
  SkipBlanks(s, j);
  if (j < s.size() && s[j] == ':') {
    ++j;
    SkipBlanks(s, j);
    const auto last = ReadItem(s, j);
    if (!last || last->starts_with('#')) return false;
    items.columns.push_back(Unescaped(*last));
    i = j;
  }
  return true;
}

// The items between a reference's outer brackets.
std::optional<TableItems> ReadItems(std::string_view inner) {
  TableItems items;
  std::size_t i = 0;
  SkipBlanks(inner, i);
  if (i == inner.size()) return items;
  if (inner[i] == '@') {
    items.rows = kThisRow;
    ++i;
    SkipBlanks(inner, i);
    if (i == inner.size()) return items;
    if (inner[i] != '[') {
      items.columns.push_back(Unescaped(inner.substr(i)));
      return items;
    }
    if (!ReadColumns(inner, i, items)) return std::nullopt;
    SkipBlanks(inner, i);
    return i == inner.size() ? std::optional(items) : std::nullopt;
  }
  if (inner[i] != '[') {
    if (inner[i] == '#') {
      const auto item = RowItemOf(inner.substr(i));
      if (!item) return std::nullopt;
      items.rows = *item;
    } else {
      items.columns.push_back(Unescaped(inner.substr(i)));
    }
    return items;
  }
  while (true) {
    SkipBlanks(inner, i);
    std::size_t at = i;
    const auto item = ReadItem(inner, at);
    if (!item) return std::nullopt;
    if (item->starts_with('#')) {
      const auto row = RowItemOf(*item);
      if (!row || (items.rows & *row) || !items.columns.empty()) return std::nullopt;
      items.rows |= *row;
      i = at;
    } else if (!items.columns.empty() || !ReadColumns(inner, i, items)) {
      return std::nullopt;
    }
    SkipBlanks(inner, i);
    if (i == inner.size()) return items;
    if (inner[i] != ',') return std::nullopt;
    ++i;
  }
}

// The position of a column of the table by its name (any case), or nullopt.
std::optional<int> ColumnIndex(const WorksheetTable& table, std::string_view name) {
  for (std::size_t c = 0; c < table.columns.size(); ++c)
    if (platform::EqualsNoCase(table.columns[c], name)) return static_cast<int>(c);
  return std::nullopt;
}

}  // namespace

std::string_view TableReferenceName(std::string_view text) {
  return text.substr(0, std::min(text.find('['), text.size()));
}

std::optional<std::variant<RefSpec, ErrorCode>> ResolveTableReference(std::string_view text,
                                                                      const WorksheetTable& table,
                                                                      CellAddress host) {
  std::string_view brackets = text.substr(TableReferenceName(text).size());
  std::optional<TableItems> items;
  if (brackets.empty()) {
    items = TableItems{};  // the table's name alone: its data
  } else if (brackets.size() >= 2 && brackets.back() == ']') {
    items = ReadItems(brackets.substr(1, brackets.size() - 2));
  }
  if (!items) return std::nullopt;

  RefSpec ref;
  ref.sheet = table.sheet;
  ref.row0_abs = ref.row1_abs = ref.col0_abs = ref.col1_abs = true;
  ref.col0 = table.cells.col0;
  ref.col1 = table.cells.col1;
  if (!items->columns.empty()) {
    std::optional<int> first = ColumnIndex(table, items->columns.front());
    std::optional<int> last = ColumnIndex(table, items->columns.back());
    if (!first || !last) return std::nullopt;
    if (*first > *last) std::swap(first, last);
    ref.col0 = table.cells.col0 + *first;
    ref.col1 = table.cells.col0 + *last;
  }
  const int data0 = table.FirstDataRow(), data1 = table.LastDataRow();
  switch (items->rows) {
    case kNoRows:
    case kDataRows:
      ref.row0 = data0;
      ref.row1 = data1;
      break;
    case kAllRows:
      ref.row0 = table.cells.row0;
      ref.row1 = table.cells.row1;
      break;
    case kHeaderRows:
      if (table.header_rows == 0) return ErrorCode::kRef;
      ref.row0 = ref.row1 = table.cells.row0;
      break;
    case kTotalsRows:
      if (table.totals_rows == 0) return ErrorCode::kRef;
      ref.row0 = ref.row1 = table.cells.row1;
      break;
    case kHeaderRows | kDataRows:
      ref.row0 = table.cells.row0;
      ref.row1 = data1;
      break;
    case kDataRows | kTotalsRows:
      ref.row0 = data0;
      ref.row1 = table.cells.row1;
      break;
    case kThisRow:
      if (host.row < data0 || host.row > data1) return ErrorCode::kValue;
      ref.row0 = ref.row1 = host.row;
      ref.row0_abs = ref.row1_abs = false;
      break;
    default:
      return std::nullopt;
  }
  if (ref.row0 > ref.row1) return ErrorCode::kRef;
  ref.shape =
      ref.row0 == ref.row1 && ref.col0 == ref.col1 ? RefSpec::Shape::kCell : RefSpec::Shape::kArea;
  return ref;
}

}  // namespace office::excel
