/*
 * Carries out the Workbook object's members on the shared WorkbookData, and each member first
 * checks that the workbook is still open. Every file access runs inside CallOnFile with
 * kFileFailures, which gives failures that are not an office::Error of their own the general Excel
 * failure number. Each save recalculates, writes the file, then republishes the items marked to
 * republish. SaveAs changes the name, path, format and read-only state only after the file is
 * written. Close can save first, then removes the workbook from the application.
 */
#include "office/excel/object_model/workbook.h"

#include <filesystem>

#include "office/excel/calc/failures.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/alert_prompts.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/publish_objects.h"
#include "office/excel/object_model/sheets.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace office::excel {
namespace fs = std::filesystem;
namespace {

// How the file calls number a failure that is not an office::Error of their own.
constexpr office::ForeignFailureNumbers kFileFailures{office::err::kExcelFailure,
                                                      office::err::kExcelFailure};

// The format a SaveAs format number writes, or nullopt for one it does not write.
std::optional<SaveFormat> SaveFormatOf(int number) {
  // Three format numbers write the same xlsx file; any other number gives nullopt, which SaveAs
  // turns into an error.
  switch (number) {
    case file_format::kWorkbookNormal:
    case file_format::kOpenXmlWorkbook:
    case file_format::kExcel8:
      return SaveFormat::kXlsx;
    case file_format::kCSV:
      return SaveFormat::kCsv;
    case file_format::kHtml:
      return SaveFormat::kHtml;
    default:
      return std::nullopt;
  }
}

// Publishes again the items that republish at every save.
void Republish(WorkbookData& workbook) {
  for (const PublishItem& item : workbook.publish_items)
    if (item.auto_republish) PublishItemPage(workbook, item);
}

}  // namespace

std::string Workbook::Name() const {
  d_->CheckOpen();
  return d_->name;
}

std::string Workbook::FullName() const {
  d_->CheckOpen();
  return d_->full_name;
}

std::string Workbook::Path() const {
  d_->CheckOpen();
  return d_->path;
}

void Workbook::Activate() {
  d_->CheckOpen();
  d_->app->active = d_;
}

void Workbook::Save() {
  d_->CheckOpen();
  // An empty path marks a workbook that was never written to disk, so Save has no file to write.
  if (d_->path.empty()) {
    throw office::Error(
        office::err::kExcelFailure,
        "The workbook " + d_->name + " has never been saved; give it a path with SaveAs.");
  }
  if (d_->read_only) {
    throw office::Error(
        office::err::kExcelFailure,
        "'" + d_->name + "' is read-only. To save a copy, use SaveAs with a new name.");
  }
  office::CallOnFile("save the file '" + d_->full_name + "'", kFileFailures, [&] {
    d_->CalculateBeforeSave();
    SaveWorkbookFile(d_->full_name, d_->content, d_->save_format);
    Republish(*d_);
  });
}

