// ArrayMemo: the arrays one calculation evaluates element by element, kept by what made them, so
// that formulas making the same array again take a copy rather than working it out afresh (an item
// analysis compares the same column of answers with each choice in many formulas).
//
// What made an array is the values of an area, or an operator or a function of values alone
// applied to single values and to arrays the memo knows. Each array the memo knows carries its
// number (ArrayValue::memo). Only an area's values depend on the book: within one calculation, an
// area read without meeting a formula still to be calculated keeps its values, since only the
// results of formulas still to be calculated are stored. Formulas entered one after another (a
// block of cells put at once) share a memo that forgets everything once a cell changes within
// the areas it read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/operand.h"
#include "office/excel/calc/value.h"

namespace office::excel {

class ArrayMemo {
 public:
  // An operand as part of what made an array: a single value, or an array the memo knows.
  struct Part {
    std::uint32_t array = 0;  // the array's number; 0 for a single value
    Value value;
  };
  // What made an array: one of an area's values, an operator (with its number) or a function
  // (its entry) applied to parts.
  struct Key {
    enum class Kind : std::uint8_t { kArea, kUnary, kBinary, kFunction };
    Kind kind = Kind::kArea;
    int op = 0;
    const void* function = nullptr;
    Area area;
    std::array<Part, 4> parts;
    std::size_t part_count = 0;
  };

  // The part an operand is, or nullopt when it is neither a single value nor a known array.
  static std::optional<Part> PartOf(const Operand& operand);
  static std::optional<Part> PartOf(const ArrayValue& array);

  // The number of what a key describes (a new one when it was not met before), with its array
  // when one is kept: it stays where it is until the memo forgets everything.
  struct Found {
    std::uint32_t number = 0;
    const ArrayValue* array = nullptr;
  };
  Found Find(const Key& key);
  // Keeps a copy of the array a key made (numbered as Find numbered it) once the key was met
  // more than once, while the memo holds fewer than its bound of elements.
  void Keep(std::uint32_t number, const ArrayValue& array);
  // A cell changed: when it lies within the areas read, everything is forgotten (the numbers
  // already given are not given again).
  void Changed(SheetId sheet, CellAddress at);

 private:
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const;
  };
  // Notes an area as read.
  void Read(const Area& area);
  struct Entry {
    int met = 0;
    std::optional<ArrayValue> array;
  };
  std::unordered_map<Key, std::uint32_t, KeyHash, KeyEqual> numbers_;
  std::deque<Entry> entries_;  // by number - first_number_
  std::uint32_t first_number_ = 1;
  std::size_t kept_elements_ = 0;
  // The box around the areas read, one for each sheet read.
  std::vector<Area> read_;
};

}  // namespace office::excel
