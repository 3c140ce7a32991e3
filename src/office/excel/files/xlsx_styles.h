// XlsxStyles: the styles part of a workbook package as far as the engine reads and extends it:
// the number format, the boldness and the look (alignment, font, bottom border, fill) of each
// cell format; everything else in the part (other borders, cell styles, colours) is kept as it
// was read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "office/excel/files/cell_format.h"

namespace office::excel {

class XlsxStyles {
 public:
  // A minimal style sheet: one font, the two fills and the border the format requires, and the
  // default cell format.
  XlsxStyles();
  // The styles part read from XML; a style sheet that lacks the cell formats gives the minimal
  // one. Throws office::Error 1004 (a damaged workbook) for XML that does not parse or is no style
  // sheet: its cells' formats would be lost, and with them the part at the next save.
  static XlsxStyles Parse(std::string_view xml);

  // The number format code of a cell format ("General" for an unknown index or format id).
  std::string NumberFormatOf(int xf) const;
  // Whether a cell format's font is bold (false for an unknown index).
  bool BoldOf(int xf) const;
  // The look of a cell format (that of the default one for an unknown index).
  CellFormat FormatOf(int xf) const;
  // The look of every cell format, by index.
  const std::vector<CellFormat>& CellFormats() const { return looks_; }
  // The index of a cell format that looks like `base` (-1: the default) with this number format
  // code and boldness and the members `changes` sets; added, with its font, fill, border and
  // number format, when none exists yet.
  int FormatFor(int base, const std::string& code, bool bold, const CellFormat* changes = nullptr);
  // The part as XML text.
  std::string Serialize() const;

 private:
  void Index();
  pugi::xml_node Child(const char* name);

  std::unique_ptr<pugi::xml_document> doc_;
  std::map<int, std::string> codes_;  // number format id -> code (the file's own formats)
  std::vector<bool> font_bold_;
  struct Xf {
    int num_fmt = 0;
    int font = 0;
  };
  std::vector<Xf> xfs_;
  std::map<std::tuple<int, std::string, bool, CellFormat>, int> made_;
  // The looks: of each font, fill and border element, and of each cell format.
  std::vector<CellFormat> font_looks_, fill_looks_, border_looks_, looks_;
  // Adds an element for the members of `changes` of one kind to the list `list` (a copy of the
  // element at `base`) and returns its index.
  int AddFont(int base, bool bold, const CellFormat& look);
  int AddFill(const CellFormat& look);
  int AddBorder(int base, const CellFormat& look);
};

// The code of a built-in number format id ("0.00" for 2), or "" for an id that has none.
std::string BuiltinNumberFormat(int id);

}  // namespace office::excel
