// Workbooks whose parts spell their namespaces as other writers do (declared on the root, on each
// element that uses them, under other prefixes, as the default namespace of each element, rows and
// cells prefixed in an unprefixed sheetData, elements taken out of the default namespace, the
// Strict namespaces) are read, changed and saved; every part of the saved file then binds every
// prefix it uses, the cells stand in the sheet's namespace, and LibreOffice reads the changed
// value back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/excel/object_model/application.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"
#include "support/xml_namespaces.h"

namespace office::excel {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::NamespacesOf;
using corvane::testing::PackageNamespaceFaults;
using corvane::testing::Soffice;
using corvane::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The first three are transitional namespaces; kStrictMain and kStrictRel are their Strict
// counterparts, used by the Strict shapes.
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kPackageRel[] = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr char kStrictMain[] = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr char kStrictRel[] = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// Quotes a URI so it can follow "xmlns=" directly in the hand-built XML.
std::string Q(const char* uri) {
  return std::string("\"") + uri + "\"";
}

// The parts a writer spells its own way; the rest of the package is the same for every shape.
struct Shape {
  // The label each shape runs under in SCOPED_TRACE.
  const char* writer;
  // workbook, sheet and workbook_rels are the literal text of xl/workbook.xml,
  // xl/worksheets/sheet1.xml and xl/_rels/workbook.xml.rels.
  std::string workbook;
  std::string sheet;
  std::string workbook_rels;
  std::string sheet_rels;    // none when empty
  // The one namespace every c element of the saved sheet must carry.
  const char* main = kMain;  // the namespace of the sheet's elements
  // /officeDocument and /worksheet are appended to this, so a Strict shape uses Strict
  // relationship types throughout.
  const char* types = kRel;  // the start of the relationship types
  // When non-empty, every element of this name in the saved sheet must have no namespace; the
  // extLst shape sets it to "inner", which lies under xmlns="".
  const char* outside = "";  // an element of the sheet in no namespace, which stays so
};

// Writes the package relationships namespace as the default namespace of an unprefixed root; the
// shape under other prefixes spells its relationships by hand instead.
std::string RelsOf(const std::string& ids_and_targets) {
  return "<Relationships xmlns=" + Q(kPackageRel) + ">" + ids_and_targets + "</Relationships>";
}

// Always id rId1 and target worksheets/sheet1.xml, matching the r:id every workbook gives its one
// sheet and the part Package writes.
std::string SheetRelationship(const char* types = kRel) {
  return std::string(R"(<Relationship Id="rId1" Type=")") + types +
         R"(/worksheet" Target="worksheets/sheet1.xml"/>)";
}

// A workbook in the main namespace with one sheet, "Quizzes".
std::string PlainWorkbook() {
  return "<workbook xmlns=" + Q(kMain) + " xmlns:r=" + Q(kRel) +
         R"(><sheets><sheet name="Quizzes" sheetId="1" r:id="rId1"/></sheets></workbook>)";
}

