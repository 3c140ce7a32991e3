// Workbook: one open workbook of an application, with the members that name, activate, save
// and close it and reach its sheets and names.
#pragma once

#include <optional>
#include <string>

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Names;
class PublishObjects;
class Sheets;
class Worksheet;

// XlFileFormat numbers SaveAs accepts. The workbook formats are all written as OOXML (.xlsx
// content); CSV is the active sheet as comma-separated text, HTML the whole workbook as one web
// page.
namespace file_format {
inline constexpr int kWorkbookNormal = -4143;
inline constexpr int kOpenXmlWorkbook = 51;
inline constexpr int kExcel8 = 56;
inline constexpr int kCSV = 6;
inline constexpr int kHtml = 44;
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
  // Saves in place, through a new file renamed into place, in the format of the last SaveAs (or
  // the text it was opened from), and republishes the items whose AutoRepublish is on. Throws
  // office::Error 1004 for a workbook never saved, one opened read-only, a read-only file, or a
  // folder that cannot be written (the old file then stays as it was).
  void Save();
  // Saves under a path in a format (OOXML whatever the name ends in, unless the format is CSV or
  // HTML) and goes by that name from then on; a later Save keeps the format. ReadOnlyRecommended
  // and CreateBackup are accepted and change nothing. With alerts on and prompts installed, a
  // file that exists is replaced only when the prompts confirm "A file named '<name>' already
  // exists in this location. Do you want to replace it?". Throws office::Error 1004 for a format
  // number it does not write, a path another workbook open in the application has, a replacement
  // declined (nothing is written), or when the file cannot be written.
  void SaveAs(const std::string& path, std::optional<int> format = std::nullopt,
              std::optional<bool> ReadOnlyRecommended = std::nullopt,
              std::optional<bool> CreateBackup = std::nullopt);
  // Closes the workbook, saving it first when SaveChanges is true (a failing save throws and
  // leaves it open). Without SaveChanges nothing is saved.
  void Close(std::optional<bool> SaveChanges = std::nullopt);
  excel::Sheets Sheets() const;
  excel::Sheets Worksheets() const;
  excel::Names Names() const;
  // Writes the workbook as it stands, in its format, to another path (replacing a file there
  // without asking); the workbook keeps its name, path and changes. Throws office::Error 1004 when
  // the file cannot be written.
  void SaveCopyAs(const std::string& path);
  // Reads the workbook again from its file, in place of what it holds: handles on the workbook
  // stay valid. Its sheets are numbered afresh in the file's order, so a Worksheet or Range taken
  // before leads to the sheet at its place only while no sheet was added or deleted since the
  // workbook was opened or added; take those afresh otherwise. Throws office::Error 1004 for a
  // workbook never saved or saved as a web page, and what Workbooks.Open throws for the file; the
  // workbook is then as it was.
  void Reload();
  // The workbook's web-publishing items.
  excel::PublishObjects PublishObjects() const;
  // Whether numbers are stored as their format shows them.
  bool PrecisionAsDisplayed() const;
  void PrecisionAsDisplayed(bool on);

  bool operator==(const Workbook& other) const { return d_ == other.d_; }
  const WorkbookPtr& Data() const { return d_; }

 private:
  WorkbookPtr d_;
};

}  // namespace office::excel
