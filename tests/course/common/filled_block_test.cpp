// A template's block grown at once leaves the workbook byte for byte as growing it one line at a
// time does: every course template and block the operations grow, with rows and columns on one
// sheet and columns on two sheets in turn.
#include "course/common/filled_block.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "course_template_analyzer.h"
#include "course_templates.h"
#include "office/common/zip_package.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "support/temp_dir.h"

namespace course {
namespace {

namespace xl = office::excel;
using corvane::testing::TempDir;

// Rows of the active sheet, or of the sheet named, one at a time.
void RowsOneAtATime(xl::Application& excel, int row, int count) {
  for (int n = 0; n < count; ++n) {
    excel.Rows(row).Select();
    excel.Selection().Insert(xl::kShiftDown);
    excel.Selection().FillDown();
  }
}

// A column block of a sheet: the column inserted at, the cell active then, and the pair filled.
struct ColumnBlock {
  const char* sheet;
  const char* column;
  const char* cell;
  const char* pair;
  const char* pair_cell;
};

void ColumnOneAtATime(xl::Application& excel, const ColumnBlock& b) {
  excel.ActiveWorkbook().Sheets().Item(b.sheet).Select();
  excel.Columns(b.column).Select();
  excel.Range(b.cell).Activate();
  excel.Selection().Insert(xl::kShiftRight);
  excel.Columns(b.pair).Select();
  excel.Range(b.pair_cell).Activate();
  excel.Selection().FillRight();
}

void ColumnsAtOnce(xl::Application& excel, const ColumnBlock& b, int count) {
  excel.ActiveWorkbook().Sheets().Item(b.sheet).Select();
  InsertFilledColumns(excel, excel.Range(b.cell).Column(), count);
  excel.Columns(b.pair).Select();
  excel.Range(b.pair_cell).Activate();
}

struct Case {
  const char* what;
  void (*build)(const std::string& path);
  const char* sheet;  // selected first; null: the sheet active on opening
  int row;            // 0: no rows grown
  std::vector<ColumnBlock> columns;
};

const ColumnBlock kRawData = {"RawData", "O", "O8", "N:O", "O8"};
const ColumnBlock kAnalysis = {"Analysis", "M", "M8", "L:M", "L8"};

TEST(FilledBlock, GrowingAtOnceSavesWhatGrowingOneLineAtATimeSaves) {
  const Case cases[] = {
      {"roster students", tools::BuildRosterTemplate, nullptr, 9, {}},
      {"lab students", tools::BuildLabTemplate, nullptr, 12, {}},
      {"courier students", tools::BuildCourierTemplate, nullptr, 8, {}},
      {"analyzer records", tools::BuildAnalyzerTemplate, "RawData", 13, {}},
      {"six-key analyzer records", tools::BuildAnalyzer6Template, "RawData", 17, {}},
      {"analyzer questions", tools::BuildAnalyzerTemplate, nullptr, 0, {kRawData, kAnalysis}},
      {"six-key analyzer questions",
       tools::BuildAnalyzer6Template,
       nullptr,
       0,
       {kRawData, kAnalysis}},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = dir.File("template.xls");
    c.build(source);
    for (const int count : {1, 2, 7}) {
      SCOPED_TRACE(count);
      const auto grow = [&](bool at_once, const std::string& target) {
        xl::Application excel;
        auto book = excel.Workbooks().Open(source);
        if (c.sheet) book.Sheets().Item(c.sheet).Select();
        if (c.row > 0) {
          if (at_once) {
            InsertFilledRows(excel, c.row, count);
          } else {
            RowsOneAtATime(excel, c.row, count);
          }
        }
        if (!c.columns.empty()) {
          if (at_once) {
            for (const ColumnBlock& b : c.columns) ColumnsAtOnce(excel, b, count);
          } else {
            for (int n = 0; n < count; ++n) {
              for (const ColumnBlock& b : c.columns) ColumnOneAtATime(excel, b);
            }
          }
        }
        book.SaveAs(target);
        // The parts, not the archive: its entries carry the time they were written.
        return office::ReadZip(TempDir::ReadFile(target), 1);
      };
      const office::ZipParts one_at_a_time = grow(false, dir.File("one.xls"));
      EXPECT_TRUE(one_at_a_time == grow(true, dir.File("block.xls")));
    }
  }
}

}  // namespace
}  // namespace course
