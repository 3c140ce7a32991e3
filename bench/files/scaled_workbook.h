// Scaled workbooks for the benchmarks: rows of five formulas each (a random draw, an arithmetic
// step, a running total chained down the whole column, a SUM over the row, and IF with ROUND, LEN
// and a VLOOKUP into a small table in J1:K10), as a package whose formulas carry no stored result,
// as scripts and other tools write them.
#pragma once

#include <string>

namespace bench_files {

inline constexpr int kFormulaColumns = 5;

// The formula of a row (0-based) and column (0 to 4), without "=".
std::string RowFormula(int row, int column);

// The .xlsx bytes of a workbook of one sheet, "Sheet1", whose sheetData holds `sheet_data`.
std::string OneSheetWorkbook(const std::string& sheet_data);

// The .xlsx bytes of one sheet of `rows` × kFormulaColumns formulas and the lookup table, with no
// stored results.
std::string UncalculatedWorkbook(int rows);

}  // namespace bench_files
