// FunctionRegistry: the table of worksheet functions, one row per function with its name, how many
// arguments it takes and of which kind, whether it is volatile and its implementation. The
// built-in functions fill it when an engine starts; an add-in adds its own rows at run time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/operand.h"

namespace office::excel {

class FunctionCall;

using FunctionImpl = std::function<Operand(FunctionCall&)>;
// A function that only reads the values of its arguments, given them directly: one value for each
// argument in order (empty where it is left out). Applied element by element, it is called
// without a FunctionCall for each element.
using ElementImpl = Value (*)(std::span<const Value* const> arguments);
// The most arguments a function given as an ElementImpl takes.
inline constexpr int kMaxElementArguments = 4;

// How a function takes one of its arguments.
enum class ArgKind : std::uint8_t {
  // A single value. An array there is lifted over: the function is called for each element and
  // gives the array of the results (a 1-wide or 1-tall array repeats along the other arguments'
  // elements, positions beyond an array's size give #N/A). A reference is intersected with the
  // formula's row or column, or taken as the array of its values while arrays are evaluated.
  kValue,
  // A value the function evaluates only when it needs it (IF's branches): lifted over with the
  // other arguments when they hold arrays, otherwise handed over as it is (a reference stays one).
  kBranch,
  // A reference or an array, handed over whole (SUM's numbers, COUNTIF's range, a lookup's
  // table); an expression there is evaluated as its surroundings evaluate it.
  kRange,
  // A reference or an array, handed over whole; an expression there is evaluated element by
  // element (SUMPRODUCT's arrays, LOOKUP's vectors, INDEX's array).
  kArray,
};

struct FunctionEntry {
  std::string name;  // upper case
  int min_args = 0;
  int max_args = 0;
  // Recalculated at every calculation, whatever changed (RAND, NOW, OFFSET, INDIRECT).
  bool is_volatile = false;
  // The kinds of the arguments in order, the last `repeating` of them standing in turn for all
  // that follow; empty when every argument is a value.
  std::vector<ArgKind> arguments;
  FunctionImpl impl;
  // The same function over values alone, where it has one (every argument then takes a value);
  // impl gives what it gives.
  ElementImpl element = nullptr;
  // How many of the last kinds of `arguments` repeat (2 for COUNTIFS's pairs of a range and a
  // criterion).
  std::size_t repeating = 1;

  // The kind of argument i (0-based).
  ArgKind KindOf(int i) const {
    if (arguments.empty()) return ArgKind::kValue;
    const auto k = static_cast<std::size_t>(i);
    if (k < arguments.size()) return arguments[k];
    const std::size_t first = arguments.size() - repeating;
    return arguments[first + (k - first) % repeating];
  }
};

inline constexpr int kManyArgs = 255;

class FunctionRegistry {
 public:
  // Adds a function, or replaces the one of the same name (case-insensitive).
  void Add(FunctionEntry entry);
  // The function of a name (any case), or nullptr when there is none.
  const FunctionEntry* Find(std::string_view name) const;
  // Removes a function; nothing happens when there is none.
  void Remove(std::string_view name);
  // How many times a function was added or removed, so that a change to the table shows.
  std::size_t Changes() const { return changes_; }

 private:
  // Names are looked up as they stand in formulas, without a string made for each call; they are
  // short, and a plain byte hash is quicker than the library's.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      std::size_t h = 14695981039346656037ULL;
      for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
      return h;
    }
  };
  // Entries are kept behind pointers so that a Find result stays valid while others are added.
  std::unordered_map<std::string, std::unique_ptr<FunctionEntry>, NameHash, std::equal_to<>>
      by_name_;
  std::size_t changes_ = 0;
};

// Fills a registry with the built-in worksheet functions.
void RegisterBuiltinFunctions(FunctionRegistry& registry);

}  // namespace office::excel
