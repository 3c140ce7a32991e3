// Feeds arbitrary text to the formula parser in both notations; what parses is written back,
// parsed again (it must give the same text) and calculated in a small workbook, in one cell and
// as an array formula over a few cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "office/excel/calc/book.h"
#include "platform/error.h"

namespace {

void Check(bool ok, const char* what, const std::string& detail) {
  if (!ok) {
    std::fprintf(stderr, "formula fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
  }
}

// Sets a formula that the engine wrote itself: it must be accepted.
void Reenter(office::excel::Book& book, office::excel::SheetId sheet, office::excel::CellAddress at,
             const std::string& text, office::excel::Notation notation) {
  try {
    book.SetFormula(sheet, at, text, notation);
  } catch (const office::Error& e) {
    Check(false, "a written formula was refused", text + " (" + e.Description() + ")");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the notation; the rest is the formula.
  office::excel::Notation notation =
      (data[0] & 1) ? office::excel::Notation::kR1C1 : office::excel::Notation::kA1;
  std::string text = "=" + std::string(reinterpret_cast<const char*>(data + 1), size - 1);

  office::excel::CalcEngine engine;
  engine.Random().Seed(1);
  engine.SetClock([] { return 45000.5; });
  engine.SetCalculation(office::excel::CalculationMode::kManual);
  office::excel::Book book(engine);
  office::excel::SheetId sheet = book.AddSheet("Sheet1");
  office::excel::SheetId other = book.AddSheet("My Sheet");
  for (int r = 0; r < 5; ++r) {
    book.SetValue(sheet, {r, 0}, office::excel::Value::Number(r * 1.5 - 2));
    book.SetValue(sheet, {r, 1}, office::excel::Value::Text(r % 2 ? "abc" : "7"));
  }
  book.SetValue(other, {0, 0}, office::excel::Value::Boolean(true));
  book.DefineName("nums", "=Sheet1!$A$1:$A$5");
  book.DefineName("rnd", "=RAND()");               // makes its readers volatile
  book.DefineName("loop", "=INDIRECT(\"loop\")");  // reaches itself

  const office::excel::CellAddress host{2, 3};
  try {
    book.SetFormula(sheet, host, text, notation);
  } catch (const office::Error& e) {
    Check(e.Number() == office::err::kExcelFailure, "refusal with the wrong number", text);
    return 0;
  }
  book.Calculate();
  auto formula = book.GetFormula(sheet, host, notation);
  Check(formula.has_value(), "an accepted formula was not kept", text);
  std::string written = *formula;
  // What was written reads back to the same formula.
  Reenter(book, sheet, {3, 3}, written, notation);
  Check(*book.GetFormula(sheet, {3, 3}, notation) == written, "round trip changed the formula",
        written);
  std::string a1 = *book.GetFormula(sheet, host, office::excel::Notation::kA1);
  Reenter(book, sheet, host, a1, office::excel::Notation::kA1);
  Check(*book.GetFormula(sheet, host, office::excel::Notation::kA1) == a1, "A1 round trip changed",
        a1);
  book.Calculate();
  (void)book.GetText(sheet, host);

  // The same formula over three rows and two columns, calculated as an array.
  const office::excel::Area cells{sheet, 0, 5, 2, 6};
  book.SetArrayFormula(sheet, cells, a1);
  book.Calculate();
  Check(book.GetFormula(sheet, {2, 6}) == book.GetFormula(sheet, {0, 5}),
        "the cells of an array formula show different formulas", a1);
  Check(book.ArrayFormulaCells(sheet, {1, 5}) == cells, "an array formula lost its cells", a1);
  for (int r = 0; r < 3; ++r) (void)book.GetText(sheet, {r, 6});
  return 0;
}
