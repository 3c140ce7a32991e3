// SheetPrompts: how the engine asks the person at the keyboard about a sheet, through whatever
// UI the program installs (Application::SetSheetPrompts).
#pragma once

#include <string>

namespace office::excel {

class SheetPrompts {
 public:
  virtual ~SheetPrompts() = default;
  // The text of the deletion question asked before a sheet is deleted.
  static constexpr const char* kDeleteQuestion =
      "Microsoft Excel will permanently delete this sheet. Do you want to continue?";
  // Asks kDeleteQuestion about the sheet of that name: true to delete it, false to keep it.
  virtual bool ConfirmDelete(const std::string& sheet_name) = 0;
};

}  // namespace office::excel