// Every shape must name its sheet Quizzes and put 1 in A1, since the test asserts both after
// opening.
std::vector<Shape> Shapes() {
  // Used only by the shape whose hyperlink carries r:id="rIdLink", which must resolve in the
  // sheet's relationships.
  const std::string hyperlink_rels =
      RelsOf(std::string(R"(<Relationship Id="rIdLink" Type=")") + kRel +
             R"(/hyperlink" Target="https://example.org/lab" )"
             R"(TargetMode="External"/>)");
  // The extLst shape restates kMain and kRel only to reach the outside field; the Strict shape
  // replaces main and types with the Strict namespaces.
  return {
      {"declared on the root",
       "<workbook xmlns=" + Q(kMain) + " xmlns:r=" + Q(kRel) +
           R"(><sheets><sheet name="Quizzes" sheetId="1" r:id="rId1"/></sheets></workbook>)",
       "<worksheet xmlns=" + Q(kMain) + " xmlns:r=" + Q(kRel) +
           R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
           R"( xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac")"
           R"( mc:Ignorable="x14ac"><sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/>)"
           R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)",
       RelsOf(SheetRelationship()), ""},
      {"declared on each element",
       "<workbook xmlns=" + Q(kMain) + "><sheets><sheet xmlns:r=" + Q(kRel) +
           R"( name="Quizzes" sheetId="1" state="visible" r:id="rId1"/></sheets></workbook>)",
       "<worksheet xmlns=" + Q(kMain) +
           R"(><sheetData><row r="1"><c r="A1" t="n"><v>1</v></c></row></sheetData>)"
           "<hyperlinks><hyperlink xmlns:r=" +
           Q(kRel) + R"( ref="A1" r:id="rIdLink"/></hyperlinks></worksheet>)",
       RelsOf(SheetRelationship()), hyperlink_rels},
      {"under other prefixes",
       "<x:workbook xmlns:x=" + Q(kMain) + " xmlns:rel=" + Q(kRel) +
           R"(><x:sheets><x:sheet name="Quizzes" sheetId="1" rel:id="rId1"/></x:sheets>)"
           "</x:workbook>",
       "<x:worksheet xmlns:x=" + Q(kMain) +
           R"(><x:sheetData><x:row r="1"><x:c r="A1"><x:v>1</x:v></x:c></x:row></x:sheetData>)"
           "</x:worksheet>",
       "<pr:Relationships xmlns:pr=" + Q(kPackageRel) + R"(><pr:Relationship Id="rId1" Type=")" +
           kRel + R"(/worksheet" Target="worksheets/sheet1.xml"/></pr:Relationships>)",
       ""},
      {"the default namespace on each element",
       "<workbook xmlns=" + Q(kMain) + "><sheets xmlns=" + Q(kMain) + " xmlns:r=" + Q(kRel) +
           "><sheet xmlns=" + Q(kMain) +
           R"( name="Quizzes" sheetId="1" r:id="rId1"/></sheets></workbook>)",
       "<worksheet xmlns=" + Q(kMain) + "><sheetData xmlns=" + Q(kMain) +
           R"(><row r="1"><c xmlns=)" + Q(kMain) +
           R"( r="A1"><v>1</v></c></row></sheetData></worksheet>)",
       RelsOf(SheetRelationship()), ""},
      {"prefixed rows and cells in an unprefixed sheetData, declared on the root", PlainWorkbook(),
       "<worksheet xmlns=" + Q(kMain) + " xmlns:x=" + Q(kMain) +
           R"(><sheetData><x:row r="1"><x:c r="A1"><x:v>1</x:v></x:c></x:row></sheetData>)"
           "</worksheet>",
       RelsOf(SheetRelationship()), ""},
      {"prefixed rows and cells, declared on the row", PlainWorkbook(),
       "<worksheet xmlns=" + Q(kMain) + "><sheetData><x:row xmlns:x=" + Q(kMain) +
           R"( r="1"><x:c r="A1"><x:v>1</x:v></x:c></x:row></sheetData></worksheet>)",
       RelsOf(SheetRelationship()), ""},
      {"prefixed cells, declared on the cell", PlainWorkbook(),
       "<worksheet xmlns=" + Q(kMain) + R"(><sheetData><row r="1"><x:c xmlns:x=)" + Q(kMain) +
           R"( r="A1"><x:v>1</x:v></x:c></row></sheetData></worksheet>)",
       RelsOf(SheetRelationship()), ""},
      {"elements taken out of the default namespace below the root", PlainWorkbook(),
       "<worksheet xmlns=" + Q(kMain) +
           R"(><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData><extLst>)"
           R"(<ext uri="{5C7B4D2E-0000-4000-8000-00000000A1B2}"><lab:note xmlns:lab="urn:lab">)"
           R"(<plain xmlns=""><inner/></plain></lab:note></ext></extLst></worksheet>)",
       RelsOf(SheetRelationship()), "", kMain, kRel, "inner"},
      {"Strict, the sheet under another prefix",
       "<workbook xmlns=" + Q(kStrictMain) + " xmlns:r=" + Q(kStrictRel) +
           R"( conformance="strict"><sheets><sheet name="Quizzes" sheetId="1" r:id="rId1"/>)"
           "</sheets></workbook>",
       "<s:worksheet xmlns:s=" + Q(kStrictMain) +
           R"(><s:sheetData><s:row r="1"><s:c r="A1"><s:v>1</s:v></s:c></s:row></s:sheetData>)"
           "</s:worksheet>",
       RelsOf(SheetRelationship(kStrictRel)), "", kStrictMain, kStrictRel},
  };
}

