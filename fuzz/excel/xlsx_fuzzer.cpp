// Feeds damaged workbook packages to the .xlsx reader. The first byte chooses what is damaged:
// the whole ZIP, or one part of a small valid package (workbook, sheet, styles, shared strings,
// relationships) replaced by the rest of the input. What reads must write, read back and
// calculate; the only failure allowed is office::Error 1004.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "office/common/zip_package.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "platform/error.h"

namespace {

const char* kNs =
    R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

office::ZipParts Template() {
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  return {
      {"[Content_Types].xml",
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels", rels + R"(<Relationship Id="rId1" Type=")" + type +
                          R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml",
       std::string("<workbook") + kNs +
           R"(><bookViews><workbookView activeTab="1"/></bookViews><sheets><sheet name="A" sheetId="1" r:id="rId1"/>)"
           R"(<sheet name="B" sheetId="2" state="hidden" r:id="rId2"/></sheets><definedNames>)"
           R"(<definedName name="Rate">B!$A$1</definedName><definedName name="L" localSheetId="0">A!$A$1:$B$2</definedName>)"
           R"(<definedName name="Ind">INDIRECT("Ind")</definedName><definedName name="Rnd">RAND()*Rate</definedName>)"
           R"(</definedNames><calcPr fullCalcOnLoad="1"/></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       rels + R"(<Relationship Id="rId1" Type=")" + type +
           R"(worksheet" Target="worksheets/sheet1.xml"/>)" + R"(<Relationship Id="rId2" Type=")" +
           type + R"(worksheet" Target="/xl/worksheets/sheet2.xml"/>)" +
           R"(<Relationship Id="rId3" Type=")" + type + R"(styles" Target="styles.xml"/>)" +
           R"(<Relationship Id="rId4" Type=")" + type +
           R"(sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml",
       std::string("<worksheet") + kNs +
           R"(><sheetViews><sheetView><selection activeCell="B2" sqref="B2:C3"/></sheetView></sheetViews>)"
           R"(<cols><col min="1" max="3" width="12"/></cols><sheetData><row r="1" ht="20" customHeight="1">)"
           R"(<c r="A1" s="1"><v>1.5</v></c><c r="B1" t="s"><v>0</v></c><c r="C1"><f>A1*Rate+SUM(L)</f><v>3</v></c></row>)"
           R"(<row r="2"><c r="A2"><f t="shared" ref="A2:A4" si="0">A1*2</f><v>3</v></c><c r="B2" t="e"><v>#N/A</v></c></row>)"
           R"(<row r="3"><c r="A3"><f t="shared" si="0"/></c><c r="B3" t="b"><v>1</v></c>)"
           R"(<c r="C3"><f>INDIRECT("Ind")+Rnd</f></c>)"
           R"(<c r="D3"><f t="array" ref="D3:E4">A1:A2*SUM(IF(A1:A3&gt;1,A1:A3))</f><v>3</v></c>)"
           R"(</row></sheetData>)"
           R"(<mergeCells><mergeCell ref="D1:E2"/></mergeCells></worksheet>)"},
      {"xl/worksheets/sheet2.xml",
       std::string("<worksheet") + kNs +
           R"(><sheetData><row><c><v>0.25</v></c><c t="inlineStr"><is><t>x</t></is></c></row></sheetData></worksheet>)"},
      {"xl/styles.xml",
       std::string("<styleSheet") + kNs +
           R"(><numFmts><numFmt numFmtId="164" formatCode="0.00%"/></numFmts><fonts><font/><font><b/></font></fonts>)"
           R"(<cellXfs><xf numFmtId="0" fontId="0"/><xf numFmtId="164" fontId="1"/></cellXfs></styleSheet>)"},
      {"xl/sharedStrings.xml", std::string("<sst") + kNs + R"(><si><t>text</t></si></sst>)"},
  };
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "xlsx fuzzer: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 200000) return 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string bytes;
  office::ZipParts parts = Template();
  const std::size_t choice = data[0] % (parts.size() + 1);
  if (choice == parts.size()) {
    bytes = input;
  } else {
    parts[choice].second = input;
    bytes = office::WriteZip(parts, 1004);
  }
  office::excel::CalcEngine engine;
  engine.SetCalculation(office::excel::CalculationMode::kManual);
  std::string written;
  try {
    office::excel::WorkbookContent content = office::excel::ReadXlsx(bytes, engine);
    written = office::excel::WriteXlsx(content);
    content.book->Calculate();
  } catch (const office::Error& e) {
    if (e.Number() != 1004) Fail("an error other than 1004", e.Description());
    return 0;
  }
  // What the writer made must read again.
  try {
    office::excel::WorkbookContent again = office::excel::ReadXlsx(written, engine);
    office::excel::WriteXlsx(again);
  } catch (const office::Error& e) {
    Fail("a written package does not read back", e.Description());
  }
  return 0;
}
