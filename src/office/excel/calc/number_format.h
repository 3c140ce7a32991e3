// NumberFormat: a parsed number-format code ("#,##0.00", "0%", "m/d/yyyy", "0.0;[Red]-0.0;"-";@")
// and the text it shows for a value, as a cell displays it. Free-standing: it knows no cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/excel/calc/value.h"

namespace office::excel {

class NumberFormat {
 public:
  // The format "General".
  NumberFormat();
  // Parses a format code; nullopt when the code is malformed (an open quote or bracket, more than
  // four sections), as the worksheet refuses such a code. The named formats "General Date",
  // "Short Date", "Long Date", "Long Time", "Medium Time" and "Short Time" (any case) are
  // accepted too, with their US forms.
  static std::optional<NumberFormat> Parse(std::string_view code);

  // The text a cell with this format shows for the value: numbers through the section that
  // applies, texts through the text section (unchanged when there is none), TRUE/FALSE, error
  // texts. Dates outside 0..9999-12-31 show as "########".
  std::string Format(const Value& v) const;
  // The number as shown, read back: rounded to the places the format shows (for a displayed
  // precision); numbers shown as General, dates and times are returned unchanged.
  double RoundAsDisplayed(double n) const;
  // Whether the code is a date or time format (its first section shows a date or time).
  bool IsDateFormat() const;
  // Whether the code is the text format "@".
  bool IsTextFormat() const;

  struct Token {
    enum class Kind {
      kLiteral,  // text shown as is
      kDigit,    // 0 # ?
      kPoint,    // decimal point
      kComma,    // thousands separator or scaling
      kPercent,
      kExponent,  // E+ or E- (text holds which)
      kSlash,     // fraction bar between digit placeholders
      kDate,      // y m d h s AM/PM A/P [h] [m] [s] and fractional seconds; text holds the code
      kAt,        // the text value
      kGeneral,   // General inside a section
    };
    Kind kind;
    std::string text;
  };
  struct Section {
    std::vector<Token> tokens;
    bool has_condition = false;
    char op[3] = {0, 0, 0};
    double operand = 0;
    bool is_date = false;
    bool is_text = false;  // holds @
    bool has_general = false;
    bool has_color = false;  // [Red], [Color10], ...
  };

 private:
  const Section* ChooseSection(double n, bool* show_minus) const;
  std::vector<Section> sections_;
  bool general_date_ = false;
};

// A serial as the US general date shows it: "1/5/2021 3:04:05 PM"; the date alone when the time
// is midnight, the time alone when the serial is below 1.
std::string FormatGeneralDate(double serial);
// Formats a value with a format code; a malformed code formats as General.
std::string FormatValue(const Value& v, std::string_view code);
// A number in General format as a cell of standard width shows it: at most 11 characters (the
// minus sign aside), otherwise scientific with up to six significant digits ("1.23457E+11").
std::string FormatGeneral(double n);

}  // namespace office::excel
