// Cell formats through the object model and through a save: alignment, font, bottom border,
// fill, merges, row heights fitted, on cells, whole rows, whole columns and the whole sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "office/common/zip_package.h"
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

// Whole rows, 1-based, and the whole sheet.
Range Rows(const Worksheet& s, int first, int last) {
  // Takes 1-based row numbers and makes them 0-based, spanning every column; for example, Rows(s,
  // 1, 1) covers row 0, columns 0 to kMaxColumns - 1.
  return Range(s.Workbook(), s.Id(), Area{s.Id(), first - 1, 0, last - 1, kMaxColumns - 1});
}
Range AllCells(const Worksheet& s) {
  // Covers every row and every column, so a format set here lands on the sheet as a whole rather
  // than on single cells.
  return Range(s.Workbook(), s.Id(), Area{s.Id(), 0, 0, kMaxRows - 1, kMaxColumns - 1});
}

// Returns the bytes of the zip entry with the given name, or an empty string when the package has
// no such entry.
std::string PartOf(const std::string& package, const std::string& name) {
  for (const auto& [n, bytes] : office::ReadZip(package, 1))
    if (n == name) return bytes;
  return "";
}

// Every member, as a sheet of the signature list, the standings header and the lab sheets set
// them, read back from the workbook as set and again after a save and an open.
TEST(CellFormatsTest, EveryFormatIsKeptThroughASave) {
  // A null setter marks a check that only reads back, either a default or what an earlier setter
  // left on a neighbouring cell.
  struct Check {
    const char* what;
    std::function<void(Worksheet&)> set;
    std::function<double(const Worksheet&)> get;
    double expected;
  };
  // All setters run, in this order, before any getter. Later entries can therefore read what
  // earlier ones did, as "and on row 1" does after the whole-sheet font size.
  const Check checks[] = {
      {"row 1 centred", [](Worksheet& s) { Rows(s, 1, 1).HorizontalAlignment(-4108); },
       [](const Worksheet& s) { return s.Range("Z1").HorizontalAlignment(); }, -4108},
      {"row 2 general", nullptr,
       [](const Worksheet& s) { return s.Range("Z2").HorizontalAlignment(); }, 1},
      {"A2:H2 top", [](Worksheet& s) { s.Range("A2:H2").VerticalAlignment(-4160); },
       [](const Worksheet& s) { return s.Range("H2").VerticalAlignment(); }, -4160},
      {"I2 bottom", nullptr, [](const Worksheet& s) { return s.Range("I2").VerticalAlignment(); },
       -4107},
      {"wrap", [](Worksheet& s) { s.Range("A2").WrapText(true); },
       [](const Worksheet& s) { return s.Range("A2").WrapText(); }, 1},
      {"45 degrees", [](Worksheet& s) { s.Range("B3").Orientation(45); },
       [](const Worksheet& s) { return s.Range("B3").Orientation(); }, 45},
      {"-30 degrees", [](Worksheet& s) { s.Range("C3").Orientation(-30); },
       [](const Worksheet& s) { return s.Range("C3").Orientation(); }, -30},
      {"stacked", [](Worksheet& s) { s.Range("D3").Orientation(-4166); },
       [](const Worksheet& s) { return s.Range("D3").Orientation(); }, -4166},
      {"no rotation", [](Worksheet& s) { s.Range("E3").Orientation(0); },
       [](const Worksheet& s) { return s.Range("E3").Orientation(); }, -4128},
      {"indent", [](Worksheet& s) { s.Range("B4").IndentLevel(3); },
       [](const Worksheet& s) { return s.Range("B4").IndentLevel(); }, 3},
      {"shrink", [](Worksheet& s) { s.Range("C4").ShrinkToFit(true); },
       [](const Worksheet& s) { return s.Range("C4").ShrinkToFit(); }, 1},
      {"right to left", [](Worksheet& s) { s.Range("D4").ReadingOrder(-5004); },
       [](const Worksheet& s) { return s.Range("D4").ReadingOrder(); }, -5004},
      {"context", nullptr, [](const Worksheet& s) { return s.Range("E4").ReadingOrder(); }, -5002},
      {"all cells Arial 8", [](Worksheet& s) { AllCells(s).Font().Size(8); },
       [](const Worksheet& s) { return s.Range("Q900").Font().Size(); }, 8},
      {"and on row 1", nullptr, [](const Worksheet& s) { return s.Range("Z1").Font().Size(); }, 8},
      {"and on a cell with a value", nullptr,
       [](const Worksheet& s) { return s.Range("A5").Font().Size(); }, 8},
      {"underline double", [](Worksheet& s) { s.Range("A6").Font().Underline(-4119); },
       [](const Worksheet& s) { return s.Range("A6").Font().Underline(); }, -4119},
      {"no underline", nullptr, [](const Worksheet& s) { return s.Range("A7").Font().Underline(); },
       -4142},
      {"strikethrough", [](Worksheet& s) { s.Range("B6").Font().Strikethrough(true); },
       [](const Worksheet& s) { return s.Range("B6").Font().Strikethrough(); }, 1},
      {"superscript", [](Worksheet& s) { s.Range("C6").Font().Superscript(true); },
       [](const Worksheet& s) { return s.Range("C6").Font().Superscript(); }, 1},
      {"subscript takes superscript's place",
       [](Worksheet& s) {
         // Subscript set after superscript must clear it; the getter packs both into one number.
         s.Range("D6").Font().Superscript(true);
         s.Range("D6").Font().Subscript(true);
       },
       [](const Worksheet& s) {
         // Subscript times 10 plus superscript: 1 * 10 + 0 = 10 means subscript on and superscript
         // off.
         return s.Range("D6").Font().Subscript() * 10 + s.Range("D6").Font().Superscript();
       },
       10},
      {"outline", [](Worksheet& s) { s.Range("E6").Font().OutlineFont(true); },
       [](const Worksheet& s) { return s.Range("E6").Font().OutlineFont(); }, 1},
      {"shadow", [](Worksheet& s) { s.Range("F6").Font().Shadow(true); },
       [](const Worksheet& s) { return s.Range("F6").Font().Shadow(); }, 1},
      {"red", [](Worksheet& s) { s.Range("G6").Font().ColorIndex(3); },
       [](const Worksheet& s) { return s.Range("G6").Font().ColorIndex(); }, 3},
      {"automatic colour", nullptr,
       [](const Worksheet& s) { return s.Range("H6").Font().ColorIndex(); }, -4105},
      {"signature line",
       [](Worksheet& s) {
         s.Range("C8").Borders(9).LineStyle(1);
         s.Range("C8").Borders(9).Weight(2);
         s.Range("C8").Borders(9).ColorIndex(-4105);
       },
       [](const Worksheet& s) {
         // Line style times 10 plus weight: 1 * 10 + 2 = 12.
         return s.Range("C8").Borders(9).LineStyle() * 10 + s.Range("C8").Borders(9).Weight();
       },
       12},
      {"medium blue line at the bottom of a block",
       [](Worksheet& s) {
         // On a block, the edge the checks call the bottom is only the bottom row's edge. B10 gets
         // it, and B9 stays without a line, as the next check reads.
         s.Range("A9:B10").Borders(9).Weight(-4138);
         s.Range("A9:B10").Borders(9).ColorIndex(5);
       },
       [](const Worksheet& s) {
         // Weight times 100 plus colour index: -4138 * 100 + 5 = -413795.
         return s.Range("B10").Borders(9).Weight() * 100 + s.Range("B10").Borders(9).ColorIndex();
       },
       -4138 * 100 + 5},
      {"no line above it", nullptr,
       [](const Worksheet& s) { return s.Range("B9").Borders(9).LineStyle(); }, -4142},
      {"yellow fill", [](Worksheet& s) { s.Range("H8").Interior().ColorIndex(6); },
       [](const Worksheet& s) { return s.Range("H8").Interior().ColorIndex(); }, 6},
      {"fill taken off columns",
       [](Worksheet& s) {
         // The cells are filled first, so the column-wide setting has to override a cell-level
         // fill.
         s.Range("D8:E8").Interior().ColorIndex(6);
         s.Columns("D:E").Interior().ColorIndex(-4142);
       },
       [](const Worksheet& s) {
         // Both cells are summed, so -8284 holds only if each reads -4142.
         return s.Range("D8").Interior().ColorIndex() + s.Range("E8").Interior().ColorIndex();
       },
       -4142 * 2},
      {"column hidden", [](Worksheet& s) { s.Columns("F").Hidden(true); },
       [](const Worksheet& s) { return s.Columns("F").Hidden(); }, 1},
      {"merged header",
       [](Worksheet& s) {
         // Unmerging first leaves the area plain before the merge; the getter then asks about a
         // sub-range inside it.
         s.Range("A11:H11").MergeCells(false);
         s.Range("A11:H11").Merge();
       },
       [](const Worksheet& s) { return s.Range("C11:E11").MergeCells(); }, 1},
  };
  TempDir dir;
  const std::string path = dir.File("formats.xls");
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  Worksheet s = wb.Sheets()(1);
  // A5 holds a value before the setters run, so the whole-sheet font is checked on a cell with
  // content too.
  s.Range("A5").Value(Value::Number(5));
  for (const Check& c : checks)
    if (c.set) c.set(s);
  for (const Check& c : checks) EXPECT_EQ(c.get(s), c.expected) << c.what << ", as set";
  wb.SaveAs(path);
  // Closing before reopening means the getters below see only what the file kept.
  wb.Close();
  Workbook back = xl.Workbooks().Open(path);
  Worksheet t = back.Sheets()(1);
  for (const Check& c : checks) EXPECT_EQ(c.get(t), c.expected) << c.what << ", after a save";
  // The font name after the save is checked apart from the table, since the checks compare doubles
  // only.
  EXPECT_EQ(t.Range("A5").Font().Name(), "Calibri");

  // What was written once is not written again: a second save adds no cell format.
  const std::string styles = PartOf(TempDir::ReadFile(path), "xl/styles.xml");
  // Saving again unchanged must leave the styles part byte for byte as the first save wrote it.
  back.Save();
  EXPECT_EQ(PartOf(TempDir::ReadFile(path), "xl/styles.xml"), styles);
}

