// The worksheet function table.
#include "office/excel/function_registry.h"

#include "office/excel/text_util.h"

namespace excel {

void FunctionRegistry::Add(FunctionSpec spec) {
  spec.name = ToUpper(spec.name);
  std::string key = spec.name;
  by_name_[key] = std::make_unique<FunctionSpec>(std::move(spec));
}

const FunctionSpec* FunctionRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));  // formulas keep their names in upper case
  if (it == by_name_.end()) it = by_name_.find(ToUpper(name));
  return it == by_name_.end() ? nullptr : it->second.get();
}

void FunctionRegistry::Remove(std::string_view name) {
  by_name_.erase(ToUpper(name));
}

}  // namespace excel
