// AddInList: the add-ins this program's spreadsheet application knows, with their installed
// flags, kept in a settings file in the data folder so that they stay as set between runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office::excel {

struct AddInEntry {
  std::string title;  // "Analysis ToolPak"; looked up without regard to case
  std::string name;   // the add-in's file name, "analys32.xll"
  bool installed = false;
};

class AddInList {
 public:
  // The list kept in `settings_file`; when the file does not exist, the add-ins a fresh
  // installation knows (the Analysis ToolPak, not installed). An empty path keeps the list in
  // memory only. Lines that do not read are passed over.
  explicit AddInList(std::string settings_file = "");

  const std::vector<AddInEntry>& Entries() const { return entries_; }
  // The position of the entry whose title or file name is `key` (any case), or nullopt.
  std::optional<std::size_t> Find(std::string_view key) const;
  // Switches an entry's installed flag and writes the file. Throws office::Error 1004 when the
  // file cannot be written (the flag is then unchanged).
  void SetInstalled(std::size_t index, bool installed);
  // Adds an entry (or updates the one of that title) and writes the file. Throws office::Error
  // 1004 when the file cannot be written (the list is then unchanged).
  void Add(AddInEntry entry);

 private:
  void Write(const std::vector<AddInEntry>& entries) const;
  std::string file_;
  std::vector<AddInEntry> entries_;
};

}  // namespace office::excel
