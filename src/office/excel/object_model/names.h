// Names: the defined names of a workbook (workbook-level names and, as "Sheet!name", the
// sheet-level ones) or of one sheet, and Name, one of them.
#pragma once

#include <optional>
#include <string>

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Range;

class Name {
 public:
  Name(WorkbookPtr workbook, std::string name, SheetId scope)
      : wb_(std::move(workbook)), name_(std::move(name)), scope_(scope) {}
  // The name as the workbook's list shows it: "Rate", or "Sheet1!Rate" for a sheet-level name.
  std::string NameText() const;
  // The formula it stands for, with "=" ("=Sheet1!$B$3"). Throws office::Error 1004 when the
  // name was deleted.
  std::string RefersTo() const;
  // The cells it refers to. Throws office::Error 1004 when it refers to no cells.
  excel::Range RefersToRange() const;
  void Delete();

 private:
  WorkbookPtr wb_;
  std::string name_;
  SheetId scope_;
};

class Names {
 public:
  // The names of a workbook (sheet = nullopt) or the sheet-level names of one sheet.
  Names(WorkbookPtr workbook, std::optional<SheetId> sheet)
      : wb_(std::move(workbook)), sheet_(sheet) {}

  int Count() const;
  // A name by its text ("Rate", or "Sheet1!Rate" for a sheet-level one, any case) or 1-based
  // position. Throws office::Error 1004 when there is none.
  excel::Name Item(const std::string& name) const;
  excel::Name Item(int index) const;
  excel::Name operator()(const std::string& name) const { return Item(name); }
  // Defines or redefines a name ("Sheet1!Rate" makes a sheet-level name; so does any name added
  // through a sheet's Names). Throws office::Error 1004 for a name that is not valid, a formula
  // that does not parse or a sheet that does not exist.
  excel::Name Add(const std::string& name, const std::string& refers_to);

 private:
  WorkbookPtr wb_;
  std::optional<SheetId> sheet_;
};

}  // namespace office::excel
