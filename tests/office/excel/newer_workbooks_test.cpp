// Workbooks shaped as current spreadsheet programs and the common scripting libraries write them,
// with the newer functions and formulas whose results spill: each is opened, an input changed,
// saved, and the saved file read by a namespace-aware parser, by our engine and, where it is
// installed, by LibreOffice.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/excel/object_model/application.h"
#include "platform/file_io.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"
#include "support/xml_namespaces.h"

namespace office::excel {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::PackageNamespaceFaults;
using corvane::testing::RecalculatedCsv;
using corvane::testing::TempDir;

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kDocRels =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The metadata part that marks formulas whose results spill: cell metadata 1 is the dynamic-array
// property.
constexpr std::string_view kMetadata =
    R"(<metadata xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
    R"( xmlns:xda="http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray">)"
    R"(<metadataTypes count="1"><metadataType name="XLDAPR" minSupportedVersion="120000")"
    R"( copy="1" pasteAll="1" pasteValues="1" merge="1" splitFirst="1" rowColShift="1")"
    R"( clearFormats="1" clearComments="1" assign="1" coerce="1" cellMeta="1"/></metadataTypes>)"
    R"(<futureMetadata name="XLDAPR" count="1"><bk><extLst>)"
    R"(<ext uri="{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}">)"
    R"(<xda:dynamicArrayProperties fDynamic="1" fCollapsed="0"/></ext></extLst></bk>)"
    R"(</futureMetadata><cellMetadata count="1"><bk><rc t="1" v="0"/></bk></cellMetadata>)"
    R"(</metadata>)";

// A workbook of one sheet "Grades" with the rows given, the calculation properties given and,
// when asked, the metadata part (related from the workbook and typed as those programs do).
std::string WorkbookPackage(const std::string& rows, const std::string& calc, bool metadata) {
  const std::string ns =
      " xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" + std::string(kDocRels) + "\"";
  std::string types =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
      R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
  std::string workbook_rels =
      "<Relationships xmlns=\"" + std::string(kRels) + "\">" +
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
  if (metadata) {
    types +=
        R"(<Override PartName="/xl/metadata.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml"/>)";
    workbook_rels +=
        R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sheetMetadata" Target="metadata.xml"/>)";
  }
  office::ZipParts parts = {
      {"[Content_Types].xml", types + "</Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"" + std::string(kRels) + "\">" +
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml",
       "<workbook" + ns + R"(><sheets><sheet name="Grades" sheetId="1" r:id="rId1"/></sheets>)" +
           calc + "</workbook>"},
      {"xl/_rels/workbook.xml.rels", workbook_rels + "</Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet" + ns + "><sheetData>" + rows + "</sheetData></worksheet>"}};
  if (metadata) parts.emplace_back("xl/metadata.xml", std::string(kMetadata));
  return office::WriteZip(parts, 1004);
}

// The inputs every shape shares: scores in A2:A4, a grade table in D2:E4 (lowest score, letter).
constexpr std::string_view kInputs =
    R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Score</t></is></c></row>)"
    R"(<row r="2"><c r="A2"><v>91</v></c><c r="D2"><v>0</v></c>)"
    R"(<c r="E2" t="inlineStr"><is><t>C</t></is></c></row>)"
    R"(<row r="3"><c r="A3"><v>78</v></c><c r="D3"><v>80</v></c>)"
    R"(<c r="E3" t="inlineStr"><is><t>B</t></is></c></row>)"
    R"(<row r="4"><c r="A4"><v>64</v></c><c r="D4"><v>90</v></c>)"
    R"(<c r="E4" t="inlineStr"><is><t>A</t></is></c></row>)";

