// Application: one running instance of the program's spreadsheet application, with its own open
// workbooks, calculation settings, add-ins and macros. Instances share nothing: two of them
// calculate, draw random numbers and open workbooks independently.
#pragma once

#include <memory>
#include <string>

#include "office/excel/calc/calc_engine.h"
#include "office/excel/object_model/add_ins.h"
#include "office/excel/object_model/range.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"

namespace office::excel {

struct ApplicationState;

// The file in the data folder that keeps the add-in list between runs.
inline constexpr const char* kAddInSettingsFile = "ExcelAddIns.txt";

class Application {
 public:
  // A new instance, invisible, calculating automatically, with no workbook open. Its add-in list
  // is kept in kAddInSettingsFile of `data_folder` (in memory only when it is "").
  explicit Application(const std::string& data_folder = "");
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

  // xlCalculationManual (-4135), xlCalculationAutomatic (-4105) or semiautomatic (2). Setting
  // another number throws office::Error 1004.
  int Calculation() const;
  void Calculation(int mode);
  // Recalculates every open workbook: what changed, what depends on it and every volatile
  // formula (new random numbers).
  void Calculate();
  double MaxChange() const;
  void MaxChange(double value);
  bool DisplayAlerts() const;
  void DisplayAlerts(bool on);
  bool Visible() const;
  void Visible(bool visible);
  excel::AddIns AddIns();
  // Runs a macro: the built-in action that an open workbook declares under the macro's name (a
  // "Book.xls!" before the name chooses the workbook). Throws office::Error 1004 when no open
  // workbook declares the macro. Nothing in a file is ever executed.
  void Run(const std::string& macro);
  // Closes every workbook without saving; every member then throws office::Error 1004.
  void Quit();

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
