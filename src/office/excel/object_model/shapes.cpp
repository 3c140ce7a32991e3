/*
 * Wraps the shapes of one worksheet in handles that hold only the workbook, the sheet id and a
 * shape name. Every call looks the sheet up again through LayoutOf and works on the drawing part's
 * current list of shape names. A handle's calls throw once its workbook is closed, its sheet is
 * gone or the shape no longer has that name. Names match without regard to case.
 */
#include "office/excel/object_model/shapes.h"

#include "office/excel/calc/failures.h"
#include "office/excel/files/sheet_drawing.h"
#include "platform/case_folding.h"

namespace office::excel {
namespace {

// Every member goes through here first, so a closed workbook or a removed sheet fails before any
// drawing lookup.
SheetLayout& LayoutOf(const WorkbookPtr& wb, SheetId sheet) {
  wb->CheckOpen();
  if (!wb->book().FindSheet(sheet)) ThrowExcelFailure("The sheet of the shapes no longer exists.");
  return wb->content.Layout(sheet);
}

[[noreturn]] void ThrowNotFound(const std::string& name) {
  ThrowExcelFailure("The item with the specified name wasn't found: " + name);
}

}  // namespace

// Returns the stored spelling: a handle made with "textbox 1" reports "TextBox 1" if that is how
// the drawing holds it.
std::string Shape::Name() const {
  for (const std::string& n : ShapeNames(wb_->content, LayoutOf(wb_, sheet_)))
    if (platform::EqualsNoCase(n, name_)) return n;
  ThrowNotFound(name_);
}

void Shape::Name(const std::string& name) {
  if (name.empty()) ThrowExcelFailure("Unable to set the Name property of the Shape class");
  if (!RenameShape(wb_->content, LayoutOf(wb_, sheet_), name_, name)) ThrowNotFound(name_);
  // Updated only after the rename succeeded, so later calls on this handle find the shape under
  // its new name.
  name_ = name;
}

void Shape::Delete() {
  if (!DeleteShape(wb_->content, LayoutOf(wb_, sheet_), name_)) ThrowNotFound(name_);
}

std::string Characters::Text() const {
  const auto text = ShapeText(wb_->content, LayoutOf(wb_, sheet_), shape_);
  if (!text) ThrowNotFound(shape_);
  return *text;
}

void Characters::Text(const std::string& text) {
  if (!SetShapeText(wb_->content, LayoutOf(wb_, sheet_), shape_, text))
    ThrowExcelFailure("Unable to set the Text property of the Characters class");
}

int Shapes::Count() const {
  return static_cast<int>(ShapeNames(wb_->content, LayoutOf(wb_, sheet_)).size());
}

Shape Shapes::Item(const std::string& name) const {
  for (const std::string& n : ShapeNames(wb_->content, LayoutOf(wb_, sheet_)))
    if (platform::EqualsNoCase(n, name)) return Shape(wb_, sheet_, n);
  ThrowNotFound(name);
}

Shape Shapes::Item(int index) const {
  const auto names = ShapeNames(wb_->content, LayoutOf(wb_, sheet_));
  if (index < 1 || index > static_cast<int>(names.size()))
    ThrowExcelFailure("The index into the specified collection is out of bounds.");
  return Shape(wb_, sheet_, names[static_cast<std::size_t>(index - 1)]);
}

Shape Shapes::AddTextbox(int orientation, double left, double top, double width, double height) {
  SheetLayout& layout = LayoutOf(wb_, sheet_);
  const char* vertical = nullptr;
  switch (orientation) {
    case 1:
      vertical = "";
      break;
    case 2:
      vertical = "vert270";
      break;
    case 3:
      vertical = "vert";
      break;
    case 5:
      vertical = "wordArtVert";
      break;
    default:
      ThrowExcelFailure("AddTextbox method of Shapes class failed");
  }
  // Written as a negated conjunction so that a NaN, for which every comparison is false, is
  // rejected too.
  if (!(width >= 0 && height >= 0 && left >= 0 && top >= 0))
    ThrowExcelFailure("AddTextbox method of Shapes class failed");
  return Shape(wb_, sheet_,
               excel::AddTextBox(wb_->content, layout, vertical, left, top, width, height));
}

}  // namespace office::excel