// The formulas, in row 6 (text results stored as t="str" with `value`s, or none).
struct Stored {
  const char* cell;
  const char* formula;
  const char* value;  // nullptr: no result stored
  bool text;
};
const Stored kFormulas[] = {
    {"B6", "_xlfn.XLOOKUP(A2,D2:D4,E2:E4,\"?\",-1)", "A", true},
    {"C6", "_xlfn.IFS(A2&gt;=90,\"top\",A2&gt;=70,\"pass\",TRUE,\"retake\")", "top", true},
    {"D6", "_xlfn.TEXTJOIN(\",\",TRUE,A2:A4)", "91,78,64", true},
    {"E6", "_xlfn.CONCAT(A2,\"/\",A4)", "91/64", true},
    {"F6", "_xlfn.SWITCH(A3,78,\"seen\",\"new\")", "seen", true},
    {"G6", "_xlfn.XMATCH(64,A2:A4)", "3", false},
    {"H6", "_xlfn.FORECAST.ETS.SEASONALITY(A2:A4,D2:D4)", "1", false},
};

// The cells of row 6 as a file stores them; `results` says whether they carry their results.
std::string FormulaRow(bool results, bool zero_results) {
  std::string row = "<row r=\"6\">";
  for (const Stored& f : kFormulas) {
    row += std::string("<c r=\"") + f.cell + "\"";
    if (results && f.text) row += " t=\"str\"";
    row += "><f>" + std::string(f.formula) + "</f>";
    if (results) row += std::string("<v>") + f.value + "</v>";
    if (zero_results) row += "<v>0</v>";
    row += "</c>";
  }
  return row + "</row>";
}

// Spilling formulas in column G from row 8: SORT of the scores (three cells), UNIQUE of the
// letters and a LET, each marked with the dynamic-array cell metadata.
std::string SpillRows(bool results) {
  auto v = [&](const char* value) {
    return results ? std::string("<v>") + value + "</v>" : std::string();
  };
  return R"(<row r="8"><c r="G8" cm="1"><f t="array" ref="G8:G10">_xlfn._xlws.SORT(A2:A4))"
         R"(</f>)" +
         v("64") +
         R"(</c><c r="H8" cm="1"><f t="array" ref="H8">_xlfn.LET(_xlpm.top,MAX(A2:A4))"
         R"(,_xlpm.top-MIN(A2:A4))</f>)" +
         v("27") + "</c></row>" + R"(<row r="9"><c r="G9">)" + v("78") + "</c></row>" +
         R"(<row r="10"><c r="G10">)" + v("91") + "</c></row>";
}

// A cell of a saved sheet part, found by its address.
pugi::xml_node CellOf(const pugi::xml_document& sheet, const std::string& ref) {
  return sheet.child("worksheet").child("sheetData").find_node([&](const pugi::xml_node& n) {
    return std::string_view(n.name()) == "c" && ref == n.attribute("r").as_string();
  });
}

struct Shape {
  const char* writer;
  std::string package;
  bool full_calc_on_load;
};

std::vector<Shape> Shapes() {
  const std::string full = R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)";
  const std::string inputs(kInputs);
  return {
      // Formulas without results, the file asking for a calculation when it opens.
      {"a script library writing no results",
       WorkbookPackage(inputs + FormulaRow(false, false) + SpillRows(false), full, true), true},
      // Every result 0, the spilling formulas marked, a calculation asked for.
      {"a script library writing zeros",
       WorkbookPackage(inputs + FormulaRow(false, true) + SpillRows(false), full, true), true},
      // The results as calculated, no calculation asked for.
      {"a spreadsheet program",
       WorkbookPackage(inputs + FormulaRow(true, false) + SpillRows(true),
                       R"(<calcPr calcId="191029"/>)", true),
       false},
  };
}

