// The state behind a Workbook handle, shared by the sheets, ranges and names that belong to the
// workbook, and the state of an application shared by its workbooks. Internal to the engine:
// callers use Application, Workbook and their members.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/common/clipboard.h"
#include "office/common/legacy_conversion.h"
#include "office/excel/calc/calc_engine.h"
#include "office/excel/files/workbook_content.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/add_in_definition.h"
#include "office/excel/object_model/add_in_store.h"
#include "office/excel/object_model/macro_action.h"
#include "office/excel/object_model/sheet_prompts.h"

namespace office::excel {

struct ApplicationState;
class AlertPrompts;

// A web-publishing item of a workbook, as PublishObjects.Add made it.
struct PublishItem {
  std::string filename;  // the page it writes
  SheetId sheet = kHostSheet;
  std::string div_id;
  std::string title;
  bool auto_republish = false;  // published again at every save of the workbook
};

struct WorkbookData {
  WorkbookData(ApplicationState* application, CalcEngine& engine)
      : app(application), content(engine) {}

  ApplicationState* app = nullptr;  // null once the workbook is closed
  WorkbookContent content;
  std::string name;       // "Book1", or the file name once saved or opened
  std::string full_name;  // the path once saved or opened, else the name
  std::string path;       // the folder once saved or opened, else ""
  bool read_only = false;
  // How Save writes the file: the last SaveAs format, else the format it was opened from.
  SaveFormat save_format = SaveFormat::kXlsx;
  std::vector<PublishItem> publish_items;

  // Throws office::Error 1004 when the workbook was closed (its objects are gone).
  void CheckOpen() const;
  // Brings a workbook in manual calculation up to date before a save writes it, when the
  // application calculates before saving.
  void CalculateBeforeSave();
  // The number of visible sheets other than `sheet`.
  int VisibleSheetsBesides(SheetId sheet) const;
  Book& book() { return *content.book; }
  // Tells the book its name and file (after either changed), for the formulas that show them.
  void NameBook() { book().SetFileName(name, path.empty() ? std::string() : full_name); }
};

using WorkbookPtr = std::shared_ptr<WorkbookData>;

// Cells marked by Copy or Cut, waiting to be pasted.
struct CopiedCells {
  std::weak_ptr<WorkbookData> workbook;
  Area area;  // with its sheet
  bool cut = false;
};

// What the last Find searched for, for FindNext.
struct FindSettings {
  std::string what;
  bool formulas = true;  // LookIn formulas, else shown texts
  bool whole = false;    // LookAt whole cell, else part
  bool by_rows = true;
  bool next = true;
  bool match_case = false;
};

struct ApplicationState {
  CalcEngine engine;
  office::ConversionSettings conversion;
  std::vector<WorkbookPtr> workbooks;
  WorkbookPtr active;
  std::shared_ptr<AddInStore> add_in_store;
  std::vector<AddInEntry> add_ins;  // as the store keeps them
  std::vector<AddInDefinition> add_in_definitions;
  std::vector<MacroAction> macro_actions;
  bool display_alerts = true;
  bool calculate_before_save = true;
  AlertPrompts* prompts = nullptr;        // not owned; null: no one to ask
  SheetPrompts* sheet_prompts = nullptr;  // not owned; null: no one to ask
  bool visible = false;
  bool running = true;
  int next_book_number = 1;
  std::optional<CopiedCells> copied;
  std::optional<FindSettings> last_find;
  std::shared_ptr<office::Clipboard> clipboard = std::make_shared<office::Clipboard>();

  // Throws office::Error 1004 when the application has quit.
  void CheckRunning() const;
  // Removes a closed workbook; the last one opened before it becomes active.
  void Forget(const WorkbookPtr& workbook);
  // The position in add_ins of the add-in whose title or file name is `key` (any case), or
  // nullopt.
  std::optional<std::size_t> FindAddIn(std::string_view key) const;
  // Puts `entries` in place of add_ins once the store has kept them. Throws office::Error 1004
  // when it cannot (add_ins is then unchanged).
  void KeepAddIns(std::vector<AddInEntry> entries);
  // Registers the functions of every defined add-in that is installed in add_ins and removes
  // those of the others.
  void SyncAddInFunctions();
};

}  // namespace office::excel
