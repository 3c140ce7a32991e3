// The .xlsx reader and writer: round trips through the object model, the workbooks LibreOffice
// wrote (fixtures/README.md), literal packages for what LibreOffice does not write, damaged and
// refused files, and, when LibreOffice is installed, that what we write opens there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "office/common/ooxml_xml.h"
#include "office/common/zip_package.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/utf8.h"
#include "support/error_number.h"
#include "support/libreoffice.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::Repeated;
using corvane::testing::Soffice;
using corvane::testing::TempDir;
using corvane::testing::WithParts;

std::string Fixture(const std::string& name) {
  return std::string(CORVANE_EXCEL_FIXTURES) + "/" + name;
}

// Converts a file with LibreOffice into the folder; true when it made the file.
bool Convert(const TempDir& dir, const std::string& file, const std::string& to) {
  const std::string cmd = "cd '" + dir.Path() + "' && " + Soffice(dir.File("profile")) +
                          " --convert-to " + to + " --outdir '" + dir.Path() + "/out' '" + file +
                          "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

long ErrorOf(const std::function<void()>& f, std::string* text = nullptr) {
  try {
    f();
  } catch (const office::Error& e) {
    if (text) *text = e.Description();
    return e.Number();
  }
  return 0;
}

// A package of a workbook with one sheet whose sheetData is given, with what comes before the
// sheetData in the sheet (`sheet_head`) and the shared strings' items when there are any. The
// workbook relates to a styles part and a shared strings part, which `extra_parts` may bring.
std::string Package(const std::string& sheet_data, const std::string& workbook_extra = "",
                    const std::string& sheet_head = "", const std::string& shared_items = "",
                    const office::ZipParts& extra_parts = {}) {
  const std::string ns =
      R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  office::ZipParts parts = {
      {"[Content_Types].xml",
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml", "<workbook" + ns +
                              R"(><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>)" +
                              workbook_extra + "</workbook>"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
       R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
       R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml", "<worksheet" + ns + ">" + sheet_head + "<sheetData>" +
                                       sheet_data + "</sheetData></worksheet>"}};
  if (!shared_items.empty())
    parts.emplace_back("xl/sharedStrings.xml", "<sst" + ns + ">" + shared_items + "</sst>");
  parts.insert(parts.end(), extra_parts.begin(), extra_parts.end());
  return office::WriteZip(parts, 1004);
}

TEST(XlsxTest, RoundTripKeepsValuesFormulasNamesFormatsWidthsAndMerges) {
  TempDir dir;
  const std::string path = dir.File("book.xls");  // any name: the content is OOXML
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    Book& book = wb.Data()->book();
    const SheetId params = book.AddSheet("Param & <Sheet>");
    Worksheet s1 = wb.Sheets()(1);
    s1.Range("A1").Value(Value::Number(0.1 + 0.2));
    s1.Range("A2").Value(Value::Text("  spaced <&> text  "));
    s1.Range("A7").Value(Value::Text("tab\tbell\x07 _x0041_ line\nend"));
    s1.Range("A3").Formula("=A1*Rate");
    s1.Range("A4").Formula("=1/0");
    s1.Range("A5").Formula("=A2&\"!\"");
    s1.Range("A6").Value(Value::Boolean(false));
    s1.Range("B1").Formula("='Param & <Sheet>'!B2*2");
    s1.Range("C1").NumberFormat("0.0%");
    s1.Range("C1").Value(Value::Number(0.256));
    s1.Range("D1:D2").Font().Bold(true);
    s1.Range("B1:C1").ColumnWidth(17.5);
    wb.Data()->content.Layout(s1.Id()).merged.push_back(Area{kHostSheet, 7, 0, 8, 2});
    Worksheet s2 = wb.Sheets()(2);
    s2.Range("B2").Value(Value::Number(21));
    wb.Names().Add("Rate", "=Sheet1!$C$1");
    s2.Names().Add("Local", "='Param & <Sheet>'!$B$2:$B$3");
    s2.Select();
    xl.Range("B3").Select();
    s2.Visible(0);  // hidden: Sheet1 becomes active
    wb.PrecisionAsDisplayed(true);
    wb.SaveAs(path);
    (void)params;
  }
  Application xl;
  xl.Calculation(-4135);
  Workbook wb = xl.Workbooks().Open(path);
  Worksheet s1 = wb.Sheets()("Sheet1");
  Worksheet s2 = wb.Sheets()(2);
  EXPECT_EQ(s2.Name(), "Param & <Sheet>");
  EXPECT_EQ(s2.Visible(), 0);
  EXPECT_EQ(xl.ActiveSheet(), s1);
  EXPECT_EQ(s1.Range("A1").Value(), Value::Number(0.1 + 0.2));  // every binary digit
  EXPECT_EQ(s1.Range("A2").Value(), Value::Text("  spaced <&> text  "));
  EXPECT_EQ(s1.Range("A3").Formula(), "=A1*Rate");
  EXPECT_EQ(s1.Range("A3").Value(), Value::Number((0.1 + 0.2) * 0.256));
  EXPECT_EQ(s1.Range("A4").Value(), Value::Error(ErrorCode::kDiv0));
  EXPECT_EQ(s1.Range("A5").Value(), Value::Text("  spaced <&> text  !"));
  EXPECT_EQ(s1.Range("A6").Value(), Value::Boolean(false));
  EXPECT_EQ(s1.Range("A7").Value(), Value::Text("tab\tbell\x07 _x0041_ line\nend"));
  EXPECT_EQ(s1.Range("B1").Formula(), "='Param & <Sheet>'!B2*2");
  EXPECT_EQ(s1.Range("B1").Value(), Value::Number(42));
  EXPECT_EQ(s1.Range("C1").Text(), "25.6%");
  EXPECT_TRUE(s1.Range("D2").Font().Bold());
  EXPECT_FALSE(s1.Range("D3").Font().Bold());
  EXPECT_DOUBLE_EQ(s1.Range("C1").ColumnWidth(), 17.5);
  EXPECT_DOUBLE_EQ(s1.Range("D1").ColumnWidth(), kStandardColumnWidth);
  ASSERT_EQ(wb.Data()->content.Layout(s1.Id()).merged.size(), 1u);
  EXPECT_EQ(wb.Data()->content.Layout(s1.Id()).merged[0], (Area{kHostSheet, 7, 0, 8, 2}));
  EXPECT_EQ(wb.Data()->content.Layout(s2.Id()).selected, (CellAddress{2, 1}));
  EXPECT_EQ(wb.Names()("Rate").RefersTo(), "=Sheet1!$C$1");
  EXPECT_EQ(s2.Names()("Local").RefersToRange().Count(), 2);
  EXPECT_TRUE(wb.PrecisionAsDisplayed());
  // Nothing was recalculated on opening: the stored results are what the engine computed.
  EXPECT_EQ(wb.Data()->book().DirtyFormulaCount(), 0u);
}

