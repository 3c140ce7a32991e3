// A book of the calculation engine alone, with one sheet, for benchmarks that fill it in code.
#pragma once

#include <memory>

#include "office/excel/calc/book.h"

namespace bench_files {

struct BenchBook {
  office::excel::CalcEngine engine;
  office::excel::Book book{engine};
  office::excel::SheetId sheet = 0;
};

// A manual-calculation book with one empty sheet.
inline std::unique_ptr<BenchBook> EmptyBook() {
  auto wb = std::make_unique<BenchBook>();
  wb->engine.SetCalculation(office::excel::CalculationMode::kManual);
  wb->sheet = wb->book.AddSheet("Sheet1");
  return wb;
}

}  // namespace bench_files
