// Every workbook the tests and the shipped data hold, and those built here as other programs and
// hostile files shape them, opened, saved, reopened and saved again: each reading holds the
// values and formulas of the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "excel_test_support.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"
#include "workbook_fixtures.h"

namespace office::excel::testing {
namespace {

// What a reading holds, by "Sheet!A1" (and "name:Scope!Name" for names): a cell's value and the
// formula a file stores for it. A volatile formula's value is left out: it draws anew.
using Reading = std::map<std::string, std::string>;

// The workbook as opening it in automatic calculation shows it.
Reading Read(const WorkbookContent& content) {
  Book& book = *content.book;
  book.Calculate();
  Reading reading;
  for (int i = 0; i < book.SheetCount(); ++i) {
    const Sheet& sheet = book.SheetAt(i);
    const auto layout = content.layouts.find(sheet.Id());
    sheet.ForEachIn(0, 0, kMaxRows - 1, kMaxColumns - 1, [&](int row, int col, const Cell& cell) {
      std::string& entry = reading[sheet.Name() + "!" + A1Text({row, col})];
      const bool is_volatile = cell.HasFormula() && book.FormulaAt(cell.formula).is_volatile;
      if (!is_volatile) entry = Describe(cell.value);
      entry += " =" + book.FileFormulaText(sheet.Id(), {row, col}).value_or("");
    });
    if (layout == content.layouts.end()) continue;
    for (const auto& [key, text] : layout->second.kept_formulas)
      reading[sheet.Name() + "!" + A1Text(CellOfKey(key))] += " kept " + text;
  }
  for (const DefinedName& name : book.Names())
    reading["name:" + std::to_string(name.scope) + "!" + name.name] =
        book.NameRefersTo(name.name, name.scope, FunctionNames::kStored).value_or("");
  for (const KeptName& name : content.kept_names)
    reading["name:" + std::to_string(name.local_sheet) + "!" + name.name] = name.refers_to;
  return reading;
}

void ExpectSameReading(const Reading& first, const Reading& again, const std::string& when) {
  for (const auto& [key, entry] : first) {
    const auto found = again.find(key);
    EXPECT_TRUE(found != again.end() && found->second == entry)
        << key << " " << when << ": " << entry << " became "
        << (found == again.end() ? "nothing" : found->second);
  }
  for (const auto& [key, entry] : again)
    EXPECT_TRUE(first.count(key)) << key << " " << when << " appeared: " << entry;
}

void ExpectStableRoundTrip(const std::string& bytes, const std::string& name) {
  SCOPED_TRACE(name);
  CalcEngine engine;
  WorkbookContent content = ReadXlsx(bytes, engine);
  const Reading first = Read(content);
  ASSERT_FALSE(first.empty());
  std::string saved = WriteXlsx(content);
  for (int round = 1; round <= 2; ++round) {
    CalcEngine again_engine;
    WorkbookContent again = ReadXlsx(saved, again_engine);
    ExpectSameReading(first, Read(again), "after save " + std::to_string(round));
    saved = WriteXlsx(again);
  }
}

// The workbook files of the shipped data and of the tests' fixtures.
std::vector<std::filesystem::path> ShippedWorkbooks() {
  std::vector<std::filesystem::path> found;
  for (const char* folder : {CORVANE_SHIPPED_DATA, CORVANE_EXCEL_FIXTURES}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".xlsx" || ext == ".xls" || ext == ".xlsm"))
        found.push_back(entry.path());
    }
  }
  return found;
}

TEST(WorkbookRoundTrip, EveryShippedWorkbookReadsTheSameAfterTwoSaves) {
  const std::vector<std::filesystem::path> files = ShippedWorkbooks();
  ASSERT_GE(files.size(), 2u);
  for (const std::filesystem::path& file : files) {
    const std::string bytes = platform::ReadWholeFile(file.string());
    // Only what is a package here: a legacy file would first go through LibreOffice.
    if (DetectWorkbookFormat(bytes) != WorkbookFormat::kOoxml) continue;
    ExpectStableRoundTrip(bytes, file.filename().string());
  }
}

TEST(WorkbookRoundTrip, EveryBuiltWorkbookReadsTheSameAfterTwoSaves) {
  for (const BuiltWorkbook& book : KeptResultWorkbooks())
    ExpectStableRoundTrip(book.bytes, book.name);
}

}  // namespace
}  // namespace office::excel::testing