// Each byte that is no UTF-8 is saved as the Latin-1 character the spreadsheet reads it as.
TEST(XlsxTest, TextThatIsNoUtf8IsSavedAsValidXmlWithTheCharactersItReadsAs) {
  struct Case {
    const char* cell;
    std::string text;
    std::string read_back;
  };
  const Case cases[] = {
      {"A1", "caf\xE9 (Windows-1252)", "caf\xC3\xA9 (Windows-1252)"},
      {"A2", "cut short \xE2\x82", "cut short \xC3\xA2\xC2\x82"},
      {"A3", "\xEF\xBF\xBF and \xEF\xBF\xBE are no XML characters",
       "\xEF\xBF\xBF and \xEF\xBF\xBE are no XML characters"},
  };
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  for (const Case& c : cases) xl.Range(c.cell).Value(Value::Text(c.text));
  xl.Range("B1").Formula("=A1&\"\"");  // a formula's text result is stored in its cell
  const std::string bytes = WriteXlsx(wb.Data()->content);
  for (const auto& [name, part] : office::ReadZip(bytes, 1)) {
    EXPECT_TRUE(platform::IsValidUtf8(part)) << name;
    EXPECT_EQ(part.find("\xEF\xBF\xBF"), std::string::npos) << name;
    pugi::xml_document doc;
    EXPECT_TRUE(office::ooxml::ParseXml(doc, part)) << name;
  }
  CalcEngine engine;
  engine.SetCalculation(CalculationMode::kManual);
  const WorkbookContent back = ReadXlsx(bytes, engine);
  const SheetId sheet = back.book->SheetAt(0).Id();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(back.book->GetValue(sheet, {static_cast<int>(i), 0}), Value::Text(cases[i].read_back))
        << cases[i].cell;
  }
  EXPECT_EQ(back.book->GetValue(sheet, {0, 1}), Value::Text(cases[0].read_back));
}

// A file whose cell texts hold bytes that are no UTF-8 (shared strings, in runs or not, inline
// strings and formulas) opens with their Latin-1 characters, and opens the same after a save.
TEST(XlsxTest, CellTextThatIsNoUtf8OpensTheSameAfterASave) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "grades.xlsx",
      Package(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
              "<c r=\"C1\" t=\"inlineStr\"><is><t>Jos\xE9 \x93quoted\x94</t></is></c>"
              "<c r=\"D1\"><f>\"caf\xE9\"&amp;\"!\"</f></c></row>",
              "", "", "<si><t>caf\xE9 cut short \xE2\x82</t></si><si><r><t>run \xFF</t></r></si>"));
  const std::pair<const char*, std::string> cells[] = {
      {"A1", "caf\xC3\xA9 cut short \xC3\xA2\xC2\x82"},
      {"B1", "run \xC3\xBF"},
      {"C1", "Jos\xC3\xA9 \xC2\x93quoted\xC2\x94"},
      {"D1", "caf\xC3\xA9!"},  // a formula's text reads as a cell's does
  };
  Application xl;
  for (const char* when : {"first opened", "opened after a save"}) {
    Workbook wb = xl.Workbooks().Open(path);
    EXPECT_EQ(xl.Range("D1").Formula(), "=\"caf\xC3\xA9\"&\"!\"") << when;
    for (const auto& [cell, text] : cells)
      EXPECT_EQ(xl.Range(cell).Value(), Value::Text(text)) << cell << " " << when;
    wb.Save();
    wb.Close();
  }
}

TEST(XlsxTest, LibreOfficeWorkbookRecalculatesToLibreOfficeValues) {
  Application xl;
  xl.Calculation(-4135);
  Workbook wb = xl.Workbooks().Open(Fixture("lo_workbook.xlsx"));
  Worksheet data = wb.Sheets()("Data");
  EXPECT_EQ(wb.Sheets()("Params").Visible(), 0);
  EXPECT_EQ(wb.Names()("Rate").RefersTo(), "=Params!$B$1");
  EXPECT_TRUE(data.Range("A1").Font().Bold());
  EXPECT_FALSE(data.Range("A2").Font().Bold());
  EXPECT_NEAR(data.Range("A1").ColumnWidth(), 19.46, 1e-9);
  EXPECT_EQ(wb.Data()->content.Layout(data.Id()).merged.at(0), (Area{kHostSheet, 0, 2, 0, 3}));
  EXPECT_EQ(data.Range("C2").NumberFormat(), "0.00");
  EXPECT_EQ(data.Range("D3").Text(), "37%");
  EXPECT_EQ(data.Range("A5").Text(), "#DIV/0!");

  // Every formula cell, stored by LibreOffice and recalculated by us.
  const char* cells[] = {"C2", "D2", "C3", "D3", "B4", "C4", "D4", "A5", "B5", "C5"};
  std::vector<Value> stored;
  for (const char* c : cells) stored.push_back(data.Range(c).Value());
  EXPECT_EQ(stored[0], Value::Number(2.5));
  EXPECT_EQ(stored[5], Value::Text("big 19.8"));
  wb.Data()->book().CalculateFull();
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const Value now = data.Range(cells[i]).Value();
    if (stored[i].IsNumber() && now.IsNumber())
      EXPECT_NEAR(now.number(), stored[i].number(), 1e-12) << cells[i];
    else
      EXPECT_EQ(now, stored[i]) << cells[i];
  }
}

TEST(XlsxTest, SavingATemplateKeepsWhatTheEngineDoesNotModel) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Open(Fixture("lo_workbook.xlsx"));
  wb.Sheets()("Data").Range("B2").Value(Value::Number(100));
  wb.Sheets()("Data").Range("E1").Value(Value::Text("new"));
  wb.SaveAs(dir.File("filled.xlsx"));
  const auto parts =
      office::ReadZip(corvane::testing::TempDir::ReadFile(dir.File("filled.xlsx")), 1);
  auto part = [&](const std::string& name) {
    for (const auto& [n, bytes] : parts)
      if (n == name) return bytes;
    return std::string();
  };
  EXPECT_FALSE(part("docProps/app.xml").empty());
  const std::string sheet = part("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<pageSetup paperSize=\"9\""), std::string::npos);
  EXPECT_NE(sheet.find("<headerFooter"), std::string::npos);
  EXPECT_LT(sheet.find("<mergeCells"), sheet.find("<printOptions"));  // schema order kept
  EXPECT_NE(part("xl/styles.xml").find("formatCode=\"0.00\""), std::string::npos);

  Application again;
  again.Calculation(-4135);
  Workbook back = again.Workbooks().Open(dir.File("filled.xlsx"));
  Worksheet data = back.Sheets()("Data");
  EXPECT_EQ(data.Range("C2").Value(), Value::Number(20));  // recalculated before saving
  EXPECT_EQ(data.Range("C2").Text(), "20.00");
  EXPECT_TRUE(data.Range("B1").Font().Bold());
  EXPECT_EQ(data.Range("E1").Value(), Value::Text("new"));
}

// The bytes of a part of a package, "" when it has none.
std::string PartOf(const std::string& package, const std::string& name) {
  for (const auto& [n, bytes] : office::ReadZip(package, 1))
    if (n == name) return bytes;
  return "";
}

