/*
 * Opens, adds and looks up an application's workbooks. Open and OpenText share one path: make the
 * path absolute, return a workbook already open under it, refuse a second one with the same file
 * name, load the content through the caller's loader, and only then name the workbook, append it
 * to the application's list and make it active. Add makes an unsaved workbook named BookN; Item
 * finds one by name, path or 1-based position.
 */
#include "office/excel/object_model/workbooks.h"

#include <filesystem>

#include "office/excel/calc/failures.h"
#include "office/excel/files/workbook_file.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace office::excel {

namespace fs = std::filesystem;

namespace {

// Opens a file through `load` (which reads it into content and tells the format Save writes) as
// Open does: a workbook already open under the path is activated and returned; a file name that
// another open workbook has is refused.
template <class Load>
Workbook OpenFile(ApplicationState* app, const std::string& path, bool read_only, Load&& load) {
  app->CheckRunning();
  return office::CallOnFile(
      "open the file '" + path + "'", {office::err::kExcelFailure, office::err::kExcelFailure},
      [&] {
        // Made absolute so that a relative path to an open file matches its full_name.
        const std::string full = platform::AbsolutePath(path);
        for (const WorkbookPtr& wb : app->workbooks) {
          if (wb->full_name == full) {
            app->active = wb;
            return Workbook(wb);
          }
        }
        const std::string name = fs::path(full).filename().string();
        for (const WorkbookPtr& wb : app->workbooks) {
          // Names compare in any case: 'Data.xlsx' from another folder is refused while
          // 'data.xlsx' is open.
          if (platform::EqualsNoCase(wb->name, name)) {
            throw office::Error(
                office::err::kExcelFailure,
                "A document with the name '" + name +
                    "' is already open. You cannot open two documents with the same "
                    "name, even if the documents are in different folders.");
          }
        }
        auto data = std::make_shared<WorkbookData>(app, app->engine);
        // The load runs before the workbook is named or listed, so a file that fails to load
        // leaves the list and the active workbook as they were; load also sets the format Save
        // writes.
        data->content = load(full, data->save_format);
        data->name = name;
        data->full_name = full;
        data->path = fs::path(full).parent_path().string();
        data->NameBook();
        data->read_only = read_only;
        app->workbooks.push_back(data);
        app->active = data;
        // An open recalculates what automatic calculation would; the stored results stand
        // otherwise.
        if (app->engine.Calculation() != CalculationMode::kManual) data->book().Calculate();
        return Workbook(data);
      });
}

}  // namespace

Workbook Workbooks::Open(const std::string& path, const OpenOptions& options) {
  return OpenFile(app_, path, options.ReadOnly, [&](const std::string& full, SaveFormat& format) {
    return LoadWorkbookFile(full, app_->engine, app_->conversion, &format, options.TextColumns,
                            options.OneLineColumns);
  });
}

void Workbooks::OpenText(const std::string& Filename, std::optional<int> TextQualifier) {
  // Checked before the file is touched, so another qualifier throws without opening anything.
  const int qualifier = TextQualifier.value_or(text_qualifier::kDoubleQuote);
  if (qualifier != text_qualifier::kDoubleQuote && qualifier != text_qualifier::kNone) {
    throw office::Error(office::err::kExcelFailure,
                        "OpenText method of Workbooks class failed: text qualifier " +
                            std::to_string(qualifier) + " is not available.");
  }
  OpenFile(app_, Filename, false, [&](const std::string& full, SaveFormat& format) {
    // A text file opened this way is saved back as tab-separated text.
    format = SaveFormat::kTabText;
    return LoadTextLines(full, app_->engine, qualifier == text_qualifier::kDoubleQuote);
  });
}

Workbook Workbooks::Add() {
  app_->CheckRunning();
  auto data = std::make_shared<WorkbookData>(app_, app_->engine);
  data->book().AddSheet("Sheet1");
  // The counter only grows: after Book1 and Book2, closing Book2 and adding again gives Book3.
  data->name = "Book" + std::to_string(app_->next_book_number++);
  // With path empty, NameBook gives the book no file name.
  data->full_name = data->name;
  data->NameBook();
  app_->workbooks.push_back(data);
  app_->active = data;
  return Workbook(data);
}

Workbook Workbooks::Item(const std::string& name_or_path) {
  app_->CheckRunning();
  // The name is tried first, in any case; only then the text as a path, compared exactly with
  // full_name.
  for (const WorkbookPtr& wb : app_->workbooks)
    if (platform::EqualsNoCase(wb->name, name_or_path)) return Workbook(wb);
  const std::string full = platform::AbsolutePath(name_or_path);
  for (const WorkbookPtr& wb : app_->workbooks)
    if (wb->full_name == full) return Workbook(wb);
  ThrowSubscriptOutOfRange();
}

Workbook Workbooks::Item(int index) {
  app_->CheckRunning();
  // Position 1 is the list's first workbook, at index 0.
  if (index < 1 || index > Count()) ThrowSubscriptOutOfRange();
  return Workbook(app_->workbooks[static_cast<std::size_t>(index - 1)]);
}

int Workbooks::Count() const {
  return static_cast<int>(app_->workbooks.size());
}

}  // namespace office::excel
