// FunctionRegistry: the table of worksheet functions, one row per function with its name, how many
// arguments it takes, whether it is volatile and its implementation. The built-in functions fill it
// when an engine starts; an add-in adds its own rows at run time.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/operand.h"

namespace office::excel {

class FunctionCall;

using FunctionImpl = std::function<Operand(FunctionCall&)>;

struct FunctionEntry {
  std::string name;  // upper case
  int min_args = 0;
  int max_args = 0;
  // Recalculated at every calculation, whatever changed (RAND, NOW, OFFSET, INDIRECT).
  bool is_volatile = false;
  // Its arguments are evaluated as arrays: operators on ranges work cell by cell (SUMPRODUCT).
  bool array_arguments = false;
  FunctionImpl impl;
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

 private:
  // Entries are kept behind pointers so that a Find result stays valid while others are added.
  std::unordered_map<std::string, std::unique_ptr<FunctionEntry>> by_name_;
};

// Fills a registry with the built-in worksheet functions.
void RegisterBuiltinFunctions(FunctionRegistry& registry);

}  // namespace office::excel