// Hidden rows (a student left out of a total) are read from the file, set through whole rows,
// counted out by SUBTOTAL 101-111 and written back, a row holding nothing but its mark included.
TEST(XlsxTest, HiddenRowsAreReadSetSubtotalledAndSaved) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "totals.xlsx",
      Package(R"(<row r="1"><c r="A1"><v>10</v></c></row>)"
              R"(<row r="2" ht="20" customHeight="1" hidden="1"><c r="A2"><v>20</v></c></row>)"
              R"(<row r="3" hidden="0"><c r="A3"><v>30</v></c></row>)"
              R"(<row r="4" hidden="true"><c r="A4"><v>40</v></c></row>)"
              R"(<row r="6"><c r="A6"><f>SUBTOTAL(109,A1:A4)</f><v>40</v></c>)"
              R"(<c r="B6"><f>SUBTOTAL(9,A1:A4)</f><v>100</v></c></row>)"
              R"(<row r="8" hidden="1"/>)"));
  auto hidden = [](const Worksheet& s) {
    std::string seen;
    for (int r = 1; r <= 8; ++r) seen += s.Rows(r).Hidden() ? 'h' : '.';
    return seen;
  };
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    Worksheet s = wb.Sheets()(1);
    EXPECT_EQ(hidden(s), ".h.h...h");
    EXPECT_TRUE(s.Rows("2:2").Hidden());
    EXPECT_FALSE(s.Rows("1:2").Hidden());  // not every row of it
    s.Range("A1").Value(Value::Number(11));
    EXPECT_EQ(s.Range("A6").Value(), Value::Number(41));
    EXPECT_EQ(s.Range("B6").Value(), Value::Number(101));
    s.Range("A3").EntireRow().Hidden(true);
    s.Range("B4:C4").EntireRow().Hidden(false);
    EXPECT_EQ(s.Range("A6").Value(), Value::Number(51));  // the subtotal follows at once
    EXPECT_EQ(corvane::testing::ErrorNumberOf([&] { s.Range("A1:B2").Hidden(true); }), 1004);
    wb.Save();
  }
  const std::string sheet = PartOf(TempDir::ReadFile(path), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find(R"(<row r="2" ht="20" customHeight="1" hidden="1">)"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find(R"(<row r="8" hidden="1"/>)"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find(R"(hidden="true")"), std::string::npos);
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  Worksheet s = wb.Sheets()(1);
  EXPECT_EQ(hidden(s), ".hh....h");
  // Rows inserted above take the hidden rows down with their cells.
  s.Rows(1).Insert();
  EXPECT_EQ(hidden(s), "..hh....");
  EXPECT_EQ(s.Range("A7").Formula(), "=SUBTOTAL(109,A2:A5)");
  EXPECT_EQ(s.Range("A7").Value(), Value::Number(51));
  s.Range("A10").Formula("=SUBTOTAL(101,A2:A5)");
  EXPECT_EQ(s.Range("A10").Value(), Value::Number(25.5));
}

// Rows hidden among the data of a filtered range were hidden by its filter: SUBTOTAL 1-11 passes
// over them too, and rows hidden outside it count.
TEST(XlsxTest, RowsAFilterHidAreLeftOutOfEverySubtotal) {
  const std::string filter =
      R"(<autoFilter ref="A1:A4"><filterColumn colId="0"><filters><filter val="10"/>)"
      R"(<filter val="30"/></filters></filterColumn></autoFilter>)";
  const std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Score</t></is></c></row>)"
                           R"(<row r="2"><c r="A2"><v>10</v></c></row>)"
                           R"(<row r="3" hidden="1"><c r="A3"><v>20</v></c></row>)"
                           R"(<row r="4"><c r="A4"><v>30</v></c></row>)"
                           R"(<row r="5" hidden="1"><c r="A5"><v>40</v></c></row>)"
                           R"(<row r="7"><c r="A7"><f>SUBTOTAL(9,A2:A5)</f><v>0</v></c>)"
                           R"(<c r="B7"><f>SUBTOTAL(109,A2:A5)</f><v>0</v></c></row>)";
  for (const bool filtered : {true, false}) {
    CalcEngine engine;
    WorkbookContent content = ReadXlsx(
        Package(rows, R"(<calcPr fullCalcOnLoad="1"/>)", filtered ? filter : std::string()),
        engine);
    Book& book = *content.book;
    book.Calculate();
    const SheetId s = book.SheetAt(0).Id();
    EXPECT_EQ(book.RowFiltered(s, 2), filtered);
    EXPECT_FALSE(book.RowFiltered(s, 4));  // beyond the filtered range
    EXPECT_EQ(book.GetValue(s, {6, 0}), Value::Number(filtered ? 80 : 100));
    EXPECT_EQ(book.GetValue(s, {6, 1}), Value::Number(40));
  }
}

// Hidden columns (where answers and private scores are kept) stay hidden through an open, a
// change and a save, with a width of their own or the sheet's default.
TEST(XlsxTest, HiddenColumnsStayHiddenThroughOpenChangeAndSave) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "scores.xlsx",
      Package(R"(<row r="1"><c r="B1"><v>17</v></c></row>)", "",
              R"(<sheetFormatPr defaultColWidth="12.5" defaultRowHeight="15"/>)"
              R"(<cols><col min="2" max="3" width="20" customWidth="1" hidden="1"/>)"
              R"(<col min="5" max="5" hidden="1"/>)"
              R"(<col min="7" max="7" width="9" customWidth="0" hidden="true"/></cols>)"));
  auto hidden = [](const Worksheet& s) {
    std::string seen;
    for (int c = 1; c <= 8; ++c) seen += s.Columns(c).Hidden() ? 'h' : '.';
    return seen;
  };
  auto widths = [](const Worksheet& s) {
    std::vector<double> seen;
    for (const char* c : {"B", "C", "D", "E", "G"}) seen.push_back(s.Columns(c).ColumnWidth());
    return seen;
  };
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    Worksheet s = wb.Sheets()(1);
    EXPECT_EQ(hidden(s), ".hh.h.h.");
    EXPECT_EQ(widths(s), (std::vector<double>{0, 0, 12.5, 0, 0}));  // hidden: no width
    s.Columns("D").Hidden(true);
    s.Range("B1").EntireColumn().Hidden(false);
    wb.Save();
  }
  const std::string sheet = PartOf(TempDir::ReadFile(path), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<sheetFormatPr defaultColWidth=\"12.5\""), std::string::npos);
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  Worksheet s = wb.Sheets()(1);
  EXPECT_EQ(hidden(s), "..hhh.h.");
  EXPECT_EQ(widths(s), (std::vector<double>{20, 0, 0, 0, 0}));
  s.Columns("B:G").Hidden(false);  // shown again, each has the width it was hidden with
  EXPECT_EQ(widths(s), (std::vector<double>{20, 20, 12.5, 12.5, 12.5}));
  EXPECT_EQ(s.Range("B1").Value(), Value::Number(17));

  // A column hidden in a new workbook, which has no default width of its own.
  Workbook fresh = xl.Workbooks().Add();
  fresh.Sheets()(1).Columns("C").Hidden(true);
  fresh.SaveAs(dir.File("fresh.xlsx"));
  fresh.Close();
  Worksheet reopened = xl.Workbooks().Open(dir.File("fresh.xlsx")).Sheets()(1);
  EXPECT_EQ(hidden(reopened), "..h.....");
  reopened.Columns(3).Hidden(false);
  EXPECT_DOUBLE_EQ(reopened.Columns(3).ColumnWidth(), kStandardColumnWidth);
}

// A column without a width of its own is as wide as its sheet's default: the default width the
// sheet states, else the one that follows from its base width (8 characters: 8.43).
TEST(XlsxTest, AColumnWithoutItsOwnWidthHasTheSheetsDefaultWidth) {
  struct Case {
    std::string format;
    double width;
  };
  const Case cases[] = {
      {"", 8.43},
      {R"(<sheetFormatPr defaultRowHeight="15"/>)", 8.43},
      {R"(<sheetFormatPr defaultColWidth="12.5" defaultRowHeight="15"/>)", 12.5},
      {R"(<sheetFormatPr baseColWidth="10" defaultRowHeight="15"/>)", 10.71},
      {R"(<sheetFormatPr baseColWidth="8" defaultRowHeight="15"/>)", 8.43},
      {R"(<sheetFormatPr baseColWidth="10" defaultColWidth="15" defaultRowHeight="15"/>)", 15},
      {R"(<sheetFormatPr defaultColWidth="-4" defaultRowHeight="15"/>)", 8.43},
  };
  TempDir dir;
  Application xl;
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir.WriteFile(
        "w" + std::to_string(++n) + ".xlsx",
        Package("", "", c.format + R"(<cols><col min="2" max="2" width="30"/></cols>)"));
    Worksheet s = xl.Workbooks().Open(path).Sheets()(1);
    EXPECT_NEAR(s.Range("A1").ColumnWidth(), c.width, 1e-9) << c.format;
    EXPECT_NEAR(s.Columns(3).ColumnWidth(), c.width, 1e-9) << c.format;
    EXPECT_DOUBLE_EQ(s.Range("B1").ColumnWidth(), 30) << c.format;
  }
}