TEST(NewerWorkbooks, ChangedInputsReachTheNewerFunctionsAndUnknownOnesKeepWhatWasStored) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.writer);
    TempDir dir;
    const std::string path = dir.WriteFile("grades.xlsx", shape.package);
    const std::string saved = dir.File("saved.xlsx");
    {
      Application xl;
      Workbook wb = xl.Workbooks().Open(path);
      Worksheet sheet = wb.Sheets()(1);
      sheet.Range("A2").Value(Value::Number(85));
      EXPECT_EQ(sheet.Range("B6").Value(), Value::Text("B"));
      EXPECT_EQ(sheet.Range("C6").Value(), Value::Text("pass"));
      EXPECT_EQ(sheet.Range("D6").Value(), Value::Text("85,78,64"));
      EXPECT_EQ(sheet.Range("E6").Value(), Value::Text("85/64"));
      EXPECT_EQ(sheet.Range("F6").Value(), Value::Text("seen"));
      EXPECT_EQ(sheet.Range("G6").Value(), Value::Number(3));
      EXPECT_EQ(sheet.Range("B6").Formula(), "=XLOOKUP(A2,D2:D4,E2:E4,\"?\",-1)");
      // What the engine does not compute shows what the file stored, never #NAME?.
      for (const char* cell : {"H6", "G8", "G9", "G10", "H8"})
        EXPECT_FALSE(sheet.Range(cell).Value().IsError()) << cell;
      if (!shape.full_calc_on_load) {
        EXPECT_EQ(sheet.Range("H6").Value(), Value::Number(1));
        EXPECT_EQ(sheet.Range("G9").Value(), Value::Number(78));
      }
      wb.SaveAs(saved);
    }
    const std::string bytes = platform::ReadWholeFile(saved);
    EXPECT_TRUE(PackageNamespaceFaults(bytes).empty());
    const office::ZipParts parts = office::ReadZip(bytes, 1);
    pugi::xml_document sheet, workbook, rels;
    ASSERT_TRUE(
        sheet.load_string(office::ooxml::FindPart(parts, "xl/worksheets/sheet1.xml")->c_str()));
    ASSERT_TRUE(workbook.load_string(office::ooxml::FindPart(parts, "xl/workbook.xml")->c_str()));
    ASSERT_TRUE(
        rels.load_string(office::ooxml::FindPart(parts, "xl/_rels/workbook.xml.rels")->c_str()));
    // Each formula keeps its prefixed name; the computed ones carry their new results.
    for (const Stored& f : kFormulas) {
      pugi::xml_document expected;
      expected.load_string((std::string("<f>") + f.formula + "</f>").c_str());
      EXPECT_STREQ(CellOf(sheet, f.cell).child_value("f"), expected.child_value("f")) << f.cell;
    }
    EXPECT_STREQ(CellOf(sheet, "D6").child_value("v"), "85,78,64");
    EXPECT_STREQ(CellOf(sheet, "B6").child_value("v"), "B");
    for (const char* cell : {"H6", "G8", "G9", "G10", "H8"})
      EXPECT_STRNE(CellOf(sheet, cell).attribute("t").as_string(), "e") << cell;
    // The spilling formulas keep their marks and spill ranges, and the metadata they refer to.
    const pugi::xml_node sort = CellOf(sheet, "G8");
    EXPECT_STREQ(sort.attribute("cm").as_string(), "1");
    EXPECT_STREQ(sort.child("f").attribute("t").as_string(), "array");
    EXPECT_STREQ(sort.child("f").attribute("ref").as_string(), "G8:G10");
    EXPECT_STREQ(sort.child_value("f"), "_xlfn._xlws.SORT(A2:A4)");
    EXPECT_STREQ(CellOf(sheet, "H8").child_value("f"),
                 "_xlfn.LET(_xlpm.top,MAX(A2:A4),_xlpm.top-MIN(A2:A4))");
    EXPECT_STREQ(CellOf(sheet, "H8").attribute("cm").as_string(), "1");
    EXPECT_FALSE(CellOf(sheet, "G9").attribute("cm"));
    EXPECT_EQ(*office::ooxml::FindPart(parts, "xl/metadata.xml"), kMetadata);
    EXPECT_TRUE(rels.find_node([](const pugi::xml_node& n) {
      return std::string_view(n.attribute("Target").as_string()) == "metadata.xml";
    }));
    // The calculation properties are as the file had them: kept results never have the file ask
    // for a full calculation of its own accord.
    EXPECT_EQ(workbook.child("workbook").child("calcPr").attribute("fullCalcOnLoad").as_bool(),
              shape.full_calc_on_load);

    // Read back by our engine: the changed input and the results computed from it.
    Application xl;
    Workbook again = xl.Workbooks().Open(saved);
    Worksheet s = again.Sheets()(1);
    EXPECT_EQ(s.Range("A2").Value(), Value::Number(85));
    EXPECT_EQ(s.Range("C6").Value(), Value::Text("pass"));
    EXPECT_EQ(s.Range("B6").Formula(), "=XLOOKUP(A2,D2:D4,E2:E4,\"?\",-1)");
    EXPECT_TRUE(s.Range("G9").HasArray());
    // What the engine does not compute still shows what was stored, also after a full
    // calculation.
    xl.CalculateFull();
    for (const char* cell : {"H6", "G8", "G9", "G10", "H8"})
      EXPECT_FALSE(s.Range(cell).Value().IsError()) << cell;
  }
}

