// Sheets added, copied and deleted through the object model: the book's sheets, and beside them
// each sheet's layout and package part.
#include <algorithm>

#include "office/common/ooxml_package.h"
#include "office/excel/calc/failures.h"
#include "office/excel/files/sheet_part_copy.h"
#include "office/excel/object_model/shapes.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/utf8.h"

namespace office::excel {
namespace {

// Scans the book's sheets in order and returns the 0-based position of the one with this id, or -1
// when none has it. Delete calls it before DeleteSheet, so it gets the deleted sheet's old
// position.
int PositionOf(const Book& book, SheetId id) {
  for (int i = 0; i < book.SheetCount(); ++i)
    if (book.SheetAt(i).Id() == id) return i;
  return -1;
}

// The 0-based position a new sheet takes: before `before`, after `after`, or else `otherwise`.
int NewPosition(const WorkbookPtr& wb, const std::optional<Worksheet>& before,
                const std::optional<Worksheet>& after, int otherwise, const char* method) {
  // Both neighbours given is refused, and so is a neighbour from another workbook. With neither
  // given, `otherwise` is used. Example: after = the sheet whose Index() is 3 gives position 2,
  // and the new sheet goes to 3.
  if (before && after) ThrowExcelFailure(std::string(method) + " method failed");
  const std::optional<Worksheet>& at = before ? before : after;
  if (!at) return otherwise;
  if (at->Workbook() != wb) ThrowExcelFailure(std::string(method) + " method failed");
  const int position = at->Index() - 1;
  return before ? position : position + 1;
}

// "Sign-Up" → "Sign-Up (2)", "Sign-Up (2)" → "Sign-Up (3)": the first free number after the name
// without its own number, shortened to leave a sheet name of at most 31 characters.
std::string CopyName(const Book& book, const std::string& name) {
  std::string base = name;
  // A trailing " (…)" is dropped only when everything inside is digits. "Sign-Up (2)": size 11,
  // open 7, so the digits are substr(9, 1) = "2". "Plan (a)" and "Plan ()" keep their whole name,
  // so their copies are "Plan (a) (2)" and "Plan () (2)". An empty name fails rfind, so back() is
  // never reached.
  if (const std::size_t open = base.rfind(" ("); open != std::string::npos && base.back() == ')') {
    const std::string digits = base.substr(open + 2, base.size() - open - 3);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
      base.erase(open);
  }
  // Tries 2, 3, … until no sheet has the candidate name. The room is counted in bytes of the
  // std::string: " (2)" takes 4, so a longer base is cut by Utf8Prefix to fit in 27.
  for (int n = 2;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    const std::size_t room = 31 - suffix.size();
    const std::string candidate =
        (base.size() > room ? std::string(platform::Utf8Prefix(base, room)) : base) + suffix;
    if (!book.FindSheet(candidate)) return candidate;
  }
}

}  // namespace

// With no neighbour, the new sheet takes the active sheet's position, so it lands before the
// active sheet. The name starts at "Sheet<count+1>" and counts past names in use: with 3 sheets
// and a "Sheet4" already there, it is "Sheet5". The new sheet is then selected.
Worksheet Sheets::Add(std::optional<Worksheet> before, std::optional<Worksheet> after) {
  wb_->CheckOpen();
  Book& book = wb_->book();
  WorkbookContent& content = wb_->content;
  const int position = NewPosition(wb_, before, after, content.active_sheet, "Add");
  int number = book.SheetCount() + 1;
  while (book.FindSheet("Sheet" + std::to_string(number))) ++number;
  const SheetId id = book.InsertSheet("Sheet" + std::to_string(number), position);
  Worksheet sheet(wb_, id);
  sheet.Select();
  return sheet;
}

void Worksheet::Copy(std::optional<Worksheet> before, std::optional<Worksheet> after) {
  // The result is unused; the call comes first so that its checks run before anything in the book
  // changes.
  Data();
  // Copy refuses the no-neighbour case itself, so the `otherwise` of 0 it passes is never reached.
  if (!before && !after) ThrowExcelFailure("Copy method of Worksheet class failed");
  Book& book = wb_->book();
  WorkbookContent& content = wb_->content;
  const int position = NewPosition(wb_, before, after, 0, "Copy");
  const SheetId id = book.CopySheet(sheet_, CopyName(book, Name()), position);
  // A sheet with a layout entry gets its own copy of that layout. The package part is duplicated
  // by CopySheetPart, so the two sheets never share a part name. A sheet with no entry gives a
  // copy with none.
  if (auto it = content.layouts.find(sheet_); it != content.layouts.end()) {
    SheetLayout layout = it->second;
    layout.part = CopySheetPart(content, layout.part);
    content.layouts[id] = std::move(layout);
  }
  Worksheet(wb_, id).Select();
}

bool Worksheet::Delete() {
  Data();
  Book& book = wb_->book();
  WorkbookContent& content = wb_->content;
  // Checked before the prompt, so the last visible sheet fails even when the user would have said
  // yes.
  if (wb_->VisibleSheetsBesides(sheet_) == 0)
    ThrowExcelFailure(
        "Delete method of Worksheet class failed: a workbook must contain at least "
        "one visible worksheet.");
  const ApplicationState& app = *wb_->app;
  // The prompt is shown only when alerts are on and prompts are installed. A refusal returns false
  // with nothing changed.
  if (app.display_alerts && app.sheet_prompts && !app.sheet_prompts->ConfirmDelete(Name()))
    return false;
  const int position = PositionOf(book, sheet_);
  book.DeleteSheet(sheet_);
  if (auto it = content.layouts.find(sheet_); it != content.layouts.end()) {
    // The sheet's part and its relationships leave the package with it.
    const std::string part = it->second.part;
    // Removes the sheet's part and its relationships part from the package. An empty part name
    // matches no entry, so nothing is removed.
    std::erase_if(content.package, [&](const auto& entry) {
      return !part.empty() && (entry.first == part || entry.first == ooxml::RelsPartName(part));
    });
    content.layouts.erase(it);
  }
  // The sheet after it becomes active when it was; positions after it move up.
  if (content.active_sheet > position || content.active_sheet >= book.SheetCount())
    content.active_sheet = std::max(0, content.active_sheet - 1);
  // When the new active sheet is hidden, the first sheet that has no layout entry or a visible one
  // becomes active. A missing entry counts as visible.
  if (const auto& layout = content.layouts.find(book.SheetAt(content.active_sheet).Id());
      layout != content.layouts.end() && layout->second.visibility != SheetVisibility::kVisible) {
    for (int i = 0; i < book.SheetCount(); ++i) {
      auto it = content.layouts.find(book.SheetAt(i).Id());
      if (it == content.layouts.end() || it->second.visibility == SheetVisibility::kVisible) {
        content.active_sheet = i;
        break;
      }
    }
  }
  return true;
}

excel::Shapes Worksheet::Shapes() const {
  Data();
  return excel::Shapes(wb_, sheet_);
}

}  // namespace office::excel