// Text formatted in runs (a bold word, a coloured remark) is saved with its runs while its cell
// keeps that text; a cell given a new value is saved as plain text.
TEST(XlsxTest, TextInRunsKeepsItsRunsWhileTheCellIsUnchanged) {
  TempDir dir;
  const std::string score =
      R"(<r><rPr><b/><sz val="11"/></rPr><t>Score</t></r><r><t xml:space="preserve"> (max 20)</t></r>)";
  const std::string remark = R"(<r><rPr><i/></rPr><t>late</t></r><r><t>!</t></r>)";
  std::string row = R"(<row r="1"><c r="A1" t="inlineStr"><is>)" + remark + "</is></c>";
  for (const char* cell : {"B1", "C1", "D1", "E1", "F1"})
    row += std::string("<c r=\"") + cell + R"(" t="s"><v>0</v></c>)";
  // Runs naming another namespace are not kept: the part they would be written into lacks it.
  row += R"(<c r="G1" t="s"><v>1</v></c>)";
  const std::string foreign = R"(<r><rPr><x:glow xmlns:x="urn:x"/></rPr><t>glowing</t></r>)";
  const std::string path = dir.WriteFile(
      "rich.xlsx",
      Package(row + "</row>", "", "", "<si>" + score + "</si><si>" + foreign + "</si>"));
  auto saved_strings = [&] { return PartOf(TempDir::ReadFile(path), "xl/sharedStrings.xml"); };
  auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    Worksheet s = wb.Sheets()(1);
    EXPECT_EQ(s.Range("B1").Value(), Value::Text("Score (max 20)"));
    EXPECT_EQ(s.Range("A1").Value(), Value::Text("late!"));
    s.Range("C1").Value(Value::Text("Total"));
    s.Range("D1").Value(Value::Text("Score (max 20)"));  // written anew, though alike
    s.Range("E1").Formula("=1+1");
    wb.Data()->book().SetValue(s.Id(), {0, 5}, Value::Text("changed through the book"));
    wb.Save();
  }
  std::string sst = saved_strings();
  EXPECT_EQ(count(sst, "<si><r>"), 2u) << sst;  // B1's runs, A1's runs
  EXPECT_EQ(count(sst, "<t>Score</t>"), 1u) << sst;
  EXPECT_EQ(count(sst, "<t>late</t>"), 1u) << sst;
  EXPECT_NE(sst.find("<si><t>Score (max 20)</t></si>"), std::string::npos) << sst;  // D1
  EXPECT_NE(sst.find("<si><t>Total</t></si>"), std::string::npos) << sst;
  EXPECT_NE(sst.find("<si><t>changed through the book</t></si>"), std::string::npos) << sst;
  EXPECT_NE(sst.find("<si><t>glowing</t></si>"), std::string::npos) << sst;

  // Opened and saved again unchanged, the runs stay; a cleared cell loses them.
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  EXPECT_EQ(wb.Sheets()(1).Range("B1").Value(), Value::Text("Score (max 20)"));
  wb.Save();
  EXPECT_EQ(saved_strings(), sst);
  wb.Sheets()(1).Range("A1").Value(Value());
  wb.Save();
  sst = saved_strings();
  EXPECT_EQ(count(sst, "<si><r>"), 1u) << sst;
  EXPECT_EQ(count(sst, "late"), 0u) << sst;
}

TEST(XlsxTest, SharedFormulasInlineStringsAndUnknownFormulas) {
  CalcEngine engine;
  WorkbookContent content = ReadXlsx(
      Package(
          R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c></row>)"
          R"(<row r="2"><c r="A2"><v>5</v></c><c r="B2"><f t="shared" si="0"/><v>10</v></c></row>)"
          R"(<row r="3"><c r="B3"><f t="shared" si="0"/><v>0</v></c>)"
          R"(<c r="C3" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>)"
          R"(<c r="D3" t="str"><f>Table1[[#This Row],[x]]</f><v>kept</v></c></row>)"),
      engine);
  Book& book = *content.book;
  const SheetId s = book.SheetAt(0).Id();
  EXPECT_EQ(book.GetFormula(s, {1, 1}), "=A2*2");
  EXPECT_EQ(book.GetFormula(s, {2, 1}), "=A3*2");
  EXPECT_EQ(book.GetValue(s, {2, 2}), Value::Text("inline"));
  EXPECT_EQ(book.GetValue(s, {2, 3}), Value::Text("kept"));
  // The formula the engine cannot read is written back as it was.
  const std::string out = WriteXlsx(content);
  const auto parts = office::ReadZip(out, 1);
  bool found = false;
  for (const auto& [name, bytes] : parts)
    if (name == "xl/worksheets/sheet1.xml")
      found = bytes.find("<f>Table1[[#This Row],[x]]</f>") != std::string::npos;
  EXPECT_TRUE(found);
}

// A sheet of a few megabytes is read in pieces of rows: it reads as the same sheet read as one
// tree (a comment among the rows keeps it whole), also when cells hold elements named "row"
// (where a piece cannot end), and it is saved with every cell; the same whether the rows and
// cells are spelled without a prefix or with one, declared on each row, on the root, or used for
// the whole part.
TEST(XlsxTest, ALargeSheetReadsAsTheSameCellsWhetherCutIntoPiecesOrNot) {
  constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  struct Spelling {
    const char* what;
    std::string prefix;      // of the rows and cells
    std::string row_decl;    // declared on each row
    std::string sheet_head;  // the part up to the rows; empty for Package's own
    std::string sheet_tail;
  };
  const std::string x = std::string(" xmlns:x=\"") + kMain + "\"";
  const Spelling spellings[] = {
      {"no prefix", "", "", "", ""},
      {"a prefix declared on each row", "x:", x, "", ""},
      {"a prefix declared on the root", "x:", "",
       std::string("<worksheet xmlns=\"") + kMain + "\"" + x + "><sheetData>",
       "</sheetData></worksheet>"},
      {"a prefix for the whole part", "x:", "", "<x:worksheet" + x + "><x:sheetData>",
       "</x:sheetData></x:worksheet>"},
  };
  constexpr int kRows = 40'005;  // the last row with a cell in column C
  for (const Spelling& spelling : spellings) {
    SCOPED_TRACE(spelling.what);
    const std::string& p = spelling.prefix;
    std::string rows;
    for (int r = 1; r <= kRows; ++r) {
      const std::string n = std::to_string(r);
      rows += "<" + p + "row" + spelling.row_decl + " r=\"" + n + "\"><" + p + "c r=\"A" + n +
              "\"><" + p + "v>" + n + "</" + p + "v></" + p + "c><" + p + "c r=\"B" + n + "\"><" +
              p + "f>A" + n + "*2</" + p + "f><" + p + "v>" + std::to_string(2 * r) + "</" + p +
              "v></" + p + "c>";
      if (r % 7 == 0)
        rows += "<" + p + "c r=\"C" + n + "\"><x><row>" + n + "</row></x><" + p + "v>1</" + p +
                "v></" + p + "c>";
      rows += "</" + p + "row>";
    }
    auto package = [&](const std::string& data) {
      if (spelling.sheet_head.empty()) return Package(data);
      return WithParts(Package(""), {{"xl/worksheets/sheet1.xml",
                                      spelling.sheet_head + data + spelling.sheet_tail}});
    };
    CalcEngine engine;
    WorkbookContent pieces = ReadXlsx(package(rows), engine);
    WorkbookContent whole = ReadXlsx(package("<!-- one tree -->" + rows), engine);
    WorkbookContent saved = ReadXlsx(WriteXlsx(pieces), engine);
    for (WorkbookContent* content : {&pieces, &saved}) {
      const Book& book = *content->book;
      const SheetId s = book.SheetAt(0).Id();
      const SheetId w = whole.book->SheetAt(0).Id();
      int differences = 0;
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 3; ++c) {
          const CellAddress at{r, c};
          if (book.GetValue(s, at) != whole.book->GetValue(w, at) ||
              book.GetFormula(s, at) != whole.book->GetFormula(w, at))
            ++differences;
        }
      }
      EXPECT_EQ(differences, 0);
      EXPECT_EQ(book.GetValue(s, {0, 0}), Value::Number(1));
      EXPECT_EQ(book.GetFormula(s, {kRows - 1, 1}), "=A40005*2");
      EXPECT_EQ(book.GetValue(s, {kRows - 1, 2}), Value::Number(1));
    }
  }
}