// A formula of a function the engine does not know, typed in, is #NAME?; the same read from a
// file keeps its result through changes, structure edits and a full calculation, and is written
// back with its prefix when rows move it.
TEST(NewerWorkbooks, UnknownFunctionsFromAFileMoveWithTheirCellsAndKeepTheirPrefix) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "book.xlsx",
      WorkbookPackage(
          R"(<row r="1"><c r="A1"><v>4</v></c><c r="B1"><f>_xlfn.FUTURE.SUM(A1,1)+1</f>)"
          R"(<v>6</v></c><c r="C1"><f>B1*2</f><v>12</v></c></row>)",
          "", false));
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  Worksheet sheet = wb.Sheets()(1);
  sheet.Range("A1").Value(Value::Number(5));
  xl.CalculateFull();
  EXPECT_EQ(sheet.Range("B1").Value(), Value::Number(6));
  EXPECT_EQ(sheet.Range("C1").Value(), Value::Number(12));
  sheet.Rows(1).Insert();
  EXPECT_EQ(sheet.Range("B2").Formula(), "=FUTURE.SUM(A2,1)+1");
  EXPECT_EQ(sheet.Range("B2").Value(), Value::Number(6));
  sheet.Range("D2").Formula("=FUTURE.SUM(A2,1)");
  EXPECT_EQ(sheet.Range("D2").Value(), Value::Error(ErrorCode::kName));
  wb.SaveAs(dir.File("moved.xlsx"));
  const std::string part =
      *office::ooxml::FindPart(office::ReadZip(platform::ReadWholeFile(dir.File("moved.xlsx")), 1),
                               "xl/worksheets/sheet1.xml");
  EXPECT_NE(part.find("<f>_xlfn.FUTURE.SUM(A2,1)+1</f><v>6</v>"), std::string::npos) << part;
}

// A spilled FILTER of the passing scores is calculated afresh while its results fill the cells
// they filled when the file was saved; results of another size keep what the cells held, and the
// saved file asks the next program for nothing more than the file did.
TEST(NewerWorkbooks, SpilledResultsOfTheSameSizeAreCalculatedAndOthersKeepTheirCells) {
  const std::string rows =
      std::string(kInputs) +
      R"(<row r="8"><c r="G8" cm="1"><f t="array" ref="G8:G9">_xlfn._xlws.FILTER(A2:A4,A2:A4&gt;=70))"
      R"(</f><v>91</v></c></row><row r="9"><c r="G9"><v>78</v></c></row>)"
      R"(<row r="10"><c r="G10" t="inlineStr"><is><t>below</t></is></c></row>)";
  struct Change {
    const char* cell;
    double value;
    double g8, g9;
  };
  const Change changes[] = {
      {"A2", 95, 95, 78},  // still two passing scores
      {"A4", 75, 91, 78},  // three would spill onto G10
      {"A3", 65, 91, 78},  // one would leave G9 empty
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.cell);
    TempDir dir;
    Application xl;
    Workbook wb = xl.Workbooks().Open(dir.WriteFile("f.xlsx", WorkbookPackage(rows, "", true)));
    Worksheet sheet = wb.Sheets()(1);
    sheet.Range(change.cell).Value(Value::Number(change.value));
    EXPECT_EQ(sheet.Range("G8").Value(), Value::Number(change.g8));
    EXPECT_EQ(sheet.Range("G9").Value(), Value::Number(change.g9));
    EXPECT_EQ(sheet.Range("G10").Value(), Value::Text("below"));
    wb.SaveAs(dir.File("saved.xlsx"));
    const office::ZipParts parts =
        office::ReadZip(platform::ReadWholeFile(dir.File("saved.xlsx")), 1);
    pugi::xml_document sheet_part, workbook;
    ASSERT_TRUE(sheet_part.load_string(
        office::ooxml::FindPart(parts, "xl/worksheets/sheet1.xml")->c_str()));
    ASSERT_TRUE(workbook.load_string(office::ooxml::FindPart(parts, "xl/workbook.xml")->c_str()));
    const pugi::xml_node g8 = CellOf(sheet_part, "G8");
    EXPECT_STREQ(g8.child_value("f"), "_xlfn._xlws.FILTER(A2:A4,A2:A4>=70)");
    EXPECT_STREQ(g8.child("f").attribute("ref").as_string(), "G8:G9");
    EXPECT_STREQ(g8.attribute("cm").as_string(), "1");
    EXPECT_EQ(g8.child("v").text().as_double(), change.g8);
    EXPECT_FALSE(workbook.child("workbook").child("calcPr").attribute("fullCalcOnLoad"));
  }
}