// A file's formats read as the file has them; a change to one member keeps the others, and the
// file's own parts of a font (its family) stay unless its name changes.
TEST(CellFormatsTest, FileFormatsAreReadAndKeptButForWhatChanged) {
  TempDir dir;
  const std::string path = dir.File("made.xlsx");
  {
    // A default workbook is saved first so its package can be taken with two parts replaced; the
    // scope ends that Application before the file is rewritten.
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    wb.SaveAs(path);
  }
  // Cell format 1 combines font 1, fill 2, border 1, number format 2 and an alignment. Cell format
  // 2 only centres.
  const std::string styles =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/>)"
      R"(<scheme val="minor"/></font>)"
      R"(<font><b/><i/><u/><sz val="14"/><color rgb="FFFF0000"/><name val="Arial"/>)"
      R"(<family val="2"/></font></fonts>)"
      R"(<fills count="3"><fill><patternFill patternType="none"/></fill>)"
      R"(<fill><patternFill patternType="gray125"/></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor indexed="13"/></patternFill></fill>)"
      R"(</fills><borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>)"
      R"(<border><left style="thick"/><right/><top/><bottom style="dashed">)"
      R"(<color indexed="10"/></bottom><diagonal/></border></borders>)"
      R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
      R"(<xf numFmtId="2" fontId="1" fillId="2" borderId="1" applyAlignment="1">)"
      R"(<alignment horizontal="right" vertical="center" textRotation="135" wrapText="1"/></xf>)"
      R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"><alignment horizontal="center"/>)"
      R"(</xf></cellXfs></styleSheet>)";
  // Column C and row 2 carry cell format 2. A1 uses format 1, while C1 and A2 are stored with no
  // format at all.
  const std::string sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<cols><col min="3" max="3" width="9" style="2" customWidth="1"/></cols><sheetData>)"
      R"(<row r="1"><c r="A1" s="1"><v>1.5</v></c><c r="C1"><v>7</v></c></row>)"
      R"(<row r="2" s="2" customFormat="1" ht="30" customHeight="1"><c r="A2"><v>2</v></c></row>)"
      R"(</sheetData></worksheet>)";
  // The first save's package is rewritten with the two handwritten parts in place of its own.
  dir.WriteFile("made.xlsx",
                WithParts(TempDir::ReadFile(path),
                          {{"xl/styles.xml", styles}, {"xl/worksheets/sheet1.xml", sheet}}));
  // The same expectations run on the file as read and after a save, so the save must write back
  // what it read.
  auto expect_file_look = [](const Worksheet& s, const char* when) {
    const Range a1 = s.Range("A1");
    // Number format 2 shows two decimals: 1.5 becomes "1.50".
    EXPECT_EQ(a1.Text(), "1.50") << when;
    EXPECT_EQ(a1.HorizontalAlignment(), -4152) << when;
    EXPECT_EQ(a1.VerticalAlignment(), -4108) << when;
    // In the SpreadsheetML standard, textRotation above 90 counts downward: 90 - 135 = -45.
    EXPECT_EQ(a1.Orientation(), -45) << when;
    EXPECT_TRUE(a1.WrapText()) << when;
    EXPECT_TRUE(a1.Font().Bold()) << when;
    EXPECT_EQ(a1.Font().Underline(), 2) << when;
    EXPECT_EQ(a1.Font().ColorIndex(), 3) << when;
    EXPECT_EQ(a1.Interior().ColorIndex(), 6) << when;
    EXPECT_EQ(a1.Borders(9).LineStyle(), -4115) << when;
    EXPECT_EQ(a1.Borders(9).ColorIndex(), 3) << when;
    // A cell stored without a format shows the default one even in a formatted column; empty
    // cells of a formatted row or column show theirs.
    EXPECT_EQ(s.Range("C1").HorizontalAlignment(), 1) << when;
    // C5 is empty in the formatted column C, so it shows the column's centring, unlike C1.
    EXPECT_EQ(s.Range("C5").HorizontalAlignment(), -4108) << when;
    EXPECT_EQ(s.Range("A2").HorizontalAlignment(), 1) << when;
    // B2 is empty in the formatted row 2 and shows the row's alignment; A2, stored without a
    // format, does not.
    EXPECT_EQ(s.Range("B2").HorizontalAlignment(), -4108) << when;
  };
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    Worksheet s = wb.Sheets()(1);
    expect_file_look(s, "as read");
    EXPECT_EQ(s.Range("A1").Font().Name(), "Arial");
    EXPECT_EQ(s.Range("A1").Font().Size(), 14);
    // Only the size changes. The saved font must keep its bold, italic, underline, colour, name
    // and family, with sz 9.
    s.Range("A1").Font().Size(9);
    s.Range("B1").Font().Name("Courier New");
    // Row 4 is empty. Row 2 carries a custom height of 30; after fitting, no row height may remain
    // in the saved sheet.
    Rows(s, 4, 4).AutoFit();
    Rows(s, 2, 2).AutoFit();
    wb.Save();
  }
  // Read after the scope above has ended, so the package is the one its Save wrote.
  const std::string package = TempDir::ReadFile(path);
  const std::string saved_styles = PartOf(package, "xl/styles.xml");
  EXPECT_NE(saved_styles.find(R"(<font><b/><i/><u/><sz val="9"/><color rgb="FFFF0000"/>)"
                              R"(<name val="Arial"/><family val="2"/></font>)"),
            std::string::npos)
      << saved_styles;
  // The theme's scheme would put its own font in place of the name set.
  EXPECT_NE(saved_styles.find(R"(<font><sz val="11"/><name val="Courier New"/></font>)"),
            std::string::npos)
      << saved_styles;
  const std::string saved_sheet = PartOf(package, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(saved_sheet.find("ht="), std::string::npos) << saved_sheet;
  Application xl;
  // Opening and taking the first sheet are chained. The Application declared here stays alive
  // while s is used.
  Worksheet s = xl.Workbooks().Open(path).Sheets()(1);
  expect_file_look(s, "after a save");
  EXPECT_EQ(s.Range("A1").Font().Size(), 9);
  EXPECT_EQ(s.Range("B1").Font().Name(), "Courier New");
  // Changing the name keeps the default size of 11.
  EXPECT_EQ(s.Range("B1").Font().Size(), 11);
}