// The content types, the package relationship (typed from shape.types) and the three parts every
// shape spells are laid out the same way for all shapes.
std::string Package(const Shape& shape) {
  office::ZipParts parts = {
      {"[Content_Types].xml",
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
       R"(<Default Extension="xml" ContentType="application/xml"/>)"
       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
       R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
       R"(</Types>)"},
      {"_rels/.rels", RelsOf(std::string(R"(<Relationship Id="rId1" Type=")") + shape.types +
                             R"(/officeDocument" Target="xl/workbook.xml"/>)")},
      {"xl/workbook.xml", shape.workbook},
      {"xl/_rels/workbook.xml.rels", shape.workbook_rels},
      {"xl/worksheets/sheet1.xml", shape.sheet}};
  // Shapes without a hyperlink get no sheet relationships part at all.
  if (!shape.sheet_rels.empty())
    parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels", shape.sheet_rels);
  return office::WriteZip(parts, 1004);
}

// The first sheet of a workbook named lab in the folder as LibreOffice reads it, as CSV; empty
// when it made none.
std::string LibreOfficeCsv(const TempDir& dir, const std::string& path) {
  // LibreOffice runs with a profile inside the temporary folder and converts into out/, naming the
  // CSV after the input's stem, so out/lab.csv exists only for a file whose stem is lab; its
  // output is discarded.
  const std::string cmd = "cd '" + dir.Path() + "' && " + Soffice(dir.File("profile")) +
                          " --convert-to csv --outdir '" + dir.Path() + "/out' '" + path +
                          "' >/dev/null 2>&1";
  // A nonzero exit status returns an empty string, so the caller's comparison with the expected
  // CSV fails.
  if (std::system(cmd.c_str()) != 0) return "";
  return TempDir::ReadFile(dir.Path() + "/out/lab.csv");
}

// For each shape: open, check A1, write D2, save and close, then check the saved bytes and reopen.
TEST(XlsxNamespacesTest, WorkbooksOfOtherWritersStayValidThroughOpenChangeAndSave) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.writer);
    TempDir dir;
    // The stem lab is what LibreOfficeCsv looks for.
    const std::string path = dir.WriteFile("lab.xls", Package(shape));
    {
      Application xl;
      Workbook wb = xl.Workbooks().Open(path);
      Worksheet quizzes = wb.Sheets()("Quizzes");
      // A fatal assertion returns from the whole test, so one failing shape skips every later
      // shape.
      ASSERT_EQ(quizzes.Range("A1").Value(), Value::Number(1));
      // D2 is empty in every shape, so the save must add a new row 2 and a cell outside row 1.
      quizzes.Range("D2").Value(Value::Number(42));
      wb.Save();
      wb.Close();
    }
    const std::string saved = TempDir::ReadFile(path);
    EXPECT_THAT(PackageNamespaceFaults(saved), IsEmpty());
    const office::ZipParts parts = office::ReadZip(saved, 1);
    const std::string* sheet = office::ooxml::FindPart(parts, "xl/worksheets/sheet1.xml");
    ASSERT_NE(sheet, nullptr);
    // ElementsAre with one entry needs all c elements, A1 and the new D2, to share one namespace,
    // whether the input used a prefix or a default.
    EXPECT_THAT(NamespacesOf(*sheet, "c"), ElementsAre(shape.main));
    // outside is a C string; an empty one skips this check.
    if (*shape.outside) {
      EXPECT_THAT(NamespacesOf(*sheet, shape.outside), ElementsAre(""));
    }
    // A fresh Application reads the saved file from disk rather than what the first session held.
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    EXPECT_EQ(wb.Sheets()("Quizzes").Range("A1").Value(), Value::Number(1));
    EXPECT_EQ(wb.Sheets()("Quizzes").Range("D2").Value(), Value::Number(42));
    wb.Close();

    // Without LibreOffice the shape still counts, and the loop moves on.
    if (!HaveLibreOffice()) continue;
    // D2 widens the used range to four columns: row 1 is 1 then three empty cells, row 2 three
    // empty cells then 42.
    EXPECT_EQ(LibreOfficeCsv(dir, path), "1,,,\n,,,42\n");
  }
}

