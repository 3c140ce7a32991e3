// AddInStore: where an application keeps its add-in list between runs, and MemoryAddInStore, the
// store of an application that keeps nothing beyond its own lifetime.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace office::excel {

// One add-in of an application's list.
struct AddInEntry {
  std::string title;  // "Analysis ToolPak"; looked up without regard to case
  std::string name;   // the add-in's file name, "analys32.xll"
  bool installed = false;
};

class AddInStore {
 public:
  virtual ~AddInStore() = default;
  // The list as it was kept last; what a store cannot read it passes over.
  virtual std::vector<AddInEntry> Load() = 0;
  // Keeps the list for later runs. Throws office::Error when it cannot be kept (what was kept
  // before then stays).
  virtual void Save(const std::vector<AddInEntry>& entries) = 0;
};

class MemoryAddInStore : public AddInStore {
 public:
  // A store holding `entries` to begin with.
  explicit MemoryAddInStore(std::vector<AddInEntry> entries = {}) : entries_(std::move(entries)) {}
  std::vector<AddInEntry> Load() override { return entries_; }
  // Never fails.
  void Save(const std::vector<AddInEntry>& entries) override { entries_ = entries; }

 private:
  std::vector<AddInEntry> entries_;
};

}  // namespace office::excel