TEST(CellFormatsTest, MergingKeepsTheFirstValueAndSplittingUndoesIt) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  Worksheet s = wb.Sheets()(1);
  s.Range("A1").Value(Value::Text("title"));
  s.Range("C1").Value(Value::Number(3));
  s.Range("C1").Font().Size(20);
  // The second merge overlaps the first and takes its place, so only one merged area is counted
  // below.
  s.Range("B1:C1").Merge();
  s.Range("A1:D1").Merge();  // takes the place of B1:C1
  EXPECT_TRUE(s.Range("A1:D1").MergeCells());
  EXPECT_TRUE(s.Range("B1").MergeCells());
  // A range reaching past the merged area does not count as merged.
  EXPECT_FALSE(s.Range("A1:E1").MergeCells());
  EXPECT_EQ(s.Range("A1").Value(), Value::Text("title"));
  // Merging empties every cell but the first, yet C1's own font size stays.
  EXPECT_TRUE(s.Range("C1").Value().IsEmpty());
  EXPECT_EQ(s.Range("C1").Font().Size(), 20);
  EXPECT_EQ(wb.Data()->content.Layout(s.Id()).merged.size(), 1u);
  // Unmerging through any one cell of the area, here C1, takes the whole area out.
  s.Range("C1").MergeCells(false);
  EXPECT_FALSE(s.Range("A1").MergeCells());
  EXPECT_TRUE(wb.Data()->content.Layout(s.Id()).merged.empty());
}