// The spill mark belongs to the formula it was read with: a formula typed after it was cleared
// (into the freed place, or its own cell) is written without one.
TEST(NewerWorkbooks, ASpillMarkGoesWithTheFormulaItWasReadWith) {
  const std::string rows =
      std::string(kInputs) +
      R"(<row r="8"><c r="G8" cm="1"><f t="array" ref="G8:G9">_xlfn._xlws.FILTER(A2:A4,A2:A4&gt;=70))"
      R"(</f><v>91</v></c><c r="H8" cm="1"><f t="array" ref="H8">_xlfn._xlws.SORT(A2:A4)</f>)"
      R"(<v>64</v></c></row><row r="9"><c r="G9"><v>78</v></c></row>)";
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Open(dir.WriteFile("f.xlsx", WorkbookPackage(rows, "", true)));
  Worksheet sheet = wb.Sheets()(1);
  sheet.Range("G8:G9").ClearContents();
  sheet.Range("K8").Formula("=A2*2");
  sheet.Range("G8").Formula("=A3*2");
  wb.SaveAs(dir.File("saved.xlsx"));
  pugi::xml_document part;
  ASSERT_TRUE(part.load_string(
      office::ooxml::FindPart(office::ReadZip(platform::ReadWholeFile(dir.File("saved.xlsx")), 1),
                              "xl/worksheets/sheet1.xml")
          ->c_str()));
  for (const char* typed : {"K8", "G8"}) {
    EXPECT_TRUE(CellOf(part, typed).child("f")) << typed;
    EXPECT_FALSE(CellOf(part, typed).attribute("cm")) << typed;
  }
  EXPECT_STREQ(CellOf(part, "H8").attribute("cm").as_string(), "1");
}

TEST(NewerWorkbooks, LibreOfficeRecalculatesWhatWeSaveToTheChangedValues) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  const std::string path =
      dir.WriteFile("grades.xlsx", WorkbookPackage(std::string(kInputs) + FormulaRow(true, false),
                                                   R"(<calcPr calcId="191029"/>)", false));
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    wb.Sheets()(1).Range("A2").Value(Value::Number(85));
    wb.SaveAs(dir.File("saved.xlsx"));
  }
  std::istringstream csv(RecalculatedCsv(dir.Path(), dir.File("saved.xlsx")));
  std::string line;
  for (int i = 0; i < 6; ++i) std::getline(csv, line);
  // Row 6: the functions LibreOffice knows give the values the changed score makes.
  EXPECT_NE(line.find(",pass,\"85,78,64\",85/64,seen"), std::string::npos) << line;
}

}  // namespace
}  // namespace office::excel
