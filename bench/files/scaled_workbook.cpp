#include "scaled_workbook.h"

#include "office/common/zip_package.h"
#include "platform/error.h"

namespace bench_files {

std::string RowFormula(int row, int column) {
  const std::string r = std::to_string(row + 1);
  switch (column) {
    case 0:
      return "RAND()";
    case 1:
      return "A" + r + "*2+1";
    case 2:
      return row == 0 ? "B1" : "C" + std::to_string(row) + "+B" + r;
    case 3:
      return "SUM(A" + r + ":C" + r + ")";
    default:
      return "IF(B" + r + ">2,ROUND(B" + r + ",2),LEN(VLOOKUP(A" + r + ",$J$1:$K$10,2)))";
  }
}

std::string OneSheetWorkbook(const std::string& sheet_data) {
  const std::string ns =
      R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string content_type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  return office::WriteZip(
      {{"[Content_Types].xml",
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType=")" +
            content_type +
            R"(sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType=")" +
            content_type + R"(worksheet+xml"/></Types>)"},
       {"_rels/.rels", rels + R"(<Relationship Id="rId1" Type=")" + type +
                           R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
       {"xl/workbook.xml",
        "<workbook" + ns +
            R"(><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
       {"xl/_rels/workbook.xml.rels",
        rels + R"(<Relationship Id="rId1" Type=")" + type +
            R"(worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns + "><sheetData>" + sheet_data + "</sheetData></worksheet>"}},
      office::err::kExcelFailure);
}

std::string UncalculatedWorkbook(int rows) {
  const char* columns[] = {"A", "B", "C", "D", "E"};
  std::string data;
  data.reserve(static_cast<std::size_t>(rows) * 240);
  for (int r = 0; r < rows; ++r) {
    const std::string row = std::to_string(r + 1);
    data += "<row r=\"" + row + "\">";
    for (int col = 0; col < kFormulaColumns; ++col)
      data +=
          std::string("<c r=\"") + columns[col] + row + "\"><f>" + RowFormula(r, col) + "</f></c>";
    if (r < 10) {
      data += "<c r=\"J" + row + "\"><v>" + std::to_string(r / 10.0) + "</v></c>";
      data += "<c r=\"K" + row + "\" t=\"inlineStr\"><is><t>band " + std::to_string(r) +
              "</t></is></c>";
    }
    data += "</row>";
  }
  return OneSheetWorkbook(data);
}

}  // namespace bench_files
