// The worksheet function table.
#include "office/excel/calc/function_registry.h"
#include "platform/case_folding.h"

namespace office::excel {

void FunctionRegistry::Add(FunctionEntry entry) {
  entry.name = platform::ToUpper(entry.name);
  // The key is copied before the entry is moved into the map, since the move may leave entry.name
  // empty.
  std::string key = entry.name;
  // Replacing frees the previous entry of that name, so pointers Find returned to it no longer
  // hold.
  by_name_[key] = std::make_unique<FunctionEntry>(std::move(entry));
  ++changes_;
}

const FunctionEntry* FunctionRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(name);  // formulas keep their names in upper case
  // The upper-case copy is made only when the name as given misses: "sum" misses, then finds
  // "SUM".
  if (it == by_name_.end()) it = by_name_.find(platform::ToUpper(name));
  return it == by_name_.end() ? nullptr : it->second.get();
}

void FunctionRegistry::Remove(std::string_view name) {
  by_name_.erase(platform::ToUpper(name));
  // Counted even when no function of that name existed.
  ++changes_;
}

}  // namespace office::excel
