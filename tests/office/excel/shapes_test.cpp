// Shapes of a sheet's drawing part: found by name, deleted (the analyzer's "Text Box 2"), and
// text boxes added with a name of their own, through a save.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "office/excel/object_model/application.h"
#include "platform/error.h"
#include "support/error_number.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using corvane::testing::WithParts;

// The workbook saved by the engine with a drawing of two shapes related to its sheet.
std::string WithDrawing(const std::string& package) {
  // Both shapes share this anchor, which runs from column 1, row 1 to column 3, row 4 with no
  // offsets.
  const std::string anchor_open =
      R"(<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff>)"
      R"(<xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col>)"
      R"(<xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>)";
  // Closes the anchor with one text-box shape that carries the given id and name.
  auto shape = [&](int id, const std::string& name) {
    return anchor_open + R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" +
           std::to_string(id) + R"(" name=")" + name +
           R"("/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr/></xdr:sp>)"
           R"(<xdr:clientData/></xdr:twoCellAnchor>)";
  };
  // Replaces the sheet part with one that points through rId1 to a drawing part holding two
  // shapes, "Text Box 2" then "Scale", so Scale is second by index.
  return WithParts(
      package,
      {{"xl/worksheets/sheet1.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
        R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheetData/><drawing r:id="rId1"/></worksheet>)"},
       {"xl/worksheets/_rels/sheet1.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/>)"
        R"(</Relationships>)"},
       {"xl/drawings/drawing1.xml",
        R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
        R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)" +
            shape(2, "Text Box 2") + shape(3, "Scale") + "</xdr:wsDr>"}});
}

// A new workbook is saved, its sheet and drawing parts are rewritten on disk, and it is then
// opened, edited and saved again.
TEST(ShapesTest, AShapeIsDeletedByNameAndAMissingNameThrows) {
  TempDir dir;
  const std::string path = dir.File("analysis.xls");
  {
    Application xl;
    xl.Workbooks().Add().SaveAs(path);
  }
  dir.WriteFile("analysis.xls", WithDrawing(TempDir::ReadFile(path)));
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    Worksheet raw = wb.Sheets()(1);
    EXPECT_EQ(raw.Shapes().Count(), 2);
    EXPECT_EQ(raw.Shapes()(2).Name(), "Scale");
    // Lookup by name ignores case here, so the lower-case name removes "Text Box 2".
    raw.Shapes()("text box 2").Delete();
    // After the delete, both a lookup of that name and a delete of an absent name raise 1004.
    EXPECT_EQ(ErrorNumberOf([&] { raw.Shapes()("Text Box 2"); }), 1004);
    EXPECT_EQ(ErrorNumberOf([&] { raw.Shapes()("Missing").Delete(); }), 1004);
    wb.Save();
  }
  // Reopened after the save, only Scale remains, and it is now first.
  Application xl;
  Worksheet raw = xl.Workbooks().Open(path).Sheets()(1);
  ASSERT_EQ(raw.Shapes().Count(), 1);
  EXPECT_EQ(raw.Shapes()(1).Name(), "Scale");
}

TEST(ShapesTest, ATextBoxAddedAndNamedIsKept) {
  TempDir dir;
  const std::string path = dir.File("template.xlsx");
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    Worksheet s = wb.Sheets()(1);
    s.Range("A1").Value(Value::Number(1));
    // The default name counts from 1; the box is then renamed to the name the other test deletes.
    Shape box = s.Shapes().AddTextbox(1, 10, 20, 200, 50);
    EXPECT_EQ(box.Name(), "TextBox 1");
    box.Name("Text Box 2");
    EXPECT_EQ(box.TextFrame().Characters().Text(), "");
    // The text holds line breaks, an empty line, and the < and & characters that XML must escape.
    box.TextFrame().Characters().Text("Sort first.\nThen <scale> & save.\n\nDone");
    // The second box takes the default name TextBox 2, which differs from the first box's new name
    // by its space.
    s.Shapes().AddTextbox(2, 0, 0, 10, 10);
    // A first argument of 7 is refused with 1004, while 1 and 2 are accepted.
    EXPECT_EQ(ErrorNumberOf([&] { s.Shapes().AddTextbox(7, 0, 0, 10, 10); }), 1004);
    wb.SaveAs(path);
  }
  Application xl;
  Worksheet s = xl.Workbooks().Open(path).Sheets()(1);
  EXPECT_EQ(s.Range("A1").Value(), Value::Number(1));
  ASSERT_EQ(s.Shapes().Count(), 2);
  EXPECT_EQ(s.Shapes()("Text Box 2").Name(), "Text Box 2");
  EXPECT_EQ(s.Shapes()(2).Name(), "TextBox 2");
  // The text keeps its lines, an empty one among them, and its markup characters.
  EXPECT_EQ(s.Shapes()("Text Box 2").TextFrame().Characters().Text(),
            "Sort first.\nThen <scale> & save.\n\nDone");
  // The second box comes back with no text.
  EXPECT_EQ(s.Shapes()(2).TextFrame().Characters().Text(), "");
  // A handle to a deleted shape raises 1004 when it is used.
  Shape gone = s.Shapes()(2);
  gone.Delete();
  EXPECT_EQ(ErrorNumberOf([&] { gone.TextFrame().Characters().Text("x"); }), 1004);
}

}  // namespace
}  // namespace office::excel