void Workbook::SaveAs(const std::string& path, std::optional<int> format,
                      std::optional<bool> /*ReadOnlyRecommended*/,
                      std::optional<bool> /*CreateBackup*/) {
  d_->CheckOpen();
  // No format means xlsx; a given format that SaveFormatOf does not know yields nullopt and the
  // error below.
  const std::optional<SaveFormat> written =
      format ? SaveFormatOf(*format) : std::optional<SaveFormat>(SaveFormat::kXlsx);
  if (!written) {
    throw office::Error(office::err::kExcelFailure,
                        "SaveAs method of Workbook class failed: file format " +
                            std::to_string(*format) + " is not available.");
  }
  office::CallOnFile("save the file '" + path + "'", kFileFailures, [&] {
    std::error_code ec;
    // The error_code overload of absolute does not throw here; the result is normalised, so the
    // comparison below sees one spelling of the path.
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    for (const WorkbookPtr& other : d_->app->workbooks) {
      // Workbooks with no path are unsaved and cannot clash, and the workbook being saved may keep
      // its own file.
      if (other != d_ && !other->path.empty() && platform::SameFile(other->full_name, full)) {
        ThrowExcelFailure(
            "You cannot save this workbook with the same name as another open workbook or "
            "add-in. Choose a different name, or close the other workbook or add-in before "
            "saving. ('" +
            full + "')");
      }
    }
    const std::string name = fs::path(full).filename().string();
    // A link at the path counts as a file there, even one whose target is missing: the save
    // would write wherever it points.
    std::error_code exists_error;
    // The replace question is asked only when alerts are on and a prompts object is installed;
    // otherwise an existing file is overwritten without asking.
    if (d_->app->display_alerts && d_->app->prompts &&
        fs::exists(fs::symlink_status(full, exists_error)) &&
        !d_->app->prompts->Confirm(ReplaceQuestion(name))) {
      ThrowExcelFailure("Method 'SaveAs' of object '_Workbook' failed: the file '" + full +
                        "' was not replaced.");
    }
    // The book's state is updated only after the file is written, so a failed write leaves the
    // name, path and format as they were.
    d_->CalculateBeforeSave();
    SaveWorkbookFile(full, d_->content, *written);
    d_->save_format = *written;
    d_->full_name = full;
    d_->name = name;
    d_->path = fs::path(full).parent_path().string();
    // Called only once name and path already hold the new values.
    d_->NameBook();
    d_->read_only = false;
    Republish(*d_);
  });
}

void Workbook::Close(std::optional<bool> SaveChanges) {
  d_->CheckOpen();
  office::CallOnFile("close the workbook '" + d_->name + "'", kFileFailures, [&] {
    // Save throws for a workbook that was never saved, so Close(true) on such a workbook never
    // reaches Forget and the workbook stays open.
    if (SaveChanges.value_or(false)) Save();
    d_->app->Forget(d_);
  });
}

excel::Sheets Workbook::Sheets() const {
  d_->CheckOpen();
  return excel::Sheets(d_);
}

excel::Sheets Workbook::Worksheets() const {
  return Sheets();
}

excel::Names Workbook::Names() const {
  d_->CheckOpen();
  return excel::Names(d_, std::nullopt);
}

void Workbook::SaveCopyAs(const std::string& path) {
  d_->CheckOpen();
  office::CallOnFile("save a copy as '" + path + "'", kFileFailures, [&] {
    d_->CalculateBeforeSave();
    // A copy leaves the book's name, path and save format untouched, so later Save calls still
    // write the old file.
    SaveWorkbookFile(platform::AbsolutePath(path), d_->content, d_->save_format);
  });
}

void Workbook::Reload() {
  d_->CheckOpen();
  // A book with no path has no file, and one saved as HTML is refused as having no workbook file
  // either.
  if (d_->path.empty() || d_->save_format == SaveFormat::kHtml) {
    ThrowExcelFailure("The workbook " + d_->name +
                      " has no workbook file to read again; save it as a workbook first.");
  }
  office::CallOnFile("open the file '" + d_->full_name + "'", kFileFailures, [&] {
    ApplicationState& app = *d_->app;
    SaveFormat format = SaveFormat::kXlsx;
    // LoadWorkbookFile reports the file's format through `format`, which becomes the format that
    // later Save calls write.
    WorkbookContent content = LoadWorkbookFile(d_->full_name, app.engine, app.conversion, &format);
    d_->content = std::move(content);
    d_->NameBook();
    d_->save_format = format;
    // The reloaded book is recalculated unless calculation is set to manual.
    if (app.engine.Calculation() != CalculationMode::kManual) d_->book().Calculate();
  });
}

excel::PublishObjects Workbook::PublishObjects() const {
  d_->CheckOpen();
  return excel::PublishObjects(d_);
}

bool Workbook::PrecisionAsDisplayed() const {
  d_->CheckOpen();
  return d_->book().PrecisionAsDisplayed();
}

void Workbook::PrecisionAsDisplayed(bool on) {
  d_->CheckOpen();
  d_->book().SetPrecisionAsDisplayed(on);
}

}  // namespace office::excel
