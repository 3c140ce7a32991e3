// A link source that answers LINK fields from a workbook held in memory, so that documents written
// beside a workbook show its cells' display texts before any update.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "office/common/link_source.h"
#include "office/excel/calc/book.h"

namespace tools {

// A link's item as a sheet name and a cell: "Sheet!R3C2" (or 'Sheet name'!R3C2); nullopt for any
// other item (a range, A1 notation, a name).
struct CellItem {
  std::string sheet;
  office::excel::CellAddress at;
};
std::optional<CellItem> ParseCellItem(std::string_view item);

class BookLinkSource : public office::LinkSource {
 public:
  // Answers links whose file is workbook_path from the book, which must outlive the source.
  BookLinkSource(const office::excel::Book& book, std::string workbook_path);
  // The display text of the cell the item names; no text, with the reason, for another file, an
  // item that is not one cell, or a sheet the book lacks.
  office::LinkAnswer Resolve(const office::LinkRequest& request) override;

 private:
  const office::excel::Book& book_;
  std::string workbook_path_;
};

}  // namespace tools