TEST(CellFormatsTest, ValuesAMemberDoesNotTakeAreRefused) {
  Application xl;
  xl.Workbooks().Add();
  Range r = xl.Range("A1");
  // Each call must fail with error number 1004.
  const std::function<void()> refused[] = {
      [&] { r.HorizontalAlignment(-4160); },  // top is vertical only
      [&] { r.VerticalAlignment(-4131); },
      [&] { r.Orientation(91); },
      [&] { r.IndentLevel(-1); },
      [&] { r.ReadingOrder(0); },
      [&] { r.Font().Size(0); },
      [&] { r.Font().Name(""); },
      [&] { r.Font().Underline(3); },
      [&] { r.Font().ColorIndex(57); },
      [&] { r.Borders(8); },
      [&] { r.Borders(9).LineStyle(2); },
      [&] { r.Borders(9).Weight(3); },
      [&] { r.Interior().ColorIndex(0); },
      [&] { xl.Range("A1:Z100000").WrapText(true); },  // 2.6 million cells one by one
      [&] { r.AutoFit(); },                            // not whole rows
  };
  // The index goes into the message so a failing case can be found in the list.
  for (std::size_t i = 0; i < std::size(refused); ++i)
    EXPECT_EQ(ErrorNumberOf(refused[i]), 1004) << "case " << i;
  // After all the refusals, A1 still reads its defaults, so no refused call changed the cell part
  // way.
  EXPECT_EQ(r.HorizontalAlignment(), 1);
  EXPECT_EQ(r.Font().Size(), 11);
}

}  // namespace
}  // namespace office::excel
