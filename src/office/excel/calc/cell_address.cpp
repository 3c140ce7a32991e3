// Column letters and A1 addresses.
#include "office/excel/calc/cell_address.h"

#include "platform/case_folding.h"

namespace office::excel {

std::string ColumnLetters(int col) {
  std::string s;
  // Letters count in base 26 with no zero digit. Column 0 gives n=1, "A". Column 26 gives n=27:
  // r=0 ('A'), then n=1 ('A'), so "AA". Column 701 gives "ZZ". A negative column gives n≤0 and an
  // empty string.
  int n = col + 1;
  while (n > 0) {
    int r = (n - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + r));
    n = (n - 1) / 26;
  }
  return s;
}

std::optional<int> ColumnFromLetters(std::string_view letters) {
  // At most three letters. "XFD" is 24·676 + 6·26 + 4 = 16384, the last column allowed, while
  // "XFE" is refused.
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : letters) {
    c = platform::AsciiUpperChar(c);
    if (c < 'A' || c > 'Z') return std::nullopt;
    n = n * 26 + (c - 'A' + 1);
  }
  if (n > kMaxColumns) return std::nullopt;
  return n - 1;
}

std::string A1Text(CellAddress a, bool row_absolute, bool col_absolute) {
  const int row = a.row + 1;
  // A row index below 0 goes through std::to_string, which writes the minus sign the digit loop
  // below cannot.
  if (row <= 0) {
    return (col_absolute ? "$" : "") + ColumnLetters(a.col) + (row_absolute ? "$" : "") +
           std::to_string(row);
  }
  // Written from the end of a buffer that holds the longest ("$XFD$1048576" and more).
  char buffer[32];
  char* start = buffer + sizeof buffer;
  for (int n = row; n > 0; n /= 10) *--start = static_cast<char>('0' + n % 10);
  if (row_absolute) *--start = '$';
  // These are the same letters as ColumnLetters, written from the last one backwards.
  for (int n = a.col + 1; n > 0; n = (n - 1) / 26) *--start = static_cast<char>('A' + (n - 1) % 26);
  if (col_absolute) *--start = '$';
  return std::string(start, buffer + sizeof buffer);
}

std::optional<CellAddress> ParseA1(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  const std::size_t letters = i;
  while (i < text.size() &&
         ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
    ++i;
  const std::optional<int> col = ColumnFromLetters(text.substr(letters, i - letters));
  if (!col) return std::nullopt;
  if (i < text.size() && text[i] == '$') ++i;
  std::size_t digits = i;
  long row = 0;
  // Reading stops once the row exceeds kMaxRows, so it cannot overflow; any digits left over make
  // i != text.size() and fail the check below.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && row <= kMaxRows)
    row = row * 10 + (text[i++] - '0');
  // This refuses no digits, trailing characters, a leading zero ("A01"), row 0, and rows past
  // kMaxRows.
  if (i == digits || i != text.size() || text[digits] == '0' || row < 1 || row > kMaxRows)
    return std::nullopt;
  return CellAddress{static_cast<int>(row - 1), *col};
}

bool LooksLikeReference(std::string_view word) {
  if (ParseA1(word)) return true;
  // R1C1 shapes: R, C, Rn, Cn, RnCn, RCn, RnC, RC (any case).
  std::size_t i = 0;
  auto part = [&](char letter) {
    if (i < word.size() && platform::AsciiUpperChar(word[i]) == letter) {
      ++i;
      while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
      return true;
    }
    return false;
  };
  // An R part must come before a C part. "CR" fails because i stops before the R, while "R1C"
  // passes.
  bool r = part('R');
  bool c = part('C');
  return (r || c) && i == word.size();
}

}  // namespace office::excel
