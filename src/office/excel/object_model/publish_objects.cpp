/*
 * Manages web publishing. PublishObjects::Add checks its arguments and appends a PublishItem to
 * the workbook's list. A PublishObject refers to an item by its zero-based index and reaches it
 * through Item(), which checks that the workbook is open. Publish refuses an existing file unless
 * Create is true, then PublishItemPage renders the sheet as HTML and writes it to the item's file.
 */
#include "office/excel/object_model/publish_objects.h"

#include <filesystem>

#include "office/excel/calc/failures.h"
#include "office/excel/files/html_writer.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace office::excel {
namespace fs = std::filesystem;

void PublishItemPage(WorkbookData& workbook, const PublishItem& item) {
  if (!workbook.book().FindSheet(item.sheet))
    ThrowExcelFailure("The sheet of the published item '" + item.div_id + "' no longer exists.");
  // An untitled item takes its file's stem as the title: "out/report.htm" gives "report".
  const std::string title =
      item.title.empty() ? fs::path(item.filename).stem().string() : item.title;
  const std::string page = WriteHtmlSheet(workbook.content, item.sheet, item.div_id, title);
  // A write failure is rethrown as an Excel failure that names the file and carries the platform
  // error's description.
  try {
    platform::WriteFileAtomically(item.filename, page);
  } catch (const office::Error& e) {
    ThrowExcelFailure("Cannot access '" + item.filename + "'. " + e.Description());
  }
}

PublishItem& PublishObject::Item() const {
  wb_->CheckOpen();
  // Returns a reference into publish_items, so the AutoRepublish setter changes the stored item
  // itself.
  return wb_->publish_items[index_];
}

void PublishObject::Publish(std::optional<bool> Create) {
  const PublishItem& item = Item();
  std::error_code ec;
  // A failed existence check sets ec and reads as no file, so the write is then attempted.
  if (!Create.value_or(false) && fs::exists(item.filename, ec)) {
    ThrowExcelFailure("The page '" + item.filename +
                      "' exists; publish with Create True to replace it.");
  }
  PublishItemPage(*wb_, item);
}

bool PublishObject::AutoRepublish() const {
  return Item().auto_republish;
}

void PublishObject::AutoRepublish(bool on) {
  Item().auto_republish = on;
}

std::string PublishObject::Filename() const {
  return Item().filename;
}

std::string PublishObject::DivID() const {
  return Item().div_id;
}

PublishObject PublishObjects::Add(int SourceType, const std::string& Filename,
                                  const std::string& Sheet, const std::string& Source, int HtmlType,
                                  const std::string& DivID, const std::string& Title) {
  wb_->CheckOpen();
  if (SourceType != publish::kSourceSheet || !Source.empty() || HtmlType != publish::kHtmlStatic) {
    ThrowExcelFailure(
        "Add method of PublishObjects class failed: only a whole sheet published as a static "
        "page is supported.");
  }
  const std::optional<SheetId> sheet = wb_->book().FindSheet(Sheet);
  if (!sheet)
    ThrowExcelFailure("Add method of PublishObjects class failed: no sheet '" + Sheet + "'.");
  wb_->publish_items.push_back(
      PublishItem{platform::AbsolutePath(Filename), *sheet, DivID, Title, false});
  return PublishObject(wb_, wb_->publish_items.size() - 1);
}

int PublishObjects::Count() const {
  wb_->CheckOpen();
  return static_cast<int>(wb_->publish_items.size());
}

PublishObject PublishObjects::Item(int index) const {
  // The 1-based index is bounds-checked against Count, which also checks that the workbook is
  // open.
  if (index < 1 || index > Count()) ThrowSubscriptOutOfRange();
  return PublishObject(wb_, static_cast<std::size_t>(index - 1));
}

}  // namespace office::excel
