/*
 * Implements Name and Names over the workbook's Book, and each member first checks that the
 * workbook is open. A defined name is identified by its bare text plus a scope, which is a sheet
 * id or kHostSheet for a workbook-level name. A Name keeps only that pair, so it reads the book
 * again on every call. Names optionally narrows the book's list to one sheet and matches the
 * listed text "Sheet!name" without regard to case.
 */
#include "office/excel/object_model/names.h"

#include "office/excel/calc/failures.h"
#include "office/excel/calc/range_address.h"
#include "office/excel/object_model/range.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

// Workbook-level names list bare, and a sheet-level one is prefixed with its sheet's name and "!".
// A sheet-level name on sheet Data named Rate gives "Data!Rate", and "#REF!Rate" once that sheet
// id no longer resolves.
std::string ListedName(Book& book, const DefinedName& d) {
  if (d.scope == kHostSheet) return d.name;
  const Sheet* sheet = book.FindSheet(d.scope);
  return (sheet ? sheet->Name() : std::string("#REF")) + "!" + d.name;
}

}  // namespace

std::string Name::NameText() const {
  wb_->CheckOpen();
  if (scope_ == kHostSheet) return name_;
  const Sheet* sheet = wb_->book().FindSheet(scope_);
  return (sheet ? sheet->Name() : std::string("#REF")) + "!" + name_;
}

std::string Name::RefersTo() const {
  wb_->CheckOpen();
  auto text = wb_->book().NameRefersTo(name_, scope_);
  if (!text) ThrowExcelFailure("Application-defined or object-defined error");
  return *text;
}

excel::Range Name::RefersToRange() const {
  wb_->CheckOpen();
  Book& book = wb_->book();
  // A sheet-level name resolves from its own sheet and a workbook-level one from the active sheet.
  // That same sheet fills in an area that carries no sheet of its own.
  const SheetId from = scope_ != kHostSheet ? scope_ : book.SheetAt(wb_->content.active_sheet).Id();
  auto ref = book.ResolveName(name_, from);
  if (!ref || ref->areas.empty()) ThrowExcelFailure("Application-defined or object-defined error");
  Area area = ref->areas.front();
  if (area.sheet == kHostSheet) area.sheet = from;
  return excel::Range(wb_, area.sheet, area);
}

void Name::Delete() {
  wb_->CheckOpen();
  if (!wb_->book().DeleteName(name_, scope_))
    ThrowExcelFailure("Application-defined or object-defined error");
}

int Names::Count() const {
  wb_->CheckOpen();
  int n = 0;
  for (const DefinedName& d : wb_->book().Names())
    if (!sheet_ || d.scope == *sheet_) ++n;
  return n;
}

excel::Name Names::Item(const std::string& name) const {
  wb_->CheckOpen();
  Book& book = wb_->book();
  for (const DefinedName& d : book.Names()) {
    if (sheet_ && d.scope != *sheet_) continue;
    // Within a sheet's Names the bare name also matches, so "Rate" and "Sheet1!Rate" find the same
    // entry.
    if (platform::EqualsNoCase(ListedName(book, d), name) ||
        (sheet_ && platform::EqualsNoCase(d.name, name)))
      return excel::Name(wb_, d.name, d.scope);
  }
  ThrowExcelFailure("Application-defined or object-defined error");
}

excel::Name Names::Item(int index) const {
  wb_->CheckOpen();
  int n = 0;
  for (const DefinedName& d : wb_->book().Names()) {
    if (sheet_ && d.scope != *sheet_) continue;
    if (++n == index) return excel::Name(wb_, d.name, d.scope);
  }
  ThrowExcelFailure("Application-defined or object-defined error");
}

excel::Name Names::Add(const std::string& name, const std::string& refers_to) {
  wb_->CheckOpen();
  Book& book = wb_->book();
  std::string bare = name;
  SheetId scope = sheet_.value_or(kHostSheet);
  // rfind takes the last "!", and surrounding quotes are dropped from the sheet part. For example,
  // "'My Sheet'!Rate" gives sheet My Sheet and name Rate.
  if (const std::size_t bang = name.rfind('!'); bang != std::string::npos) {
    std::string sheet = name.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'')
      sheet = sheet.substr(1, sheet.size() - 2);
    auto id = book.FindSheet(sheet);
    if (!id) ThrowExcelFailure("The name that you entered is not valid: " + name);
    scope = *id;
    bare = name.substr(bang + 1);
  }
  // A formula without a leading "=" gets one: "Sheet1!$B$3" is stored as "=Sheet1!$B$3", and an
  // empty text as "=".
  book.DefineName(bare, refers_to.empty() || refers_to[0] != '=' ? "=" + refers_to : refers_to,
                  scope);
  return excel::Name(wb_, bare, scope);
}

}  // namespace office::excel
