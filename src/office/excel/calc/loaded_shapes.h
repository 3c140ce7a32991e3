// LoadedShapes: the trees of the formulas a book has read from a file so far, found by their
// shape, so that formulas alike in R1C1 notation are parsed once and share one tree. A text is
// found by its shape key; a text that is the formula read last in its column filled down is told
// so by comparing the two texts, without a key.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/cell_address.h"
#include "office/excel/calc/formula.h"

namespace office::excel {

class LoadedShapes {
 public:
  // The tree of a formula alike to `text` (A1 notation, without "=", in cell `at` of `sheet`)
  // read before, or null when none was. The text is remembered as it is given: it must live as
  // long as the shapes are kept (until Clear).
  std::shared_ptr<const Formula> Find(SheetId sheet, CellAddress at, std::string_view text);
  // Keeps the tree parsed for the text last given to Find, which found none.
  void Keep(std::shared_ptr<const Formula> tree);
  // Forgets every tree.
  void Clear();

 private:
  // The formula read last in a column, with where its references spell their rows.
  struct Column {
    SheetId sheet = kHostSheet;
    int row = -1;  // none
    std::string_view text;
    std::vector<RowSpelling> rows;
    std::shared_ptr<const Formula> tree;
  };
  void Remember(std::shared_ptr<const Formula> tree);

  std::unordered_map<std::string, std::shared_ptr<const Formula>> by_key_;
  std::vector<Column> columns_;  // by column
  // The text last given to Find: where it stands, its key (when it has one) and its rows.
  SheetId sheet_ = kHostSheet;
  CellAddress at_;
  std::string_view text_;
  bool keyed_ = false;
  std::string key_;
  std::vector<RowSpelling> rows_;
};

}  // namespace office::excel
