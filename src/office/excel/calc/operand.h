// Operand: what a formula's part evaluates to before it lands in a cell: a single value, a
// reference to areas of cells, or an array of values.
#pragma once

#include <variant>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/value.h"

namespace office::excel {

// One or more areas (the union operator makes several); sheets are always resolved.
struct Reference {
  std::vector<Area> areas;
};

// A rectangle of values, row by row.
struct ArrayValue {
  int rows = 0;
  int columns = 0;
  std::vector<Value> values;
  const Value& At(int row, int col) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(col)];
  }
};

using Operand = std::variant<Value, Reference, ArrayValue>;

// The most elements an array holds (an area taken as an array, the result of array arithmetic, an
// array formula's cells).
inline constexpr long long kMaxArrayCells = 4194304;

}  // namespace office::excel
