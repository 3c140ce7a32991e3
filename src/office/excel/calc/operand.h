// Operand: what a formula's part evaluates to before it lands in a cell: a single value, a
// reference to areas of cells, or an array of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/value.h"

namespace office::excel {

// The areas of a reference, most often one: a single area is held without a block of its own.
class Areas {
 public:
  Areas() = default;
  Areas(std::initializer_list<Area> areas) {
    for (const Area& a : areas) push_back(a);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Area* begin() const { return size_ > 1 ? more_.data() : &one_; }
  const Area* end() const { return begin() + size_; }
  const Area& operator[](std::size_t i) const { return begin()[i]; }
  const Area& front() const { return *begin(); }
  void push_back(const Area& area) {
    if (size_ == 0) {
      one_ = area;
    } else {
      if (size_ == 1) more_.assign(1, one_);
      more_.push_back(area);
    }
    ++size_;
  }

 private:
  Area one_;                // the area while there is one only
  std::vector<Area> more_;  // every area once there are several
  std::size_t size_ = 0;
};

// One or more areas (the union operator makes several); sheets are always resolved.
struct Reference {
  Areas areas;
};

// The number an array has in the memo of the calculation evaluating it (0: none). A copy has
// none: only the array itself, moved on unchanged, is the one the memo knows.
class MemoNumber {
 public:
  MemoNumber() = default;
  explicit MemoNumber(std::uint32_t number) : number_(number) {}
  MemoNumber(const MemoNumber&) {}
  MemoNumber& operator=(const MemoNumber&) {
    number_ = 0;
    return *this;
  }
  MemoNumber(MemoNumber&& other) noexcept : number_(std::exchange(other.number_, 0)) {}
  MemoNumber& operator=(MemoNumber&& other) noexcept {
    number_ = std::exchange(other.number_, 0);
    return *this;
  }
  std::uint32_t Get() const { return number_; }

 private:
  std::uint32_t number_ = 0;
};

// A rectangle of values, row by row.
struct ArrayValue {
  ArrayValue() = default;
  ArrayValue(int rows, int columns, std::vector<Value> values)
      : rows(rows), columns(columns), values(std::move(values)) {}

  int rows = 0;
  int columns = 0;
  std::vector<Value> values;
  // Set by the code that makes the array, and cleared where its values are changed in place.
  MemoNumber memo;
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