// The four kinds of cell value spelled in the Strict namespace inside a transitional sheet, on
// cells and on a whole row, read as the sheet's own cells; a save writes them in the sheet's
// namespace.
TEST(XlsxNamespacesTest, StrictCellsInATransitionalSheetAreReadAndKept) {
  const std::string strict = Q(kStrictMain);
  // The Strict namespace is spelled three ways: the s: prefix on A1, C1, D1 and row 2, a default
  // xmlns on B1, and an x: prefix declared on E1; row 1 itself stays transitional.
  Shape shape{"Strict cells in a transitional sheet", PlainWorkbook(),
              "<worksheet xmlns=" + Q(kMain) + " xmlns:s=" + strict +
                  R"(><sheetData><row r="1"><s:c r="A1"><s:v>7</s:v></s:c>)"
                  "<c xmlns=" +
                  strict +
                  R"( r="B1" t="s"><v>0</v></c>)"
                  R"(<s:c r="C1" t="inlineStr"><s:is><s:t>inline</s:t></s:is></s:c>)"
                  R"(<s:c r="D1" t="b"><s:v>1</s:v></s:c>)"
                  R"(<x:c xmlns:x=)" +
                  strict +
                  R"( r="E1"><x:f>A1*2</x:f><x:v>14</x:v></x:c></row>)"
                  R"(<s:row r="2"><s:c r="A2"><s:v>5</s:v></s:c></s:row></sheetData></worksheet>)",
              RelsOf(SheetRelationship() + R"(<Relationship Id="rId2" Type=")" + kRel +
                     R"(/sharedStrings" Target="sharedStrings.xml"/>)"),
              ""};
  // The shared strings part and its content-type override are added to Package's parts, because B1
  // is t="s" with index 0.
  office::ZipParts parts = office::ReadZip(Package(shape), 1);
  for (auto& [name, bytes] : parts) {
    // The override goes in just before </Types>, which Package always writes.
    if (name == "[Content_Types].xml")
      bytes.insert(bytes.find("</Types>"),
                   R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/)"
                   R"(vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)");
  }
  // One item, "shared", in the transitional namespace: the string B1's index 0 reads.
  parts.emplace_back("xl/sharedStrings.xml",
                     "<sst xmlns=" + Q(kMain) + "><si><t>shared</t></si></sst>");
  TempDir dir;
  const std::string path = dir.WriteFile("lab.xlsx", office::WriteZip(parts, 1));
  // The same checks run on the first opening and on the reopened save; E1's value is checked only
  // after reopening.
  auto expect_values = [](Worksheet sheet) {
    EXPECT_EQ(sheet.Range("A1").Value(), Value::Number(7));
    EXPECT_EQ(sheet.Range("B1").Value(), Value::Text("shared"));
    EXPECT_EQ(sheet.Range("C1").Value(), Value::Text("inline"));
    EXPECT_EQ(sheet.Range("D1").Value(), Value::Boolean(true));
    EXPECT_EQ(sheet.Range("E1").Formula(), "=A1*2");
    EXPECT_EQ(sheet.Range("A2").Value(), Value::Number(5));
  };
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    expect_values(wb.Sheets()("Quizzes"));
    // F2 lands in row 2, which the input spelled as a Strict s:row, so the save must rewrite that
    // row together with the new cell.
    wb.Sheets()("Quizzes").Range("F2").Value(Value::Number(42));
    wb.Save();
    wb.Close();
  }
  const std::string saved = TempDir::ReadFile(path);
  EXPECT_THAT(PackageNamespaceFaults(saved), IsEmpty());
  const office::ZipParts saved_parts = office::ReadZip(saved, 1);
  const std::string* sheet = office::ooxml::FindPart(saved_parts, "xl/worksheets/sheet1.xml");
  ASSERT_NE(sheet, nullptr);
  // Both c and row must now be only in kMain: none of the Strict spellings may survive the save.
  EXPECT_THAT(NamespacesOf(*sheet, "c"), ElementsAre(kMain));
  EXPECT_THAT(NamespacesOf(*sheet, "row"), ElementsAre(kMain));
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  expect_values(wb.Sheets()("Quizzes"));
  // 14 is A1*2 with A1 = 7.
  EXPECT_EQ(wb.Sheets()("Quizzes").Range("E1").Value(), Value::Number(14));
  wb.Close();

  // Returns without the LibreOffice check when it is not installed.
  if (!HaveLibreOffice()) return;
  // Six columns because F2 is the farthest cell: row 1 runs 7, shared, inline, TRUE, 14 and an
  // empty F1; row 2 is 5, four empty cells, then 42.
  EXPECT_EQ(LibreOfficeCsv(dir, path), "7,shared,inline,TRUE,14,\n5,,,,,42\n");
}

}  // namespace
}  // namespace office::excel
