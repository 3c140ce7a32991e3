/*
 * Application holds a shared ApplicationState that its workbooks and the handles it returns point
 * to. Most members first check that the instance runs, and the sheet-level ones go through
 * ActiveWorkbook and ActiveSheet, so with no workbook open they throw error 91. The constructor
 * fills the state from the setup. The destructor and Quit detach every workbook, because the state
 * can outlive the Application through State().
 */
#include "office/excel/object_model/application.h"

#include "office/excel/calc/failures.h"
#include "office/excel/calc/range_address.h"
#include "office/excel/object_model/workbook_data.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/case_folding.h"
#include "platform/error.h"

namespace office::excel {
Application::Application(ApplicationSetup setup) : state_(std::make_shared<ApplicationState>()) {
  // Without a store the list lives in a MemoryAddInStore and starts empty.
  state_->add_in_store =
      setup.add_in_store ? std::move(setup.add_in_store) : std::make_shared<MemoryAddInStore>();
  state_->add_ins = state_->add_in_store->Load();
  state_->add_in_definitions = std::move(setup.add_ins);
  state_->macro_actions = std::move(setup.macro_actions);
  // Runs after both the loaded list and the definitions are in place, so installed add-ins bring
  // their functions from the start.
  state_->SyncAddInFunctions();
}

Application::~Application() {
  // Marks the shared state stopped and clears each workbook's link back, so handles that outlive
  // this object cannot reach it.
  state_->running = false;
  for (const WorkbookPtr& wb : state_->workbooks) wb->app = nullptr;
  state_->workbooks.clear();
  state_->active.reset();
}

excel::Workbooks Application::Workbooks() {
  state_->CheckRunning();
  return excel::Workbooks(state_.get());
}

Workbook Application::ActiveWorkbook() {
  state_->CheckRunning();
  if (!state_->active) ThrowObjectNotSet();
  return Workbook(state_->active);
}

Worksheet Application::ActiveSheet() {
  Workbook wb = ActiveWorkbook();
  Book& book = wb.Data()->book();
  // content.active_sheet is a position in the book, turned into a sheet id here.
  return Worksheet(wb.Data(), book.SheetAt(wb.Data()->content.active_sheet).Id());
}

excel::Range Application::ActiveCell() {
  Worksheet sheet = ActiveSheet();
  // The active cell is kept as one address, so the Range uses it as both corners.
  const CellAddress at = sheet.Workbook()->content.Layout(sheet.Id()).selected;
  return excel::Range(sheet.Workbook(), sheet.Id(),
                      Area{sheet.Id(), at.row, at.col, at.row, at.col});
}

excel::Range Application::Selection() {
  Worksheet sheet = ActiveSheet();
  Area area = sheet.Workbook()->content.Layout(sheet.Id()).selection;
  // The kept area is given this sheet's id so that it agrees with the Range's sheet.
  area.sheet = sheet.Id();
  return excel::Range(sheet.Workbook(), sheet.Id(), area);
}

excel::Range Application::Range(const std::string& address) {
  return ActiveSheet().Range(address);
}

excel::Range Application::Rows(int row) {
  return ActiveSheet().Rows(row);
}

excel::Range Application::Rows(const std::string& rows) {
  return ActiveSheet().Rows(rows);
}

excel::Range Application::Columns(int column) {
  return ActiveSheet().Columns(column);
}

excel::Range Application::Columns(const std::string& columns) {
  return ActiveSheet().Columns(columns);
}

excel::Range Application::Cells() {
  return ActiveSheet().Cells();
}

excel::Range Application::Cells(int row, int column) {
  return ActiveSheet().Cells(row, column);
}

void Application::Goto(const excel::Range& reference) {
  state_->CheckRunning();
  excel::Worksheet sheet = reference.Worksheet();
  // Select activates the workbook and sheet first. The selection then becomes the area and the
  // active cell its top-left corner, so Goto of B2:D4 leaves B2 active.
  sheet.Select();
  const Area& area = reference.CellArea();
  SheetLayout& layout = sheet.Workbook()->content.Layout(sheet.Id());
  layout.selection = area;
  layout.selected = CellAddress{area.row0, area.col0};
}

void Application::Goto(const std::string& reference) {
  Worksheet sheet = ActiveSheet();
  const WorkbookPtr& wb = sheet.Workbook();
  auto area = ResolveRangeText(wb->book(), sheet.Id(), reference);
  // The text is tried as given (a name or a qualified address), then on the active sheet: "A1"
  // becomes "'Sheet1'!A1" when that sheet is named Sheet1.
  if (!area) area = ResolveRangeText(wb->book(), sheet.Id(), "'" + sheet.Name() + "'!" + reference);
  if (!area) ThrowExcelFailure("Reference is not valid: " + reference);
  Goto(excel::Range(wb, area->sheet, *area));
}

excel::Window Application::Windows(const std::string& name) {
  state_->CheckRunning();
  for (const WorkbookPtr& wb : state_->workbooks)
    if (platform::EqualsNoCase(wb->name, name)) return excel::Window(wb);
  // No open workbook has that name: error 9.
  ThrowSubscriptOutOfRange();
}

int Application::CutCopyMode() const {
  if (!state_->copied) return 0;
  return state_->copied->cut ? 2 : 1;
}

void Application::CutCopyMode(bool on) {
  // Only false acts; true leaves a pending copy or cut as it is.
  if (!on) state_->copied.reset();
}

office::Clipboard& Application::Clipboard() {
  return *state_->clipboard;
}

void Application::SetClipboard(std::shared_ptr<office::Clipboard> clipboard) {
  // A null argument is ignored, so Clipboard() keeps an object to dereference.
  if (clipboard) state_->clipboard = std::move(clipboard);
}

excel::Sheets Application::Sheets() {
  return ActiveWorkbook().Sheets();
}

int Application::Calculation() const {
  return static_cast<int>(state_->engine.Calculation());
}

void Application::Calculation(int mode) {
  state_->CheckRunning();
  // Only these three numbers reach the cast below.
  if (mode != kCalculationManual && mode != kCalculationAutomatic && mode != 2)
    throw office::Error(office::err::kExcelFailure,
                        "Unable to set the Calculation property of the Application class");
  state_->engine.SetCalculation(static_cast<CalculationMode>(mode));
}

void Application::Calculate() {
  state_->CheckRunning();
  // Workbooks are recalculated in the order of the open list.
  for (const WorkbookPtr& wb : state_->workbooks) wb->book().Calculate();
}

bool Application::CalculateBeforeSave() const {
  return state_->calculate_before_save;
}

void Application::CalculateBeforeSave(bool on) {
  state_->calculate_before_save = on;
}

void Application::CalculateFull() {
  state_->CheckRunning();
  for (const WorkbookPtr& wb : state_->workbooks) wb->book().CalculateFull();
}

void Application::CalculateFullRebuild() {
  state_->CheckRunning();
  for (const WorkbookPtr& wb : state_->workbooks) wb->book().CalculateFullRebuild();
}

double Application::MaxChange() const {
  return state_->engine.MaxChange();
}

void Application::MaxChange(double value) {
  state_->engine.SetMaxChange(value);
}

bool Application::DisplayAlerts() const {
  return state_->display_alerts;
}

void Application::DisplayAlerts(bool on) {
  state_->display_alerts = on;
}

void Application::SetSheetPrompts(SheetPrompts* prompts) {
  state_->sheet_prompts = prompts;
}

bool Application::Visible() const {
  return state_->visible;
}

void Application::Visible(bool visible) {
  state_->CheckRunning();
  state_->visible = visible;
}

excel::AddIns Application::AddIns() {
  state_->CheckRunning();
  return excel::AddIns(state_.get());
}

void Application::Run(const std::string& macro) {
  state_->CheckRunning();
  std::string_view name = macro;
  std::string_view book_name;
  // The last '!' splits book from macro, and quotes around the book are dropped: "'My
  // Book.xls'!Report" looks for Report in My Book.xls.
  if (const std::size_t bang = name.rfind('!'); bang != std::string_view::npos) {
    book_name = name.substr(0, bang);
    if (book_name.size() >= 2 && book_name.front() == '\'' && book_name.back() == '\'')
      book_name = book_name.substr(1, book_name.size() - 2);
    name = name.substr(bang + 1);
  }
  // A copy: an action may open or close workbooks.
  const std::vector<WorkbookPtr> books = state_->workbooks;
  for (const WorkbookPtr& wb : books) {
    // Without a book name every open workbook is searched in turn, and the first that declares the
    // macro with a known action runs it.
    if (!book_name.empty() && !platform::EqualsNoCase(wb->name, book_name)) continue;
    const auto refers_to = wb->book().NameRefersTo(name);
    // A declaration is a name whose formula is a text constant: ="ActionName".
    if (!refers_to || refers_to->size() < 4 || (*refers_to)[1] != '"' || refers_to->back() != '"')
      continue;
    const std::string action = refers_to->substr(2, refers_to->size() - 3);
    for (const MacroAction& a : state_->macro_actions) {
      // A declared action that the setup lacks does not end the search; later workbooks are still
      // tried.
      if (platform::EqualsNoCase(a.name, action)) {
        a.run(*this);
        return;
      }
    }
  }
  // Reached when no workbook declared the macro as a known action, including when none is open.
  throw office::Error(office::err::kExcelFailure,
                      "Cannot run the macro '" + macro +
                          "'. The macro may not be available in this workbook or all macros may "
                          "be disabled.");
}

void Application::Quit() {
  // The same detaching as the destructor, without saving; running is set false last.
  for (const WorkbookPtr& wb : state_->workbooks) wb->app = nullptr;
  state_->workbooks.clear();
  state_->active.reset();
  state_->running = false;
}

void Application::SetPrompts(AlertPrompts* prompts) {
  state_->prompts = prompts;
}

office::ConversionSettings& Application::Conversion() {
  return state_->conversion;
}

CalcEngine& Application::Engine() {
  return state_->engine;
}

}  // namespace office::excel
