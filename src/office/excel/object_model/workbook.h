// Workbook: one open workbook of an application, with the members that name, activate, save
// and close it and reach its sheets and names.
#pragma once

#include <optional>
#include <string>

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Names;
class Sheets;
class Worksheet;

// XlFileFormat numbers SaveAs accepts; every one of them is written as OOXML (.xlsx content).
namespace file_format {
inline constexpr int kWorkbookNormal = -4143;
inline constexpr int kOpenXmlWorkbook = 51;
inline constexpr int kExcel8 = 56;
}  // namespace file_format

class Workbook {
 public:
  explicit Workbook(WorkbookPtr data) : d_(std::move(data)) {}

  // Members of a closed workbook throw office::Error 1004.
  std::string Name() const;
  std::string FullName() const;
  std::string Path() const;
  // Makes it the application's active workbook.
  void Activate();
  // Saves in place, through a new file renamed into place. Throws office::Error 1004 for a
  // workbook never saved, one opened read-only, a read-only file, or a folder that cannot be
  // written (the old file then stays as it was).
  void Save();
  // Saves under a path (OOXML whatever the name ends in) and goes by that name from then on.
  // Throws office::Error 1004 for a format number it does not write, a path another workbook open
  // in the application has, or when the file cannot be written.
  void SaveAs(const std::string& path, std::optional<int> format = std::nullopt);
  // Closes the workbook, saving it first when SaveChanges is true (a failing save throws and
  // leaves it open). Without SaveChanges nothing is saved.
  void Close(std::optional<bool> SaveChanges = std::nullopt);
  excel::Sheets Sheets() const;
  excel::Sheets Worksheets() const;
  excel::Names Names() const;
  // Whether numbers are stored as their format shows them.
  bool PrecisionAsDisplayed() const;
  void PrecisionAsDisplayed(bool on);

  bool operator==(const Workbook& other) const { return d_ == other.d_; }
  const WorkbookPtr& Data() const { return d_; }

 private:
  WorkbookPtr d_;
};

}  // namespace office::excel