// A sheet part is written byte for byte as it always was: rows with their kept attributes and
// rows of attributes alone, every kind of cell, the characters XML escapes in formulas, values and
// attributes, kept formulas, array formulas, runs, and the elements around the cells.
TEST(XlsxTest, SheetPartBytesOfASmallWorkbook) {
  CalcEngine engine;
  WorkbookContent content = ReadXlsx(
      Package(
          R"(<row r="1" ht="20" customHeight="1" x14ac:dyDescent="0.25" xmlns:x14ac="urn:x">)"
          R"(<c r="A1"><v>1.5</v></c><c r="B1" t="s"><v>0</v></c>)"
          R"(<c r="C1" t="str"><f>IF(A1&lt;&gt;"x&lt;y",A1&amp;"&amp;'",#N/A)</f><v>1.5&amp;'</v></c>)"
          R"(<c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#DIV/0!</v></c></row>)"
          R"(<row r="2" note="a&quot;b&lt;c&gt;d&amp;e&#9;f&#10;g"/>)"
          R"(<row r="3"><c r="A3"><f t="array" ref="A3:B4">A1:B2*2</f><v>3</v></c>)"
          R"(<c r="C3" t="str"><f>Table1[[#This Row],[x]]</f><v>kept</v></c>)"
          R"(<c r="D3" t="inlineStr"><is><r><rPr><b/></rPr><t>bo</t></r><r><t>ld</t></r></is></c>)"
          R"(<c r="E3" t="str"><f>"a"&amp;CHAR(1)&amp;" "</f><v>a_x0001_ </v></c></row>)",
          "",
          R"(<sheetPr><tabColor rgb="FF00FF00"/></sheetPr><sheetViews><sheetView workbookViewId="0">)"
          R"(<selection activeCell="B2" sqref="A1:C3"/></sheetView></sheetViews>)"
          R"(<cols><col min="2" max="3" width="12.5" customWidth="1"/></cols>)",
          "<si><t xml:space=\"preserve\"> two  words </t></si>", {}),
      engine);
  Book& book = *content.book;
  const SheetId s = book.SheetAt(0).Id();
  book.SetValue(s, {5, 0}, Value::Text("<&>\"'\t\r\n]]>"));
  book.SetFormula(s, {5, 1}, "=A6&\"<\"");
  book.CalculateFull();
  content.Layout(s).merged.push_back(Area{kHostSheet, 6, 0, 6, 2});
  const std::string sheet = PartOf(WriteXlsx(content), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(
      sheet,
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheetPr><tabColor rgb="FF00FF00"/></sheetPr><dimension ref="A1:E6"/><sheetViews>)"
      R"(<sheetView workbookViewId="0" tabSelected="1"><selection activeCell="B2" sqref="A1:C3"/>)"
      R"(</sheetView></sheetViews><cols><col min="2" max="3" width="12.5" customWidth="1"/></cols>)"
      R"(<sheetData><row r="1" ht="20" customHeight="1" x14ac:dyDescent="0.25" xmlns:x14ac="urn:x">)"
      R"(<c r="A1"><v>1.5</v></c><c r="B1" t="s"><v>0</v></c><c r="C1" t="str">)"
      R"(<f>IF(A1&lt;&gt;"x&lt;y",A1&amp;"&amp;'",#N/A)</f><v>1.5&amp;'</v></c>)"
      R"(<c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#DIV/0!</v></c></row>)"
      R"(<row r="2" note="a&quot;b&lt;c>d&amp;e&#09;f&#10;g"/>)"
      R"(<row r="3"><c r="A3"><f t="array" ref="A3:B4">A1:B2*2</f><v>3</v></c>)"
      R"(<c r="B3" t="e"><v>#VALUE!</v></c><c r="C3" t="str"><f>Table1[[#This Row],[x]]</f>)"
      R"(<v>kept</v></c><c r="D3" t="s"><v>1</v></c><c r="E3" t="str">)"
      R"(<f>"a"&amp;CHAR(1)&amp;" "</f><v>a_x0001_ </v></c></row>)"
      R"(<row r="4"><c r="A4"><v>0</v></c><c r="B4"><v>0</v></c></row>)"
      R"(<row r="6"><c r="A6" t="s"><v>2</v></c><c r="B6" t="str"><f>A6&amp;"&lt;"</f>)"
      R"(<v>&lt;&amp;&gt;"')"
      "\t\r\n"
      R"(]]&gt;&lt;</v></c></row></sheetData>)"
      R"(<mergeCells count="1"><mergeCell ref="A7:C7"/></mergeCells></worksheet>)");
}

// A formula's text in a sheet part is escaped as element text, ends at a NUL character as the
// package's XML writer ends text, and may be longer than any buffer of the writer.
TEST(XlsxTest, FormulaTextInTheSheetPart) {
  const std::string many_refs = [] {
    std::string text = "SUM(A1";
    for (int i = 2; i <= 80; ++i) text += ",A" + std::to_string(i) + ":$B$" + std::to_string(i);
    return text + ")";
  }();
  struct Case {
    std::string formula;  // without "="
    std::string written;
  };
  const Case cases[] = {
      {"\"a\x01>\"&\"<\"", "\"a&#01;&gt;\"&amp;\"&lt;\""},
      {std::string("\"a\0z\"", 5), "\"a"},
      {many_refs, many_refs},
  };
  for (const Case& c : cases) {
    CalcEngine engine;
    WorkbookContent content = ReadXlsx(Package(""), engine);
    Book& book = *content.book;
    const SheetId s = book.SheetAt(0).Id();
    book.SetFormula(s, {0, 3}, "=" + c.formula);
    const std::string sheet = PartOf(WriteXlsx(content), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("\"><f>" + c.written + "</f>"), std::string::npos) << sheet;
  }
}

// A formula is written back as its file stored it while it stands unchanged; one entered anew,
// and one naming a sheet renamed since, are written from what they now are.
TEST(XlsxTest, FormulasKeepTheirStoredTextWhileUnchanged) {
  struct Case {
    const char* what;
    std::function<void(Book&, SheetId)> change;
    const char* written;
  };
  const Case cases[] = {
      {"unchanged", [](Book&, SheetId) {}, "<f>sum( S!A1 , 2)</f>"},
      {"a cell it reads changed",
       [](Book& b, SheetId s) {
         b.SetValue(s, {0, 0}, Value::Number(7));
       },
       "<f>sum( S!A1 , 2)</f>"},
      {"sheet renamed", [](Book& b, SheetId s) { b.RenameSheet(s, "Marks 2"); },
       "<f>SUM('Marks 2'!A1,2)</f>"},
      {"row inserted above what it reads",
       [](Book& b, SheetId s) {
         b.EditStructure(StructureEdit::Of(s, Area{s, 0, 0, 0, kMaxColumns - 1}, true, true));
       },
       "<c r=\"B2\"><f>SUM(S!A2,2)</f>"},
      {"row inserted below it",
       [](Book& b, SheetId s) {
         b.EditStructure(StructureEdit::Of(s, Area{s, 4, 0, 4, kMaxColumns - 1}, true, true));
       },
       "<f>sum( S!A1 , 2)</f>"},
      {"formula entered",
       [](Book& b, SheetId s) {
         b.SetFormula(s, {0, 1}, "=sum( S!A1 , 3)");
       },
       "<f>SUM(S!A1,3)</f>"},
  };
  for (const Case& c : cases) {
    CalcEngine engine;
    WorkbookContent content = ReadXlsx(
        Package(
            R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>sum( S!A1 , 2)</f><v>3</v></c></row>)"),
        engine);
    Book& book = *content.book;
    c.change(book, book.SheetAt(0).Id());
    const std::string sheet = PartOf(WriteXlsx(content), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find(c.written), std::string::npos) << c.what << "\n" << sheet;
  }
}

