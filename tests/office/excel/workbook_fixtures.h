// Workbooks built in code as other programs and hostile files shape them, holding what the engine
// cannot calculate: the tests of kept results and the round trip of every workbook open them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "office/common/zip_package.h"
#include "office/excel/calc/value.h"

namespace office::excel::testing {

// A package of sheets "Sheet1".."SheetN", each with the sheetData rows given, and `workbook_extra`
// after the sheets in the workbook part (defined names, calculation properties).
inline std::string SheetsPackage(const std::vector<std::string>& sheet_rows,
                                 const std::string& workbook_extra = "") {
  // Both the worksheet and the workbook roots take these declarations, so cells and sheets sit in
  // the transitional main namespace and each r:id attribute is bound to the relationships
  // namespace.
  const std::string ns =
      R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  // The content types hold defaults for .rels and .xml plus the workbook override; the loop adds
  // one worksheet override per sheet, and the closing tag is added only after the loop.
  std::string types =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
  // sheets gathers the workbook's sheet entries and rels its relationships; both are closed once
  // every sheet has been listed.
  std::string sheets,
      rels =
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  office::ZipParts parts;
  // The one-based number n ties each sheet's parts together: the third entry of sheet_rows becomes
  // Sheet3 with sheetId 3, rId3 and xl/worksheets/sheet3.xml. An empty sheet_rows gives a workbook
  // with an empty sheets element.
  for (std::size_t i = 0; i < sheet_rows.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    types +=
        R"(<Override PartName="/xl/worksheets/sheet)" + n +
        R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
    sheets += R"(<sheet name="Sheet)" + n + R"(" sheetId=")" + n + R"(" r:id="rId)" + n + R"("/>)";
    rels +=
        R"(<Relationship Id="rId)" + n +
        R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
        n + R"(.xml"/>)";
    // The caller's rows go into sheetData verbatim, with no escaping or checking, so they must be
    // well-formed row elements.
    parts.emplace_back(
        "xl/worksheets/sheet" + n + ".xml",
        "<worksheet" + ns + "><sheetData>" + sheet_rows[i] + "</sheetData></worksheet>");
  }
  // The package-level parts come after the loop because the content-type and relationship text is
  // complete only once every sheet is listed.
  parts.emplace_back("[Content_Types].xml", types + "</Types>");
  // The package relationship rId1 points at xl/workbook.xml, the part the content types declare as
  // the main workbook.
  parts.emplace_back(
      "_rels/.rels",
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
  // workbook_extra follows </sheets>, which is where the fixtures below put definedNames and
  // calcPr.
  parts.emplace_back("xl/workbook.xml", "<workbook" + ns + "><sheets>" + sheets + "</sheets>" +
                                            workbook_extra + "</workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
  return office::WriteZip(parts, 1004);
}

// A workbook and the cells of its first sheet whose stored results must stand through open,
// edits elsewhere, full calculations and saves.
struct BuiltWorkbook {
  // The label the round trip test traces each fixture under.
  std::string name;
  // The zipped package SheetsPackage returns.
  std::string bytes;
  // First-sheet addresses paired with the stored results that must survive; empty when a fixture
  // serves only the round trip.
  std::vector<std::pair<std::string, Value>> kept;
};

inline std::vector<BuiltWorkbook> KeptResultWorkbooks() {
  // The stored results of B1 and C1 in the first fixture.
  const Value n84 = Value::Number(84), n85 = Value::Number(85);
  // A formula longer than the parser takes, filled down as a shared formula.
  std::string long_formula = "A1";
  while (long_formula.size() <= 8200) long_formula += "+A1";
  // Stored results are written by hand and need not match what the engine would compute: under
  // manual calculation B1 stores 8 although A1*2 with A1 = 5 gives 10, and only C1, whose Ext
  // points into another workbook, is listed as kept.
  return {
      {"a name into another workbook",
       SheetsPackage({R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>Ext*2</f><v>84</v></c>)"
                      R"(<c r="C1"><f>B1+1</f><v>85</v></c></row>)"},
                     R"(<definedNames><definedName name="Ext">[1]Sheet1!$A$1</definedName>)"
                     R"(</definedNames>)"),
       {{"B1", n84}, {"C1", n85}}},
      {"names defined through each other",
       SheetsPackage({R"(<row r="1"><c r="B1"><f>Loop1</f><v>0</v></c></row>)"},
                     R"(<definedNames><definedName name="Loop1">Loop2</definedName>)"
                     R"(<definedName name="Loop2">Loop1+1</definedName></definedNames>)"),
       {{"B1", Value::Number(0)}}},
      {"an iterative circular pair",
       SheetsPackage({R"(<row r="1"><c r="B1"><f>C1+1</f><v>2</v></c>)"
                      R"(<c r="C1"><f>B1-1</f><v>1</v></c></row>)"},
                     R"(<calcPr calcId="191029" iterate="1"/>)"),
       {{"B1", Value::Number(2)}, {"C1", Value::Number(1)}}},
      {"functions the engine lacks",
       SheetsPackage(
           {R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1" t="b"><f>_xlfn.REGEXTEST("a","b")</f>)"
            R"(<v>0</v></c><c r="C1"><f>IFERROR(_xlfn.REGEXTEST("a","b"),0)+A1*2</f><v>10</v></c>)"
            R"(<c r="D1"><f>_xll.RATE360(A1)</f><v>3</v></c><c r="E1"><f>D1*2</f><v>6</v></c>)"
            R"(<c r="F1" t="str"><f>INFO("system")</f><v>pcdos</v></c></row>)"}),
       {{"B1", Value::Boolean(false)},
        {"D1", Value::Number(3)},
        {"E1", Value::Number(6)},
        {"F1", Value::Text("pcdos")}}},
      {"manual calculation",
       SheetsPackage({R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>A1*2</f><v>8</v></c>)"
                      R"(<c r="C1"><f>Ext+1</f><v>43</v></c></row>)"},
                     R"(<definedNames><definedName name="Ext">[1]Sheet1!$A$1</definedName>)"
                     R"(</definedNames><calcPr calcId="191029" calcMode="manual"/>)"),
       {{"C1", Value::Number(43)}}},
      {"an empty name",
       SheetsPackage({R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>Kept*2</f><v>10</v></c>)"
                      R"(</row>)"},
                     R"(<definedNames><definedName name="">Sheet1!$A$1</definedName>)"
                     R"(<definedName name="Kept">Sheet1!$A$1</definedName></definedNames>)"),
       {}},
      {"unreadable formulas filled down",
       SheetsPackage(
           {R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">)"
            R"(SUM(Sheet2:Gone!C2)+A1</f><v>11</v></c><c r="C1"><f t="shared" ref="C1:C2" si="1">)"
            R"(SUM(Gone[Score],$A$1:A1)</f><v>21</v></c><c r="D1"><f t="shared" ref="D1:D2" si="2">)" +
                long_formula +
                R"(</f><v>2734</v></c></row>)"
                R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>12</v></c>)"
                R"(<c r="C2"><f t="shared" si="1"/><v>23</v></c><c r="D2"><f t="shared" si="2"/>)"
                R"(<v>5468</v></c></row>)"
                R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>13</v></c>)"
                R"(</row>)",
            R"(<row r="2"><c r="C2"><v>10</v></c></row>)"}),
       {{"B1", Value::Number(11)},
        {"B2", Value::Number(12)},
        {"B3", Value::Number(13)},
        {"C2", Value::Number(23)},
        {"D2", Value::Number(5468)}}},
      {"a script library's formulas without results",
       SheetsPackage({R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>A1*2</f></c>)"
                      R"(<c r="C1"><f>_xlfn.REGEXTEST("a","b")</f></c></row>)"},
                     R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)"),
       {}},
  };
}

}  // namespace office::excel::testing
