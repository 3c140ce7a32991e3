// The .xlsx reader and writer: round trips through the object model, the workbooks LibreOffice
// wrote (fixtures/README.md), literal packages for what LibreOffice does not write, damaged and
// refused files, and, when LibreOffice is installed, that what we write opens there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "office/common/zip_package.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::TempDir;

std::string Fixture(const std::string& name) {
  return std::string(CORVANE_EXCEL_FIXTURES) + "/" + name;
}

bool HaveLibreOffice() {
  return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// Converts a file with LibreOffice into the folder; true when it made the file.
bool Convert(const TempDir& dir, const std::string& file, const std::string& to) {
  const std::string cmd = "cd '" + dir.Path() + "' && soffice -env:UserInstallation=file://" +
                          dir.Path() + "/profile --headless --convert-to " + to + " --outdir '" +
                          dir.Path() + "/out' '" + file + "' >/dev/null 2>&1";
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

// A package of a workbook with one sheet whose sheetData is given.
std::string Package(const std::string& sheet_data, const std::string& workbook_extra = "") {
  const std::string ns =
      R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  return office::WriteZip(
      {{"[Content_Types].xml",
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
       {"_rels/.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
       {"xl/workbook.xml", "<workbook" + ns +
                               R"(><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>)" +
                               workbook_extra + "</workbook>"},
       {"xl/_rels/workbook.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns + "><sheetData>" + sheet_data + "</sheetData></worksheet>"}},
      1004);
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
