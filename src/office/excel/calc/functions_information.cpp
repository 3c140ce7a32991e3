// CELL and ISREF: what a formula can learn about a reference rather than from its values.
//
// CELL answers the kinds of information that the cells and the workbook hold: "address", "col",
// "row", "contents", "type", "filename", "format", "color" and "parentheses". The look kept
// beside the cells ("prefix" for the alignment, "protect", "width") and the kinds that need a
// window are #VALUE!. Without a reference CELL describes the formula's own cell.
#include <algorithm>
#include <string>
#include <string_view>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/number_format_parser.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

using Kind = NumberFormat::Token::Kind;

// The digits a number section shows after its decimal point.
int DecimalsOf(const NumberFormat::Section& section) {
  int decimals = 0;
  bool after_point = false;
  for (const NumberFormat::Token& t : section.tokens) {
    if (t.kind == Kind::kPoint) after_point = true;
    if (t.kind == Kind::kExponent) break;
    if (after_point && t.kind == Kind::kDigit) decimals += static_cast<int>(t.text.size());
  }
  return decimals;
}

// CELL("format") of a date or time section: D1 to D9 after the documented codes.
std::string DateFormatCode(const NumberFormat::Section& section) {
  bool day = false, month = false, month_name = false, year = false, hour = false, second = false,
       am_pm = false;
  for (const NumberFormat::Token& t : section.tokens) {
    if (t.kind != Kind::kDate || t.text.empty()) continue;
    const std::string_view code = t.text;
    if (code[0] == 'd') day = true;
    if (code[0] == 'y') year = true;
    if (code[0] == 'm') (code.size() >= 3 ? month_name : month) = true;
    if (code[0] == 'h' || code.starts_with("[h]")) hour = true;
    if (code[0] == 's' || code.starts_with("[s]")) second = true;
    if (code.starts_with("AM/PM") || code.starts_with("A/P")) am_pm = true;
  }
  if (day || month || month_name || year) {
    if (month_name && day && year) return "D1";
    if (month_name && day) return "D2";
    if (month_name && year) return "D3";
    if (month && day && !year && !hour) return "D5";
    return "D4";
  }
  if (am_pm) return second ? "D6" : "D7";
  return second ? "D8" : "D9";
}

// The code CELL("format") gives for a number format: G, F0, ,2, C2, P0, S2, D1..D9, with "-"
// after it when negative numbers show in a colour and "()" when positive numbers (or all) show
// in parentheses.
std::string CellFormatCode(std::string_view code) {
  const auto sections = ParseFormatSections(code);
  if (!sections || sections->empty()) return "G";
  const NumberFormat::Section& first = sections->front();
  std::string result;
  bool digits = false, comma = false, percent = false, exponent = false, currency = false,
       fraction = false, parentheses = false;
  for (const NumberFormat::Token& t : first.tokens) {
    digits |= t.kind == Kind::kDigit;
    comma |= t.kind == Kind::kComma;
    percent |= t.kind == Kind::kPercent;
    exponent |= t.kind == Kind::kExponent;
    fraction |= t.kind == Kind::kSlash;
    if (t.kind == Kind::kLiteral) {
      currency |= t.text.find('$') != std::string::npos ||
                  t.text.find("\xE2\x82\xAC") != std::string::npos ||  // euro
                  t.text.find("\xC2\xA3") != std::string::npos ||      // pound
                  t.text.find("\xC2\xA5") != std::string::npos;        // yen
      parentheses |= t.text.find('(') != std::string::npos;
    }
  }
  const std::string decimals = std::to_string(DecimalsOf(first));
  if (first.is_date)
    result = DateFormatCode(first);
  else if (first.has_general || first.is_text || fraction || !digits)
    result = "G";
  else if (exponent)
    result = "S" + decimals;
  else if (percent)
    result = "P" + decimals;
  else if (currency)
    result = "C" + decimals;
  else if (comma)
    result = "," + decimals;
  else
    result = "F" + decimals;
  if (sections->size() > 1 && (*sections)[1].has_color) result += '-';
  if (parentheses) result += "()";
  return result;
}

// "address": $A$1, with the workbook and sheet before it for a cell of another sheet.
std::string AddressText(FunctionCall& call, SheetId sheet, int row, int col) {
  std::string address = "$" + ColumnLetters(col) + "$" + std::to_string(row + 1);
  if (sheet == call.HostSheet()) return address;
  const std::string& book = call.WorkbookName();
  return (book.empty() ? std::string() : "[" + book + "]") + call.SheetName(sheet) + "!" + address;
}

// "filename": the workbook's folder, its file's name in brackets and the sheet's name; empty
// while the workbook has never been saved.
std::string FileNameText(FunctionCall& call, SheetId sheet) {
  const std::string& path = call.WorkbookFilePath();
  if (path.empty()) return std::string();
  const std::size_t slash = path.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + "[" + path.substr(name) + "]" + call.SheetName(sheet);
}

Operand Cell(FunctionCall& call) {
  const Value info = call.Text(0);
  if (info.IsError()) return info;
  const std::string what = platform::ToLower(info.text());
  SheetId sheet = call.HostSheet();
  CellAddress at = call.Host();
  if (!call.IsMissing(1)) {
    const Reference* ref = call.Ref(1);
    if (!ref) {
      const Value v = call.Scalar(1);
      return v.IsError() ? v : ErrorResult(ErrorCode::kValue);
    }
    if (ref->areas.empty()) return ErrorResult(ErrorCode::kValue);
    const Area& area = ref->areas.front();
    sheet = area.sheet;
    at = CellAddress{area.row0, area.col0};
  }
  if (what == "address") return Value::Text(AddressText(call, sheet, at.row, at.col));
  if (what == "col") return Value::Number(at.col + 1.0);
  if (what == "row") return Value::Number(at.row + 1.0);
  if (what == "filename") return Value::Text(FileNameText(call, sheet));
  const Value value = call.CellValue(sheet, at.row, at.col);
  if (what == "contents") return value;
  if (what == "type") return Value::Text(value.IsEmpty() ? "b" : value.IsText() ? "l" : "v");
  const std::string format = CellFormatCode(call.NumberFormatCode(sheet, at.row, at.col));
  if (what == "format") return Value::Text(format);
  if (what == "color") return Value::Number(format.find('-') != std::string::npos ? 1 : 0);
  if (what == "parentheses") return Value::Number(format.ends_with("()") ? 1 : 0);
  return ErrorResult(ErrorCode::kValue);
}

Operand IsRef(FunctionCall& call) {
  return Value::Boolean(call.Ref(0) != nullptr);
}

}  // namespace

void RegisterInformationFunctions(FunctionRegistry& r) {
  using enum ArgKind;
  // Volatile: what it shows (the file's name, a format) changes without any cell changing.
  AddFunction(r, "CELL", 1, 2, {kValue, kRange}, Cell, true);
  AddFunction(r, "ISREF", 1, 1, {kRange}, IsRef);
}

}  // namespace office::excel
