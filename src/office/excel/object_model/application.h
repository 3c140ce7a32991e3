// Application: one running instance of the program's spreadsheet application, with its own open
// workbooks, calculation settings, add-ins and macros. Instances share nothing: two of them
// calculate, draw random numbers and open workbooks independently.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "office/excel/calc/calc_engine.h"
#include "office/excel/object_model/add_in_definition.h"
#include "office/excel/object_model/add_in_store.h"
#include "office/excel/object_model/add_ins.h"
#include "office/excel/object_model/alert_prompts.h"
#include "office/excel/object_model/macro_action.h"
#include "office/excel/object_model/publish_objects.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/shapes.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/window.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"

namespace office::excel {

struct ApplicationState;

// What a program gives a new application beyond the engine: where the add-in list is kept, the
// add-ins that bring functions, and the actions its workbooks may declare as macros.
struct ApplicationSetup {
  std::shared_ptr<AddInStore> add_in_store;  // null: in memory only, starting empty
  std::vector<AddInDefinition> add_ins;
  std::vector<MacroAction> macro_actions;
};

class Application {
 public:
  // A new instance, invisible, calculating automatically, with no workbook open, its add-in list
  // loaded from the setup's store and the functions of the installed add-ins registered.
  explicit Application(ApplicationSetup setup = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  excel::Workbooks Workbooks();
  // The active workbook. Throws office::Error 91 when no workbook is open.
  Workbook ActiveWorkbook();
  // The active sheet of the active workbook. Throws office::Error 91 when no workbook is open.
  Worksheet ActiveSheet();
  // The active cell of the active sheet. Throws office::Error 91 when no workbook is open.
  excel::Range ActiveCell();
  // The selected range of the active sheet. Throws office::Error 91 when no workbook is open.
  excel::Range Selection();
  // A range of the active sheet by address or name (Worksheet::Range). Throws office::Error 91
  // when no workbook is open and 1004 when the text names no range.
  excel::Range Range(const std::string& address);
  // The sheets of the active workbook. Throws office::Error 91 when no workbook is open.
  excel::Sheets Sheets();
  excel::Sheets Worksheets() { return Sheets(); }

  // Whole rows, whole columns and cells of the active sheet (Worksheet::Rows, Columns, Cells).
  // Throw office::Error 91 when no workbook is open.
  excel::Range Rows(int row);
  excel::Range Rows(const std::string& rows);
  excel::Range Columns(int column);
  excel::Range Columns(const std::string& columns);
  excel::Range Cells();
  excel::Range Cells(int row, int column);
  // Selects a range given as a Range or as a name or address of the active workbook (R1C1 or
  // A1), activating its workbook and sheet. Throws office::Error 1004 when the text names no
  // cells or the sheet is hidden, 91 when no workbook is open.
  void Goto(const excel::Range& reference);
  void Goto(const std::string& reference);
  // The window of an open workbook by its name (any case). Throws office::Error 9 for none.
  excel::Window Windows(const std::string& name);
  excel::WorksheetFunction WorksheetFunction() const { return {}; }
  // 1 while cells are copied, 2 while cut, 0 otherwise; setting false (0) forgets them.
  int CutCopyMode() const;
  void CutCopyMode(bool on);
  // The clipboard that Copy fills; each application starts with one of its own.
  office::Clipboard& Clipboard();
  // Replaces it by the one the program's engines share (null keeps the current one).
  void SetClipboard(std::shared_ptr<office::Clipboard> clipboard);

  // xlCalculationManual (-4135), xlCalculationAutomatic (-4105) or semiautomatic (2). Setting
  // another number throws office::Error 1004.
  int Calculation() const;
  void Calculation(int mode);
  // Recalculates every open workbook: what changed, what depends on it and every volatile
  // formula (new random numbers).
  void Calculate();
  // Recalculates every formula of every open workbook, whether or not anything changed.
  void CalculateFull();
  // The same, after the dependencies of every formula were worked out afresh.
  void CalculateFullRebuild();
  // Whether Save, SaveAs and SaveCopyAs of a workbook in manual calculation recalculate it first
  // (as Calculate would), so that no saved formula holds a stale result; true in a new instance.
  bool CalculateBeforeSave() const;
  void CalculateBeforeSave(bool on);
  double MaxChange() const;
  void MaxChange(double value);
  bool DisplayAlerts() const;
  void DisplayAlerts(bool on);
  // The prompts a sheet's Delete asks through while alerts are displayed (not owned; it must
  // outlive the application or be taken out; null: no one to ask, the sheet is deleted).
  void SetSheetPrompts(SheetPrompts* prompts);
  bool Visible() const;
  void Visible(bool visible);
  excel::AddIns AddIns();
  // Runs a macro: the setup's action that an open workbook declares under the macro's name (a
  // "Book.xls!" before the name chooses the workbook). Throws office::Error 1004 when no open
  // workbook declares the macro as an action of the setup, and what the action throws. Nothing
  // in a file is ever executed.
  void Run(const std::string& macro);
  // Closes every workbook without saving; every member then throws office::Error 1004.
  void Quit();

  // The prompts that ask while alerts are on (not owned; null: no one to ask, and what would be
  // asked goes ahead).
  void SetPrompts(AlertPrompts* prompts);

  // How legacy binary workbooks are converted on opening.
  office::ConversionSettings& Conversion();
  // The calculation engine (function table, random generator, clock) this instance shares among
  // its workbooks.
  CalcEngine& Engine();
  // The state shared with this instance's workbooks; a link source watches it through this.
  std::shared_ptr<ApplicationState> State() const { return state_; }

 private:
  std::shared_ptr<ApplicationState> state_;
};

}  // namespace office::excel