TEST(XlsxTest, IndexOfOneAreaOfAReferenceUnionIsReadAsAFormula) {
  CalcEngine engine;
  WorkbookContent content = ReadXlsx(
      Package(R"(<row r="3"><c r="C3"><v>3</v></c><c r="D3"><v>4</v></c></row>)"
              R"(<row r="5"><c r="E5"><f>INDEX((A1:B2,C3:D4),1,2,2)</f><v>0</v></c></row>)"),
      engine);
  Book& book = *content.book;
  const SheetId s = book.SheetAt(0).Id();
  EXPECT_EQ(book.GetFormula(s, {4, 4}), "=INDEX((A1:B2,C3:D4),1,2,2)");
  book.CalculateFull();
  EXPECT_EQ(book.GetValue(s, {4, 4}), Value::Number(4));
}

// The text of a part of a package.
std::string PartText(const std::string& package, const std::string& name) {
  for (const auto& [part, bytes] : office::ReadZip(package, 1))
    if (part == name) return bytes;
  return "";
}

TEST(XlsxTest, ArrayFormulasKeepTheirMarkingThroughASave) {
  TempDir dir;
  const std::string path = dir.File("arrays.xlsx");
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    for (int r = 1; r <= 3; ++r) xl.Range("A" + std::to_string(r)).Value(Value::Number(r));
    xl.Range("B1:B3").FormulaArray("=A1:A3*10");
    xl.Range("C1").FormulaArray("=SUM(IF(A1:A3>1,A1:A3))");
    wb.SaveAs(path);
  }
  const std::string sheet = PartText(platform::ReadWholeFile(path), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find(R"(<f t="array" ref="B1:B3">A1:A3*10</f>)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<f t="array" ref="C1">SUM(IF(A1:A3&gt;1,A1:A3))</f>)"), std::string::npos)
      << sheet;
  EXPECT_EQ(sheet.find("<f>"), std::string::npos) << sheet;  // the other cells hold values only

  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  EXPECT_TRUE(xl.Range("B2").HasArray());
  EXPECT_EQ(xl.Range("B2").FormulaArray(), "=A1:A3*10");
  EXPECT_EQ(xl.Range("B3").Value(), Value::Number(30));
  EXPECT_TRUE(xl.Range("C1").HasArray());
  EXPECT_EQ(xl.Range("C1").Value(), Value::Number(5));
  xl.Range("A3").Value(Value::Number(4));
  EXPECT_EQ(xl.Range("B3").Value(), Value::Number(40));
  EXPECT_EQ(xl.Range("C1").Value(), Value::Number(6));
}

TEST(XlsxTest, ArrayFormulasAreReadAsArrays) {
  CalcEngine engine;
  WorkbookContent content = ReadXlsx(
      Package(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="array" ref="B1:B2">A1:A2*2</f>)"
              R"(<v>2</v></c><c r="C1"><f t="array" ref="C1">MAX(IF(A1:A2&lt;5,A1:A2))</f>)"
              R"(<v>0</v></c><c r="D1"><f t="array" ref="D1:D2">Table1[x]</f><v>7</v></c></row>)"
              R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><v>6</v></c><c r="D2"><v>8</v></c>)"
              R"(</row>)"),
      engine);
  Book& book = *content.book;
  const SheetId s = book.SheetAt(0).Id();
  // The stored results stay until a calculation; then the formulas work as arrays.
  EXPECT_EQ(book.GetValue(s, {1, 1}), Value::Number(6));
  EXPECT_EQ(book.GetValue(s, {0, 2}), Value::Number(0));
  EXPECT_EQ(book.ArrayFormulaCells(s, {1, 1}), (Area{s, 0, 1, 1, 1}));
  EXPECT_EQ(book.GetFormula(s, {1, 1}), "=A1:A2*2");
  book.CalculateFull();
  EXPECT_EQ(book.GetValue(s, {0, 2}), Value::Number(3));
  book.SetValue(s, {1, 0}, Value::Number(4));
  EXPECT_EQ(book.GetValue(s, {1, 1}), Value::Number(8));
  EXPECT_EQ(book.GetValue(s, {0, 2}), Value::Number(4));
  // A formula the engine cannot read keeps its results and is written back as an array.
  EXPECT_EQ(book.GetValue(s, {1, 3}), Value::Number(8));
  const std::string sheet = PartText(WriteXlsx(content), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find(R"(<f t="array" ref="D1:D2">Table1[x]</f>)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<f t="array" ref="B1:B2">A1:A2*2</f>)"), std::string::npos) << sheet;
}

TEST(XlsxTest, DamagedPackagesAreRefusedWithError1004) {
  CalcEngine engine;
  const std::string cases[] = {
      "",
      "PK\x03\x04 truncated",
      office::WriteZip({{"hello.txt", "no workbook"}}, 1),
      Package("<row r=\"0\"><c r=\"A1\"><v>1</v></c></row>").substr(0, 200),
      Package("<row><c r=\"XFE1\"><v>1</v></c></row>"),
      Package("<row r=\"1048577\"/>"),
      Package("<row><c r=\"1A\"><v>1</v></c></row>"),
  };
  for (const std::string& bytes : cases)
    EXPECT_EQ(ErrorOf([&] { ReadXlsx(bytes, engine); }), 1004) << bytes.size();
  // Damage that costs only the damaged piece: a bad number, an unknown shared string.
  WorkbookContent ok = ReadXlsx(
      Package(
          R"(<row><c r="A1"><v>1e999</v></c><c r="B1" t="s"><v>7</v></c><c r="C1"><v>3</v></c></row>)"),
      engine);
  EXPECT_EQ(ok.book->GetValue(ok.book->SheetAt(0).Id(), {0, 2}), Value::Number(3));
}

TEST(XlsxTest, FormulasStoredWithoutResultsAreCalculatedWhenTheWorkbookOpens) {
  // As scripts write them: B3 and C3 carry no result, D3 a result computed on the blank B3.
  TempDir dir;
  const std::string path = dir.WriteFile(
      "scripted.xlsx",
      Package(R"(<row r="1"><c r="A1"><v>2</v></c></row>)"
              R"(<row r="3"><c r="B3"><f>(1+2)*3</f></c><c r="C3"><f>B3+1</f><v></v></c>)"
              R"(<c r="D3"><f>B3*2</f><v>0</v></c><c r="E3"><f>A1*10</f><v>7</v></c></row>)"));
  auto values = [](Worksheet sheet) {
    std::vector<Value> out;
    for (const char* cell : {"B3", "C3", "D3", "E3"}) out.push_back(sheet.Range(cell).Value());
    return out;
  };
  const std::vector<Value> calculated = {Value::Number(9), Value::Number(10), Value::Number(18),
                                         Value::Number(7)};
  {
    Application xl;
    Workbook wb = xl.Workbooks().Open(path);
    EXPECT_EQ(values(wb.Sheets()(1)), calculated);
    wb.SaveAs(dir.File("saved.xlsx"));
  }
  // In manual mode they wait for the application's or the sheet's Calculate.
  const std::function<void(Application&, Worksheet&)> calculations[] = {
      [](Application& xl, Worksheet&) { xl.Calculate(); },
      [](Application&, Worksheet& sheet) { sheet.Calculate(); },
  };
  for (const auto& calculate : calculations) {
    Application xl;
    xl.Calculation(-4135);
    Worksheet sheet = xl.Workbooks().Open(path).Sheets()(1);
    EXPECT_EQ(values(sheet),
              (std::vector<Value>{Value(), Value(), Value::Number(0), Value::Number(7)}));
    calculate(xl, sheet);
    EXPECT_EQ(values(sheet), calculated);
  }
  Application xl;
  xl.Calculation(-4135);
  Workbook saved = xl.Workbooks().Open(dir.File("saved.xlsx"));
  EXPECT_EQ(values(saved.Sheets()(1)), calculated);
  EXPECT_EQ(saved.Data()->book().DirtyFormulaCount(), 0u);
}

