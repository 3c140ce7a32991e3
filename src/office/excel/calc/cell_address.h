// Cell addresses: zero-based rows and columns of a sheet, their A1 letters, and areas of cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace office::excel {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// A sheet's identity inside its workbook; stable while sheets are renamed, added and removed.
using SheetId = std::uint32_t;
// In a reference: "the sheet of the cell that holds the formula".
inline constexpr SheetId kHostSheet = 0;
// The sheet of a reference whose sheet was deleted ("#REF!A1"): no sheet has it.
inline constexpr SheetId kNoSheet = 0xFFFFFFFFu;

struct CellAddress {
  int row = 0;  // 0-based
  int col = 0;  // 0-based
  friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

// A rectangle of cells on one sheet, corners inclusive.
struct Area {
  SheetId sheet = kHostSheet;
  int row0 = 0, col0 = 0, row1 = 0, col1 = 0;
  int Rows() const { return row1 - row0 + 1; }
  int Columns() const { return col1 - col0 + 1; }
  long long CellCount() const { return static_cast<long long>(Rows()) * Columns(); }
  bool Contains(int row, int col) const {
    return row >= row0 && row <= row1 && col >= col0 && col <= col1;
  }
  friend bool operator==(const Area&, const Area&) = default;
};

// Column letters of a 0-based column: 0 is "A", 26 is "AA"; none for a column before the first.
std::string ColumnLetters(int col);
// The most letters a column (any int) takes.
inline constexpr std::size_t kColumnLettersRoom = 7;
// The same written at `out`, which has room for kColumnLettersRoom characters; returns their end.
char* WriteColumnLetters(char* out, int col);
// The 0-based column of letters "A".."XFD" (any case), or nullopt.
std::optional<int> ColumnFromLetters(std::string_view letters);
// "A1", "$A$1" and mixed forms of an address.
std::string A1Text(CellAddress a, bool row_absolute = false, bool col_absolute = false);
// The same appended to `out`.
void AppendA1Text(std::string& out, CellAddress a, bool row_absolute = false,
                  bool col_absolute = false);
// The most characters an address (any int row and column) takes: two "$", the letters and a row
// of up to 11 characters.
inline constexpr std::size_t kA1TextRoom = 2 + kColumnLettersRoom + 11;
// The same written at `out`, which has room for kA1TextRoom characters; returns their end.
char* WriteA1Text(char* out, CellAddress a, bool row_absolute = false, bool col_absolute = false);
// The address of an A1 text such as "B3" or "$B$3", or nullopt.
std::optional<CellAddress> ParseA1(std::string_view text);
// Whether a word reads as a reference in either notation ("B3", "R2C3", "R", "C4", "RC"), and so
// cannot be a defined name.
bool LooksLikeReference(std::string_view word);

}  // namespace office::excel
