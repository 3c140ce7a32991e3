#include "office/excel/object_model/workbook.h"

#include <filesystem>

#include "office/excel/calc/failures.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/sheets.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace office::excel {
namespace fs = std::filesystem;
namespace {

// How the file calls number a failure that is not an office::Error of their own.
constexpr office::ForeignFailureNumbers kFileFailures{office::err::kExcelFailure,
                                                      office::err::kExcelFailure};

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
  office::CallOnFile("save the file '" + d_->full_name + "'", kFileFailures,
                     [&] { SaveWorkbookFile(d_->full_name, d_->content); });
}

void Workbook::SaveAs(const std::string& path, std::optional<int> format) {
  d_->CheckOpen();
  if (format && *format != file_format::kWorkbookNormal &&
      *format != file_format::kOpenXmlWorkbook && *format != file_format::kExcel8) {
    throw office::Error(office::err::kExcelFailure,
                        "SaveAs method of Workbook class failed: file format " +
                            std::to_string(*format) + " is not available.");
  }
  office::CallOnFile("save the file '" + path + "'", kFileFailures, [&] {
    std::error_code ec;
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    for (const WorkbookPtr& other : d_->app->workbooks) {
      if (other != d_ && !other->path.empty() && platform::SameFile(other->full_name, full)) {
        ThrowExcelFailure(
            "You cannot save this workbook with the same name as another open workbook or "
            "add-in. Choose a different name, or close the other workbook or add-in before "
            "saving. ('" +
            full + "')");
      }
    }
    SaveWorkbookFile(full, d_->content);
    d_->full_name = full;
    d_->name = fs::path(full).filename().string();
    d_->path = fs::path(full).parent_path().string();
    d_->read_only = false;
  });
}

void Workbook::Close(std::optional<bool> SaveChanges) {
  d_->CheckOpen();
  office::CallOnFile("close the workbook '" + d_->name + "'", kFileFailures, [&] {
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

bool Workbook::PrecisionAsDisplayed() const {
  d_->CheckOpen();
  return d_->book().PrecisionAsDisplayed();
}

void Workbook::PrecisionAsDisplayed(bool on) {
  d_->CheckOpen();
  d_->book().SetPrecisionAsDisplayed(on);
}

}  // namespace office::excel