TEST(XlsxTest, StoredResultsStandUntilAFullCalculationOrOneTheFileAsksFor) {
  TempDir dir;
  const std::string cells =
      R"(<row r="1"><c r="A1"><v>2</v></c><c r="B1"><f>A1*10</f><v>7</v></c></row>)";
  const std::string plain = dir.WriteFile("plain.xlsx", Package(cells));
  const std::string full =
      dir.WriteFile("full.xlsx", Package(cells, R"(<calcPr calcId="0" fullCalcOnLoad="1"/>)"));
  const std::function<void(Application&)> none = [](Application&) {};
  const std::function<void(Application&)> calculate = [](Application& xl) { xl.Calculate(); };
  struct Case {
    const std::string& file;
    int mode;
    std::function<void(Application&)> then;
    double b1;
  };
  const Case cases[] = {
      {plain, -4105, none, 7},
      {plain, -4135, calculate, 7},
      {plain, -4135, [](Application& xl) { xl.CalculateFull(); }, 20},
      {plain, -4135, [](Application& xl) { xl.CalculateFullRebuild(); }, 20},
      {full, -4105, none, 20},
      {full, -4135, none, 7},
      {full, -4135, calculate, 20},
  };
  for (const Case& c : cases) {
    Application xl;
    xl.Calculation(c.mode);
    Workbook wb = xl.Workbooks().Open(c.file);
    c.then(xl);
    EXPECT_EQ(wb.Sheets()(1).Range("B1").Value(), Value::Number(c.b1))
        << c.file << " in mode " << c.mode;
  }
}

TEST(XlsxTest, AChangeAfterOpeningReachesEveryFormulaReadingIt) {
  // B1 reads A1 directly and C1 through B1; D1 is volatile only through the name it reads. The
  // stored results are stale on purpose, so that a formula left out shows its stored result.
  TempDir dir;
  const std::string path = dir.WriteFile(
      "linked.xlsx",
      Package(R"(<row r="1"><c r="A1"><v>2</v></c><c r="B1"><f>A1*10</f><v>20</v></c>)"
              R"(<c r="C1"><f>B1+1</f><v>21</v></c><c r="D1"><f>Draw</f><v>5</v></c></row>)",
              R"(<definedNames><definedName name="Draw">RAND()</definedName></definedNames>)"));
  const std::function<void(Application&)> before_the_change[] = {
      [](Application&) {},
      [](Application& xl) { xl.CalculateFull(); },
  };
  for (const auto& before : before_the_change) {
    Application xl;
    Worksheet sheet = xl.Workbooks().Open(path).Sheets()(1);
    before(xl);
    sheet.Range("A1").Value(Value::Number(3));
    EXPECT_EQ(sheet.Range("B1").Value(), Value::Number(30));
    EXPECT_EQ(sheet.Range("C1").Value(), Value::Number(31));
    EXPECT_LT(sheet.Range("D1").Value().number(), 1);
  }
}

// A1, stored without a result, shows the error of the loop; B1 keeps the result its file stored,
// as the program that saved it calculated the loop.
TEST(XlsxTest, ANameThatReachesItselfThroughIndirectOpensWithoutLooping) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "loop.xlsx",
      Package(
          R"(<row r="1"><c r="A1"><f>INDIRECT("Ind")</f></c><c r="B1"><f>Ind+1</f><v>0</v></c></row>)",
          R"(<definedNames><definedName name="Ind">INDIRECT("Ind")</definedName></definedNames>)"));
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  for (int round = 0; round < 2; ++round) {
    const Value v = wb.Sheets()(1).Range("A1").Value();
    EXPECT_TRUE(v == Value::Error(ErrorCode::kRef) || v == Value::Error(ErrorCode::kValue));
    EXPECT_EQ(wb.Sheets()(1).Range("B1").Value(), Value::Number(0));
    xl.Calculate();
  }
  EXPECT_EQ(ErrorOf([&] { xl.Range("Ind"); }), 1004);
}

TEST(XlsxTest, PackagesThatWouldCrashCostTooMuchOrLoseDataAreRefused) {
  const std::string text_cell = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
  const std::string deep = Repeated("<x>", 300'000) + Repeated("</x>", 300'000);
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"a cell holding unknown elements nested 300,000 deep",
       Package(R"(<row r="1"><c r="A1">)" + deep + "<v>1</v></c></row>"), "levels deep"},
      {"a shared strings part that is no well-formed XML",
       Package(text_cell, "", "", "", {{"xl/sharedStrings.xml", "<sst><si><t>lost</t></si>"}}),
       "shared strings part xl/sharedStrings.xml"},
      {"a shared strings part that is no table",
       Package(text_cell, "", "", "", {{"xl/sharedStrings.xml", "<html/>"}}),
       "shared strings part"},
      {"a styles part that is no well-formed XML",
       Package(text_cell, "", "", "", {{"xl/styles.xml", "<styleSheet><cellXfs><xf/></cellXfs>"}}),
       "styles part"},
      {"four million shared strings of four tags each",
       Package(text_cell, "", "", "",
               {{"xl/sharedStrings.xml",
                 "<sst>" + Repeated("<si><t>x</t></si>", 4'000'001) + "</sst>"}}),
       "too large"},
      {"a content types part that is no well-formed XML",
       WithParts(Package(text_cell), {{"[Content_Types].xml", "<Types><Override"}}),
       "[Content_Types].xml is no readable XML"},
      {"the workbook's relationships part with no relationships element",
       WithParts(Package(text_cell), {{"xl/_rels/workbook.xml.rels", "<html/>"}}),
       "xl/_rels/workbook.xml.rels is no readable XML"},
      {"the sheet part twice",
       corvane::testing::RenameZipEntry(
           Package(text_cell, "", "", "", {{"xl/worksheets/sheetX.xml", "<worksheet/>"}}),
           "xl/worksheets/sheetX.xml", "xl/worksheets/sheet1.xml"),
       "xl/worksheets/sheet1.xml twice"},
  };
  CalcEngine engine;
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(ErrorOf([&] { ReadXlsx(c.bytes, engine); }, &text), 1004) << c.name;
    EXPECT_NE(text.find(c.why), std::string::npos) << c.name << ": " << text;
  }
}

