#include "book_link_source.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(ParseCellItem, TakesOneCellInR1C1NotationAfterTheSheetName) {
  struct Case {
    std::string item;
    bool ok;
    std::string sheet;
    int row, col;
  };
  const Case cases[] = {
      {"Bonds!R3C2", true, "Bonds", 2, 1},
      {"'Two words'!R10C12", true, "Two words", 9, 11},
      {"Bonds!r1c1", true, "Bonds", 0, 0},
      {"Bonds!B3", false, "", 0, 0},
      {"R3C2", false, "", 0, 0},
      {"Bonds!R0C1", false, "", 0, 0},
      {"Bonds!R3C2:R4C2", false, "", 0, 0},
      {"Bonds!R3", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    const auto cell = ParseCellItem(c.item);
    ASSERT_EQ(cell.has_value(), c.ok) << c.item;
    if (!cell) continue;
    EXPECT_EQ(cell->sheet, c.sheet);
    EXPECT_EQ(cell->at.row, c.row);
    EXPECT_EQ(cell->at.col, c.col);
  }
}

TEST(BookLinkSource, AnswersTheCellsDisplayTextForItsOwnFileOnly) {
  office::excel::CalcEngine engine;
  office::excel::Book book(engine);
  const office::excel::SheetId sheet = book.AddSheet("Bonds");
  book.SetFormula(sheet, {2, 1}, "=1234.5*2");
  book.SetNumberFormat(sheet, {2, 1}, "$#,##0.00");
  BookLinkSource source(book, "/tb/DFIN/DFIN.xls");

  office::LinkRequest request{"Excel.Sheet.8", "/tb/DFIN/DFIN.xls", "", "Bonds!R3C2"};
  EXPECT_EQ(source.Resolve(request).text, "$2,469.00");
  request.file = "/tb//DFIN/./DFIN.xls";
  EXPECT_EQ(source.Resolve(request).text, "$2,469.00");

  for (const auto& [file, item] :
       {std::pair{"/tb/Other.xls", "Bonds!R3C2"}, std::pair{"/tb/DFIN/DFIN.xls", "Stocks!R3C2"},
        std::pair{"/tb/DFIN/DFIN.xls", "Bonds!B3"}}) {
    const office::LinkAnswer answer = source.Resolve({"Excel.Sheet.8", file, "", item});
    EXPECT_FALSE(answer.text.has_value()) << file << " " << item;
    EXPECT_FALSE(answer.error.empty());
  }
}

}  // namespace
}  // namespace tools
