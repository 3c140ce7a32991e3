// Worksheet: one sheet of an open workbook, with the members that name, show, select and
// calculate it and reach its cells.
#pragma once

#include <optional>
#include <string>

#include "office/excel/object_model/range.h"
#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

class Names;
class Range;
class Shapes;

class Worksheet {
 public:
  Worksheet(WorkbookPtr workbook, SheetId sheet) : wb_(std::move(workbook)), sheet_(sheet) {}

  // Members of a sheet whose workbook was closed throw office::Error 1004.
  std::string Name() const;
  // Renames the sheet; formulas follow. Throws office::Error 1004 for a name a sheet cannot
  // have or one another sheet has.
  void Name(const std::string& name);
  // xlSheetVisible (-1), xlSheetHidden (0) or xlSheetVeryHidden (2). Hiding the only visible
  // sheet, or setting another number, throws office::Error 1004.
  int Visible() const;
  void Visible(int visibility);
  void Visible(bool visible) { Visible(visible ? -1 : 0); }
  // Makes this the active sheet of its workbook and its workbook the active one. Throws
  // office::Error 1004 for a hidden sheet.
  void Select();
  void Activate() { Select(); }
  // Calculates this sheet's formulas; formulas on other sheets stay as they are.
  void Calculate();
  // A range by A1 address ("B3", "$A$1:$C$4", "Sheet2!A1") or defined name (this sheet's
  // names first). Throws office::Error 1004 when the text names no range.
  excel::Range Range(const std::string& address) const;
  // The cell at a 1-based row and column. Throws office::Error 1004 outside the sheet.
  excel::Range Cells(int row, int column) const;
  // Whole columns: by 1-based number, or by letters ("B", "A:C", any case, "$" allowed). Throws
  // office::Error 1004 for a column outside the sheet or letters that name none.
  excel::Range Columns(int column) const;
  excel::Range Columns(const std::string& letters) const;
  // Whole rows: by 1-based number, or by numbers ("9", "9:9", "3:5"). Throws office::Error 1004
  // for a row outside the sheet or text that names none.
  excel::Range Rows(int row) const;
  excel::Range Rows(const std::string& rows) const;
  // Every cell of the sheet.
  excel::Range Cells() const;
  // Pastes what was copied (or cut: the cells move) with its first cell at `destination`, or at
  // the first cell of this sheet's selection. Throws office::Error 1004 when nothing is copied.
  void Paste(std::optional<excel::Range> destination = std::nullopt);
  // The sheet-level names of this sheet.
  excel::Names Names() const;
  // 1-based position among the workbook's sheets.
  int Index() const;

  // ---- Copied and deleted (worksheet_copy.cpp) ----
  // Puts a copy of the sheet before `before` or after `after`, a sheet of the same workbook: its
  // cells, formulas, formats, widths, merges, layout and sheet-level names, named as the sheet
  // with " (2)" (or the next free number) after it; the copy becomes the active sheet. Throws
  // office::Error 1004 when neither or both are given or the sheet is of another workbook.
  void Copy(std::optional<Worksheet> before, std::optional<Worksheet> after = std::nullopt);
  // Deletes the sheet; formulas and names that referred to it refer to #REF!. With alerts
  // displayed and prompts installed, asks SheetPrompts::kDeleteQuestion first: declined, the
  // sheet stays and the result is false. Throws office::Error 1004 when it is the last visible
  // sheet.
  bool Delete();
  // The shapes drawn on the sheet.
  excel::Shapes Shapes() const;

  SheetId Id() const { return sheet_; }
  const WorkbookPtr& Workbook() const { return wb_; }
  bool operator==(const Worksheet& other) const {
    return wb_ == other.wb_ && sheet_ == other.sheet_;
  }

 private:
  Sheet& Data() const;
  WorkbookPtr wb_;
  SheetId sheet_;
};

}  // namespace office::excel
