// Tables of a sheet (a list of rows under a header row, its columns named) and the references
// formulas make to them by name: Scores[Score], Scores[#All], Scores[[#Headers],[Score]],
// Scores[[#This Row],[Score]] (or [@Score]), Scores[[Col1]:[Col2]].
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/formula.h"
#include "office/excel/calc/value.h"

namespace office::excel {

struct WorksheetTable {
  std::string name;  // as formulas call it
  SheetId sheet = kHostSheet;
  Area cells;           // its header, data and totals rows (the area's sheet is not read)
  int header_rows = 1;  // 0 or 1
  int totals_rows = 0;  // 0 or 1
  std::vector<std::string> columns;  // the column names, left to right

  int FirstDataRow() const { return cells.row0 + header_rows; }
  int LastDataRow() const { return cells.row1 - totals_rows; }
  bool Contains(SheetId on, CellAddress at) const {
    return on == sheet && cells.Contains(at.row, at.col);
  }
};

// The table name a table reference starts with ("Scores" of "Scores[Score]"; "" for "[@Score]",
// which means the table the formula stands in).
std::string_view TableReferenceName(std::string_view text);

// What a table reference's text (with its table name) points at for a formula in cell `host`: the
// cells, as a reference to the table's sheet whose rows count from `host` for the row the formula
// stands in (#This Row, @); or the error it gives there (#REF! for a header or totals row the
// table lacks, #VALUE! for this row outside the table's data rows). nullopt when the text is no
// table reference or names a column the table lacks.
std::optional<std::variant<RefSpec, ErrorCode>> ResolveTableReference(std::string_view text,
                                                                      const WorksheetTable& table,
                                                                      CellAddress host);

}  // namespace office::excel
