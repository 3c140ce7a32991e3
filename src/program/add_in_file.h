// AddInFile: the add-in list of the program's spreadsheet application, kept in a settings file in
// the data folder so that the installed flags stay as set between runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "office/excel/object_model/add_in_store.h"

namespace program {

// The file in the data folder that keeps the add-in list between runs.
inline constexpr const char* kAddInSettingsFile = "ExcelAddIns.txt";

class AddInFile : public office::excel::AddInStore {
 public:
  // The list kept in `settings_file`. An empty path keeps nothing: the list then lives only as
  // long as the application.
  explicit AddInFile(std::string settings_file) : file_(std::move(settings_file)) {}

  // The list of the file; when the file does not exist (or the path is empty), the add-ins a
  // fresh installation knows: the Analysis ToolPak, not installed. Lines that do not read are
  // passed over.
  std::vector<office::excel::AddInEntry> Load() override;
  // Writes the file whole. Throws office::Error when it cannot be written (the file is then as
  // it was).
  void Save(const std::vector<office::excel::AddInEntry>& entries) override;

 private:
  std::string file_;
};

}  // namespace program
