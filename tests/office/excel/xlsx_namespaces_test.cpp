// Workbooks whose parts spell their namespaces as other writers do (declared on the root, on each
// element that uses them, under other prefixes, as the default namespace of each element) are read,
// changed and saved; every part of the saved file then binds every prefix it uses, and LibreOffice
// reads the changed value back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "office/common/zip_package.h"
#include "office/excel/object_model/application.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"
#include "support/xml_namespaces.h"

namespace office::excel {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::PackageNamespaceFaults;
using corvane::testing::Soffice;
using corvane::testing::TempDir;
using ::testing::IsEmpty;

constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kPackageRel[] = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string Q(const char* uri) {
  return std::string("\"") + uri + "\"";
}

// The parts a writer spells its own way; the rest of the package is the same for every shape.
struct Shape {
  const char* writer;
  std::string workbook;
  std::string sheet;
  std::string workbook_rels;
  std::string sheet_rels;  // none when empty
};

std::string RelsOf(const std::string& ids_and_targets) {
  return "<Relationships xmlns=" + Q(kPackageRel) + ">" + ids_and_targets + "</Relationships>";
}

std::string SheetRelationship() {
  return std::string(R"(<Relationship Id="rId1" Type=")") + kRel +
         R"(/worksheet" Target="worksheets/sheet1.xml"/>)";
}

std::vector<Shape> Shapes() {
  const std::string hyperlink_rels =
      RelsOf(std::string(R"(<Relationship Id="rIdLink" Type=")") + kRel +
             R"(/hyperlink" Target="https://example.org/lab" )"
             R"(TargetMode="External"/>)");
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
  };
}

std::string Package(const Shape& shape) {
  office::ZipParts parts = {
      {"[Content_Types].xml",
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
       R"(<Default Extension="xml" ContentType="application/xml"/>)"
       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
       R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
       R"(</Types>)"},
      {"_rels/.rels", RelsOf(std::string(R"(<Relationship Id="rId1" Type=")") + kRel +
                             R"(/officeDocument" Target="xl/workbook.xml"/>)")},
      {"xl/workbook.xml", shape.workbook},
      {"xl/_rels/workbook.xml.rels", shape.workbook_rels},
      {"xl/worksheets/sheet1.xml", shape.sheet}};
  if (!shape.sheet_rels.empty())
    parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels", shape.sheet_rels);
  return office::WriteZip(parts, 1004);
}

TEST(XlsxNamespacesTest, WorkbooksOfOtherWritersStayValidThroughOpenChangeAndSave) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.writer);
    TempDir dir;
    const std::string path = dir.WriteFile("lab.xls", Package(shape));
    {
      Application xl;
      Workbook wb = xl.Workbooks().Open(path);
      Worksheet quizzes = wb.Sheets()("Quizzes");
      ASSERT_EQ(quizzes.Range("A1").Value(), Value::Number(1));
      quizzes.Range("D2").Value(Value::Number(42));
      wb.Save();
      wb.Close();
    }
    EXPECT_THAT(PackageNamespaceFaults(TempDir::ReadFile(path)), IsEmpty());
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    EXPECT_EQ(wb.Sheets()("Quizzes").Range("A1").Value(), Value::Number(1));
    EXPECT_EQ(wb.Sheets()("Quizzes").Range("D2").Value(), Value::Number(42));
    wb.Close();

    if (!HaveLibreOffice()) continue;
    const std::string cmd = "cd '" + dir.Path() + "' && " + Soffice(dir.File("profile")) +
                            " --convert-to csv --outdir '" + dir.Path() + "/out' '" + path +
                            "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(TempDir::ReadFile(dir.Path() + "/out/lab.csv"), "1,,,\n,,,42\n");
  }
}

}  // namespace
}  // namespace office::excel
