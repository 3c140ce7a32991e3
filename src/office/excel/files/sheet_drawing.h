// The shapes of a sheet, as its drawing part holds them: found and renamed by name, deleted, and
// text boxes added (with a drawing part of their own when the sheet has none). The part is edited
// in the workbook's package and written back with it; the engine draws nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/excel/files/workbook_content.h"

namespace office::excel {

// The names of the sheet's shapes, in the drawing's order (none without a drawing part).
std::vector<std::string> ShapeNames(const WorkbookContent& content, const SheetLayout& layout);
// Takes the first shape of that name (any case) out of the drawing; false when there is none.
bool DeleteShape(WorkbookContent& content, const SheetLayout& layout, std::string_view name);
// Renames the first shape named `name` (any case); false when there is none.
bool RenameShape(WorkbookContent& content, const SheetLayout& layout, std::string_view name,
                 const std::string& new_name);
// The text of the first shape of that name (any case), its paragraphs joined by line feeds; none
// when there is no such shape.
std::optional<std::string> ShapeText(const WorkbookContent& content, const SheetLayout& layout,
                                     std::string_view name);
// Replaces the text of the first shape of that name (any case) with one paragraph per line of the
// text (split at line feeds); false when there is no such shape or it holds no text.
bool SetShapeText(WorkbookContent& content, const SheetLayout& layout, std::string_view name,
                  const std::string& text);
// Adds an empty text box at `left` and `top` points from the sheet's corner, `width` by `height`
// points, its text running as `vertical` says in the file ("" for across), and returns its name
// ("TextBox" and its number). A sheet without a part or a drawing gets them.
std::string AddTextBox(WorkbookContent& content, SheetLayout& layout, const std::string& vertical,
                       double left, double top, double width, double height);

}  // namespace office::excel
