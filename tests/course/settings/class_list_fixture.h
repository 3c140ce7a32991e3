// Class-list workbooks as the wizard's tests build them: rows of cells given as text, where ""
// is a never-filled cell, "n:5" the number 5 and anything else that text exactly ("001" stays a
// text, and "'9" keeps its apostrophe, as downloaded lists hold them).
#pragma once

#include <string>
#include <vector>

#include "office/excel/calc/value.h"
#include "office/excel/object_model/application.h"

namespace course::testing {

using Cells = std::vector<std::string>;
using Rows = std::vector<Cells>;

// A cell's value as given: a text is typed behind an apostrophe, which keeps it as it is.
inline office::excel::Value CellValue(const std::string& cell) {
  if (cell.starts_with("n:")) return office::excel::Value::Number(std::stod(cell.substr(2)));
  return office::excel::Value::Text("'" + cell);
}

// Fills the active sheet from row 1 on.
inline void FillSheet(office::excel::Application& excel, const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c].empty()) continue;
      excel.ActiveSheet()
          .Cells(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
          .Value(CellValue(rows[r][c]));
    }
  }
}

// Writes a class-list workbook.
inline void WriteClassList(const std::string& path, const Rows& rows) {
  office::excel::Application excel;
  auto book = excel.Workbooks().Add();
  FillSheet(excel, rows);
  book.SaveAs(path);
}

// The active sheet's used cells as the fixture writes them, row by row up to the last cell.
inline Rows ReadSheet(office::excel::Application& excel) {
  const auto sheet = excel.ActiveSheet();
  const auto last = sheet.Cells().SpecialCells(11);
  Rows rows;
  for (int r = 1; r <= last.Row(); ++r) {
    Cells& cells = rows.emplace_back();
    for (int c = 1; c <= last.Column(); ++c) {
      const auto value = sheet.Cells(r, c).Value();
      cells.push_back(value.IsNumber() ? "n:" + office::excel::NumberToText(value.number())
                      : value.IsText() ? value.text()
                                       : std::string());
    }
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
  }
  return rows;
}

inline Rows ReadClassList(const std::string& path) {
  office::excel::Application excel;
  excel.Workbooks().Open(path);
  return ReadSheet(excel);
}

inline const Cells kHeadings = {"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL"};

// A student's row of a section: the ID carries the apostrophe that downloads put before it.
inline Cells Student(const std::string& name, const std::string& section) {
  return {"Spring 2010", name, "F" + name, "M", "'9" + name, section, name + "@uni.edu"};
}

}  // namespace course::testing