// A cell's first r, s and t and its first <v> count; a type the reader does not know reads as a
// number, as a cell without one does.
TEST(XlsxTest, ACellIsReadFromItsFirstPartsAndAnUnknownTypeAsANumber) {
  CalcEngine engine;
  const WorkbookContent read = ReadXlsx(
      Package(R"(<row r="1"><c r="A1" t="x"><v>2.5</v></c><c r="B1" t="d"><v>2026-12-15</v></c>)"
              R"(<c r="C1" t="n"><v>3</v><v>4</v></c><c r="D1" t="b" t="e"><v>1</v></c></row>)"),
      engine);
  const SheetId sheet = read.book->SheetAt(0).Id();
  EXPECT_EQ(read.book->GetValue(sheet, {0, 0}), Value::Number(2.5));
  EXPECT_EQ(read.book->GetValue(sheet, {0, 1}), Value::Text("2026-12-15"));
  EXPECT_EQ(read.book->GetValue(sheet, {0, 2}), Value::Number(3));
  EXPECT_EQ(read.book->GetValue(sheet, {0, 3}), Value::Boolean(true));
}

TEST(XlsxTest, ElementsNestedToTheDepthLimitAreReadAndOneLevelDeeperIsRefused) {
  // The innermost element closes itself; quoted attribute values hold what ends or closes a tag.
  auto nested = [](int levels) {
    return Package(R"(<row r="1"><c r="A1"><v>1</v>)" + Repeated(R"(<x a="/>" b='>'>)", levels) +
                   R"(<y c="'" d='"/>'/>)" + Repeated("</x>", levels) + "</c></row>");
  };
  CalcEngine engine;
  const WorkbookContent read = ReadXlsx(nested(995), engine);
  EXPECT_EQ(read.book->GetValue(read.book->SheetAt(0).Id(), {0, 0}), Value::Number(1));
  std::string text;
  EXPECT_EQ(ErrorOf([&] { ReadXlsx(nested(996), engine); }, &text), 1004);
  EXPECT_NE(text.find("levels deep"), std::string::npos) << text;
}

TEST(XlsxTest, FilesRefusedByContentNamingTheFile) {
  TempDir dir;
  Application xl;
  std::string text;
  const std::string compound_head = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  const std::string encrypted = dir.WriteFile(
      "locked.xlsx", compound_head + std::string("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28));
  EXPECT_EQ(ErrorOf([&] { xl.Workbooks().Open(encrypted, {.Password = "a password"}); }, &text),
            1004);
  EXPECT_NE(text.find(encrypted), std::string::npos);
  EXPECT_NE(text.find("password"), std::string::npos);

  const std::string legacy =
      dir.WriteFile("old.xls", compound_head + std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
  xl.Conversion().soffice = "/nonexistent/soffice";
  EXPECT_EQ(ErrorOf([&] { xl.Workbooks().Open(legacy); }, &text), 1004);
  EXPECT_NE(text.find("soffice --headless --convert-to xlsx"), std::string::npos);
  EXPECT_NE(text.find(legacy), std::string::npos);

  const std::string csv = dir.WriteFile("plain.xlsx", "a,b\n1,2\n");
  EXPECT_EQ(ErrorOf([&] { xl.Workbooks().Open(csv); }, &text), 1004);
  EXPECT_NE(text.find(csv), std::string::npos);
  EXPECT_EQ(ErrorOf([&] { xl.Workbooks().Add().SaveAs(dir.File("no/such/folder/x.xlsx")); }), 1004);
}

TEST(XlsxTest, AFailureOfAnotherKindIsError1004NamingTheFile) {
  // A converter that is there, and no temporary folder to convert in: the file system's own
  // exception is what the conversion meets.
  TempDir dir;
  const std::string legacy = dir.WriteFile(
      "old.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", dir.File("no such folder").c_str(), 1);
  Application xl;
  xl.Conversion().soffice = "/bin/true";
  std::string text;
  const long number = ErrorOf([&] { xl.Workbooks().Open(legacy); }, &text);
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(number, 1004);
  EXPECT_NE(text.find(legacy), std::string::npos) << text;
  EXPECT_EQ(xl.Workbooks().Count(), 0);
  // No file name at all is no path the file system takes.
  EXPECT_EQ(ErrorOf([&] { xl.Workbooks().Add().SaveAs(""); }), 1004);
}

TEST(XlsxTest, SaveAsOntoAnotherOpenWorkbookIsRefused) {
  TempDir dir;
  Application xl;
  Workbook roster = xl.Workbooks().Add();
  roster.SaveAs(dir.File("roster.xls"));
  const std::string saved = TempDir::ReadFile(dir.File("roster.xls"));
  std::filesystem::create_symlink(dir.File("roster.xls"), dir.File("link.xls"));
  Workbook other = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Text("other"));
  for (const std::string& path :
       {dir.File("roster.xls"), dir.Path() + "/./roster.xls", dir.File("link.xls")}) {
    std::string text;
    EXPECT_EQ(ErrorOf([&] { other.SaveAs(path); }, &text), 1004) << path;
    EXPECT_NE(text.find("another open workbook"), std::string::npos) << text;
  }
  EXPECT_EQ(TempDir::ReadFile(dir.File("roster.xls")), saved);
  EXPECT_EQ(other.Name(), "Book2");
  roster.SaveAs(dir.File("roster.xls"));  // its own path
  other.SaveAs(dir.File("other.xls"));
  EXPECT_EQ(other.FullName(), dir.File("other.xls"));
}

TEST(XlsxTest, LegacyWorkbookIsConvertedThroughLibreOffice) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  ASSERT_TRUE(Convert(dir, Fixture("lo_workbook.xlsx"), "xls"));
  const std::string xls = dir.Path() + "/out/lo_workbook.xls";
  ASSERT_EQ(DetectWorkbookFormat(TempDir::ReadFile(xls)), WorkbookFormat::kLegacy);
  Application xl;
  Workbook wb = xl.Workbooks().Open(xls);
  EXPECT_EQ(wb.Name(), "lo_workbook.xls");
  EXPECT_EQ(wb.Sheets()("Data").Range("B4").Value(), Value::Number(19.75));
  EXPECT_EQ(wb.Sheets()("Data").Range("C2").Text(), "2.50");
}

TEST(XlsxTest, WhatWeWriteOpensInLibreOfficeWithOurValues) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Number(3));
  xl.Range("A2").Formula("=A1*7");
  xl.Range("B1").Value(Value::Text("text"));
  xl.Range("B2").NumberFormat("0.00");
  xl.Range("B2").Formula("=A2/4");
  xl.Range("A1").Font().Bold(true);
  // Cell formats of every kind and a text box do not keep it from opening the file.
  xl.Range("A1").HorizontalAlignment(-4108);
  xl.Range("A1").Orientation(-45);
  xl.Range("B1").Font().Name("Arial");
  xl.Range("B1").Font().Underline(-4119);
  xl.Range("B1:B2").Borders(9).LineStyle(1);
  xl.Range("A2").Interior().ColorIndex(6);
  xl.Range("A2").Font().ColorIndex(3);
  xl.ActiveSheet().Shapes().AddTextbox(1, 100, 100, 50, 20);
  wb.SaveAs(dir.File("ours.xls"));
  ASSERT_TRUE(Convert(dir, dir.File("ours.xls"), "csv"));
  EXPECT_EQ(TempDir::ReadFile(dir.Path() + "/out/ours.csv"), "3,text\n21,5.25\n");

  // A workbook LibreOffice wrote, changed by us: LibreOffice reads our values back (its CSV
  // export shows "0.00" cells unpadded, for its own files too).
  Workbook filled = xl.Workbooks().Open(Fixture("lo_workbook.xlsx"));
  filled.Sheets()("Data").Range("B3").Value(Value::Number(12.5));
  filled.SaveAs(dir.File("filled.xlsx"));
  ASSERT_TRUE(Convert(dir, dir.File("filled.xlsx"), "csv"));
  const std::string csv = TempDir::ReadFile(dir.Path() + "/out/filled.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\ntotal")),
            "Item,Amount,Merged title,\npens,12.5,2.5,0.5\npaper,12.5,2.5,50%");
}

}  // namespace
}  // namespace office::excel
