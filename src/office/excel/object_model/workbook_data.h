// The state behind a Workbook handle, shared by the sheets, ranges and names that belong to the
// workbook, and the state of an application shared by its workbooks. Internal to the engine:
// callers use Application, Workbook and their members.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "office/common/legacy_conversion.h"
#include "office/excel/calc/calc_engine.h"
#include "office/excel/files/workbook_content.h"
#include "office/excel/object_model/add_in_list.h"

namespace office::excel {

struct ApplicationState;

struct WorkbookData {
  WorkbookData(ApplicationState* application, CalcEngine& engine)
      : app(application), content(engine) {}

  ApplicationState* app = nullptr;  // null once the workbook is closed
  WorkbookContent content;
  std::string name;       // "Book1", or the file name once saved or opened
  std::string full_name;  // the path once saved or opened, else the name
  std::string path;       // the folder once saved or opened, else ""
  bool read_only = false;

  // Throws office::Error 1004 when the workbook was closed (its objects are gone).
  void CheckOpen() const;
  Book& book() { return *content.book; }
};

using WorkbookPtr = std::shared_ptr<WorkbookData>;

struct ApplicationState {
  explicit ApplicationState(std::string folder) : data_folder(std::move(folder)) {}

  std::string data_folder;
  CalcEngine engine;
  office::ConversionSettings conversion;
  std::vector<WorkbookPtr> workbooks;
  WorkbookPtr active;
  AddInList add_ins;
  bool display_alerts = true;
  bool visible = false;
  bool running = true;
  int next_book_number = 1;

  // Throws office::Error 1004 when the application has quit.
  void CheckRunning() const;
  // Removes a closed workbook; the last one opened before it becomes active.
  void Forget(const WorkbookPtr& workbook);
};

}  // namespace office::excel
