// Text files and web pages: downloads opened as workbooks (never evaluated), OpenText, sheets
// saved as CSV and as web pages, published items, the question before a file is replaced, copies
// and reloading a workbook from its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "office/excel/files/text_reader.h"
#include "office/excel/object_model/application.h"
#include "platform/error.h"
#include "platform/utf8.h"
#include "scripted_prompts.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using testing::ScriptedPrompts;

TEST(TextFilesTest, ACsvDownloadIsReadAsTypedAndNothingInItIsEvaluated) {
  TempDir dir;
  const std::string path = dir.WriteFile("Class List.csv",
                                         "\xEF\xBB\xBF"
                                         "Name,Score,Note\r\n"
                                         "\"Smith, Ann\",92.5,\"said \"\"hi\"\"\"\r\n"
                                         "Lee,=1+1,\"two\nlines\"\r\n"
                                         "'007,TRUE,=HYPERLINK(\"http://x\")\n"
                                         "Zoë,1/2/2020,\r\n");
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);

  EXPECT_EQ(wb.Name(), "Class List.csv");
  Worksheet sheet = xl.ActiveSheet();
  EXPECT_EQ(sheet.Name(), "Class List");
  EXPECT_EQ(wb.Sheets().Count(), 1);
  const std::vector<std::pair<std::string, Value>> cells = {
      {"A1", Value::Text("Name")},
      {"A2", Value::Text("Smith, Ann")},
      {"B2", Value::Number(92.5)},
      {"C2", Value::Text("said \"hi\"")},
      {"B3", Value::Text("=1+1")},
      {"C3", Value::Text("two\nlines")},
      {"A4", Value::Text("'007")},
      {"B4", Value::Boolean(true)},
      {"C4", Value::Text("=HYPERLINK(\"http://x\")")},
      {"A5", Value::Text("Zo\xC3\xAB")},
      {"C5", Value()},
  };
  for (const auto& [address, value] : cells) {
    EXPECT_EQ(sheet.Range(address).Value(), value) << address;
    EXPECT_FALSE(sheet.Range(address).HasArray()) << address;
  }
  EXPECT_EQ(sheet.Range("B3").Formula(), "=1+1");  // a text, shown as typed
  EXPECT_EQ(sheet.Range("B5").Text(), "1/2/2020");
}

TEST(TextFilesTest, TextIsToldByContentAndDecodedByItsMarkOrBytes) {
  TempDir dir;
  // Tab-separated UTF-16 under a workbook's name, as gradebook downloads come.
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : std::u16string(u"User\tScore\r\nann\t7\u00e9\r\n")) {
    utf16 += static_cast<char>(c & 0xff);
    utf16 += static_cast<char>(c >> 8);
  }
  Application xl;
  xl.Workbooks().Open(dir.WriteFile("gradebook.xls", utf16));
  EXPECT_EQ(xl.Range("B1").Value(), Value::Text("Score"));
  EXPECT_EQ(xl.Range("A2").Value(), Value::Text("ann"));
  EXPECT_EQ(xl.Range("B2").Value(), Value::Text("7\xC3\xA9"));
  // Bytes that are no UTF-8 are Windows-1252; a comma is no separator outside ".csv".
  xl.Workbooks().Open(dir.WriteFile("screens.txt", "Jos\xE9,1\t\x93quoted\x94\n"));
  EXPECT_EQ(xl.Range("A1").Value(), Value::Text("Jos\xC3\xA9,1"));
  EXPECT_EQ(xl.Range("B1").Value(), Value::Text("\xE2\x80\x9Cquoted\xE2\x80\x9D"));
  // Bytes with a NUL and no mark are no text.
  EXPECT_EQ(
      ErrorNumberOf([&] { xl.Workbooks().Open(dir.WriteFile("x.dat", std::string("a\0b", 3))); }),
      1004);
}

// A mark says how the text is encoded, however often it stands at the start: UTF-32 is not read as
// UTF-16 (whose little-endian mark begins the same), and a mark written twice leaves nothing
// before the first cell's text.
TEST(TextFilesTest, ByteOrderMarksSayTheEncodingAndLeaveNothingInTheFirstCell) {
  const std::u32string text = U"User\tScore\r\nann\t7\u00e9\U0001F600\r\n";
  // The characters as units of `width` bytes (UTF-16 with surrogate pairs).
  auto encoded = [&](std::u32string_view chars, int width, bool big_endian) {
    std::vector<char32_t> units;
    for (char32_t c : chars) {
      if (width == 2 && c > 0xFFFF) {
        units.push_back(0xD800 + ((c - 0x10000) >> 10));
        units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        units.push_back(c);
      }
    }
    std::string out;
    for (char32_t u : units)
      for (int k = 0; k < width; ++k)
        out += static_cast<char>(u >> (8 * (big_endian ? width - 1 - k : k)) & 0xFF);
    return out;
  };
  const std::u32string once = U"\uFEFF" + text, twice = U"\uFEFF\uFEFF" + text;
  const std::pair<const char*, std::string> files[] = {
      {"UTF-32, little-endian", encoded(once, 4, false)},
      {"UTF-32, big-endian", encoded(once, 4, true)},
      {"UTF-16 marked twice", encoded(twice, 2, false)},
      {"UTF-8 marked twice", platform::EncodeUtf8(twice)},
  };
  TempDir dir;
  Application xl;
  for (const auto& [what, bytes] : files) {
    xl.Workbooks().Open(dir.WriteFile("gradebook.txt", bytes));
    EXPECT_EQ(xl.Range("A1").Value(), Value::Text("User")) << what;
    EXPECT_EQ(xl.Range("B1").Value(), Value::Text("Score")) << what;
    EXPECT_EQ(xl.Range("B2").Value(), Value::Text("7\xC3\xA9\xF0\x9F\x98\x80")) << what;
    xl.ActiveWorkbook().Close(false);
  }
}

// Fields of megabytes of characters that cut typed text into tokens (dates, times) are read whole,
// as the text they are.
TEST(TextFilesTest, LongFieldsOfSeparatorsAndQuotesAreReadAsTheirText) {
  const std::string slashes(std::size_t{1} << 20, '/');
  const std::string quotes(std::size_t{1} << 20, '"');
  TempDir dir;
  Application xl;
  xl.Workbooks().Open(dir.WriteFile("download.csv", slashes + ",\"" + quotes + "\",1/2/2020\n"));
  EXPECT_EQ(xl.Range("A1").Value(), Value::Text(slashes));
  EXPECT_EQ(xl.Range("B1").Value(), Value::Text(quotes.substr(quotes.size() / 2)));
  EXPECT_EQ(xl.Range("C1").Text(), "1/2/2020");
}

TEST(TextFilesTest, FieldsAreCutAtSeparatorsLineEndsAndQuotes) {
  const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>> cases = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\rc", {{"a", "b"}, {"c"}}},
      {"a,\n\n,b,", {{"a", ""}, {""}, {"", "b", ""}}},
      {"\"x,\"\"y\"\"\"z,w", {{"x,\"y\"z", "w"}}},
      {"", {}},
      // A stray quote, never closed or closed past a line end by the quote of another field,
      // is a character of its field and swallows nothing.
      {"\"open\r\nline", {{"\"open"}, {"line"}}},
      {"a,\"Bo\nb,\"Mid\"x", {{"a", "\"Bo"}, {"b", "Midx"}}},
      {"\"two\nlines\",c", {{"two\nlines", "c"}}},
      // A quoted field over lines is one field, whether or not its lines would read as records.
      {"L,F,U\nLee,\"one\ntwo, three\",c\n", {{"L", "F", "U"}, {"Lee", "one\ntwo, three", "c"}}},
      {"L,F,U\nLee,\"one\n\nfour\",c\n", {{"L", "F", "U"}, {"Lee", "one\n\nfour", "c"}}},
      {"L,F,U\nBaker,\"Bobby,b\nEvans,Erin\",e\n",
       {{"L", "F", "U"}, {"Baker", "Bobby,b\nEvans,Erin", "e"}}},
  };
  for (const auto& [text, rows] : cases)
    EXPECT_EQ(SplitFields(text, TextLayout{','}), rows) << text;
  EXPECT_EQ(SplitFields("\"a,b\",c\n", TextLayout{std::nullopt, false}),
            (std::vector<std::vector<std::string>>{{"\"a,b\",c"}}));
}

// Names are one line each: a quote opened in a name and one closed before a separator records
// later make no field of the lines between, whole or damaged (short), and each line is the row it
// reads as. A closed, well-formed field of another column stays one field, even where each of its
// lines would read alone as a record.
TEST(TextFilesTest, AQuoteInAOneLineColumnJoinsNoLines) {
  using Rows = std::vector<std::vector<std::string>>;
  const TextLayout names{',', true, {}, {1, 2}};
  const TextLayout tab_names{'\t', true, {}, {1, 2}};
  const std::tuple<std::string, TextLayout, Rows> cases[] = {
      {"L,F,U\nAbel,Al,a\nBaker,\"Bobby,b\nCole,Carol,c\nEvans,Erin\",e\n",
       names,
       {{"L", "F", "U"},
        {"Abel", "Al", "a"},
        {"Baker", "\"Bobby", "b"},
        {"Cole", "Carol", "c"},
        {"Evans", "Erin\"", "e"}}},
      {"L,F,U\nBaker,\"Bobby,b\nCole,Carol,c\nDunn\nEads,Fa,f\nEvans,Erin\",e\n",
       names,
       {{"L", "F", "U"},
        {"Baker", "\"Bobby", "b"},
        {"Cole", "Carol", "c"},
        {"Dunn"},
        {"Eads", "Fa", "f"},
        {"Evans", "Erin\"", "e"}}},
      {"L\tF\tU\r\nBaker\t\"Bobby\tb\r\nEvans\tErin\"\te\r\n",
       tab_names,
       {{"L", "F", "U"}, {"Baker", "\"Bobby", "b"}, {"Evans", "Erin\"", "e"}}},
      {"L,F,C,S\nLee,Ann,\"fine, work\ngood, more, x, y\nend, z, q\",90\nMay,Bo,ok,80\n",
       names,
       {{"L", "F", "C", "S"},
        {"Lee", "Ann", "fine, work\ngood, more, x, y\nend, z, q", "90"},
        {"May", "Bo", "ok", "80"}}},
  };
  for (const auto& [text, layout, rows] : cases) EXPECT_EQ(SplitFields(text, layout), rows) << text;
}

TEST(TextFilesTest, TextColumnsKeepTheirFieldsAsTyped) {
  TempDir dir;
  const std::string path = dir.WriteFile("grades.csv", "007,007,1/2,TRUE\n");
  Application xl;
  OpenOptions options;
  options.TextColumns = {2, 3, 4};
  xl.Workbooks().Open(path, options);
  EXPECT_EQ(xl.Range("A1").Value(), Value::Number(7));
  EXPECT_EQ(xl.Range("B1").Value(), Value::Text("007"));
  EXPECT_EQ(xl.Range("C1").Value(), Value::Text("1/2"));
  EXPECT_EQ(xl.Range("D1").Value(), Value::Text("TRUE"));
}

TEST(TextFilesTest, OpenTextPutsEachLineInColumnA) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "ex1_Report4.txt", "ANSWER TEXT\r\n1. Q1: AB12M\r\n\r\n=SUM(A1)\r\n\"x, y\"\r\n42\r\n");
  Application xl;
  xl.Workbooks().OpenText(path, text_qualifier::kDoubleQuote);
  Workbook wb = xl.ActiveWorkbook();
  EXPECT_EQ(wb.Name(), "ex1_Report4.txt");
  const std::vector<Value> column = {
      Value::Text("ANSWER TEXT"), Value::Text("1. Q1: AB12M"), Value(),
      Value::Text("=SUM(A1)"),    Value::Text("x, y"),         Value::Number(42)};
  for (std::size_t i = 0; i < column.size(); ++i)
    EXPECT_EQ(xl.ActiveSheet().Cells(static_cast<int>(i) + 1, 1).Value(), column[i]) << i;
  EXPECT_EQ(xl.Range("B2").Value(), Value());
  wb.Close(false);
  xl.Workbooks().OpenText(path, text_qualifier::kNone);
  EXPECT_EQ(xl.Range("A5").Value(), Value::Text("\"x, y\""));
}

TEST(TextFilesTest, CsvOfTheActiveSheetIsWrittenAsShownAndSaveKeepsTheFormat) {
  TempDir dir;
  Application xl;
  xl.DisplayAlerts(false);
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Text("Username"));
  xl.Range("B1").Value(Value::Text("Final"));
  xl.Range("A2").Value(Value::Text("ann, b"));
  xl.Range("B2").Value(Value::Number(87.25));
  xl.Range("B2").NumberFormat("0.0");
  xl.Range("A3").Value(Value::Text("say \"x\""));
  xl.Range("C3").Formula("=1/0");
  xl.Range("A4").Value(Value::Text("two\nlines"));
  const std::string path = dir.File("coursegrades.csv");

  wb.SaveAs(path, file_format::kCSV, false, false);

  const std::string expected =
      "Username,Final,\r\n"
      "\"ann, b\",87.3,\r\n"
      "\"say \"\"x\"\"\",,#DIV/0!\r\n"
      "\"two\nlines\",,\r\n";
  EXPECT_EQ(TempDir::ReadFile(path), expected);
  EXPECT_EQ(wb.Name(), "coursegrades.csv");
  xl.Range("B5").Value(Value::Number(1));
  wb.Save();
  EXPECT_EQ(TempDir::ReadFile(path), expected + ",1,\r\n");
  // Read back, the file gives the same values; saved again, the same bytes.
  wb.Close(false);
  Workbook back = xl.Workbooks().Open(path);
  EXPECT_EQ(xl.Range("A3").Value(), Value::Text("say \"x\""));
  back.Save();
  EXPECT_EQ(TempDir::ReadFile(path), expected + ",1,\r\n");
}

TEST(TextFilesTest, WebPagesEscapeEveryTextAndShowTheCellsLook) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Text("<script>alert('x')</script>"));
  xl.Range("A1").Font().Bold(true);
  xl.Range("B1").Value(Value::Number(0.5));
  xl.Range("B1").NumberFormat("0%");
  xl.ActiveSheet().Columns("A").ColumnWidth(26);
  xl.ActiveSheet().Columns("C").Hidden(true);
  xl.Range("C1").Value(Value::Text("secret"));
  xl.Range("D1").Value(Value::Text("a & b"));

  wb.SaveAs(dir.File("standings.htm"), file_format::kHtml, false, false);
  const std::string page = TempDir::ReadFile(dir.File("standings.htm"));
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("font-weight:bold"), std::string::npos);
  EXPECT_NE(page.find("width:187px"), std::string::npos);  // 26 characters
  EXPECT_NE(page.find(">50%<"), std::string::npos);
  EXPECT_NE(page.find(">a &amp; b<"), std::string::npos);
  EXPECT_EQ(page.find("secret"), std::string::npos);
  EXPECT_NE(page.find("<title>standings</title>"), std::string::npos);

  // Merged cells span the columns shown (hidden C is not counted) and the rows below, which
  // lose their cells; alignment and wrapping come with the cell.
  xl.Range("A3").Value(Value::Text("title across"));
  xl.Range("A3:D4").Merge();
  xl.Range("A3").HorizontalAlignment(office::excel::xl::kCenter);
  xl.Range("A3").VerticalAlignment(office::excel::xl::kCenter);
  xl.Range("E3").Value(Value::Text("long label"));
  xl.Range("E3").WrapText(true);
  xl.Range("E4").Value(Value::Number(7));
  xl.Range("E4").HorizontalAlignment(office::excel::xl::kLeft);
  wb.Save();
  const std::string merged = TempDir::ReadFile(dir.File("standings.htm"));
  EXPECT_NE(merged.find("<tr><td colspan=\"3\" rowspan=\"2\" "
                        "style=\"text-align:center;vertical-align:middle;\">title across</td>"
                        "<td style=\"white-space:pre-wrap;\">long label</td></tr>"),
            std::string::npos)
      << merged;
  EXPECT_NE(merged.find("<tr><td style=\"text-align:left;\">7</td></tr>"), std::string::npos);

  // A published item: one sheet, inside its division, titled; Publish(True) replaces the page.
  xl.ActiveSheet().Name("Quizzes");
  PublishObject item = wb.PublishObjects().Add(publish::kSourceSheet, dir.File("TG.htm"), "Quizzes",
                                               "", publish::kHtmlStatic, "TG1-Online_2713", "");
  item.Publish(true);
  item.AutoRepublish(false);
  const std::string published = TempDir::ReadFile(dir.File("TG.htm"));
  EXPECT_NE(published.find("<div id=\"TG1-Online_2713\">"), std::string::npos);
  EXPECT_NE(published.find("<title>TG</title>"), std::string::npos);
  EXPECT_EQ(published.find("<script>"), std::string::npos);
  xl.Range("D1").Value(Value::Text("changed"));
  item.Publish(true);
  EXPECT_NE(TempDir::ReadFile(dir.File("TG.htm")).find(">changed<"), std::string::npos);
  EXPECT_EQ(ErrorNumberOf([&] { item.Publish(false); }), 1004);
  // AutoRepublish on: every save writes the page again.
  item.AutoRepublish(true);
  xl.Range("D1").Value(Value::Text("saved"));
  wb.Save();
  EXPECT_NE(TempDir::ReadFile(dir.File("TG.htm")).find(">saved<"), std::string::npos);
  EXPECT_EQ(ErrorNumberOf([&] {
              wb.PublishObjects().Add(publish::kSourceSheet, dir.File("x.htm"), "Nope", "",
                                      publish::kHtmlStatic);
            }),
            1004);
}

TEST(TextFilesTest, SaveAsOverAFileAsksWithAlertsOn) {
  TempDir dir;
  const std::string path = dir.WriteFile("standings.htm", "old page");
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Text("new"));
  const std::string question =
      "A file named 'standings.htm' already exists in this location. Do you want to replace it?";

  ScriptedPrompts no(false);
  xl.SetPrompts(&no);
  EXPECT_EQ(ErrorNumberOf([&] { wb.SaveAs(path, file_format::kHtml); }), 1004);
  EXPECT_EQ(no.asked, std::vector<std::string>{question});
  EXPECT_EQ(TempDir::ReadFile(path), "old page");
  EXPECT_EQ(wb.Name(), "Book1");

  ScriptedPrompts yes(true);
  xl.SetPrompts(&yes);
  wb.SaveAs(path, file_format::kHtml);
  EXPECT_EQ(yes.asked, std::vector<std::string>{question});
  EXPECT_NE(TempDir::ReadFile(path).find(">new<"), std::string::npos);

  // Alerts off, or no prompts: replaced without a question.
  xl.DisplayAlerts(false);
  ScriptedPrompts unused(false);
  xl.SetPrompts(&unused);
  wb.SaveAs(dir.File("standings.xls"));
  wb.SaveAs(dir.File("standings.xls"));
  xl.DisplayAlerts(true);
  xl.SetPrompts(nullptr);
  wb.SaveAs(dir.File("standings.xls"));
  EXPECT_TRUE(unused.asked.empty());
}

TEST(TextFilesTest, SaveCopyAsLeavesTheWorkbookAsItIs) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Number(1));
  wb.SaveAs(dir.File("roster.xls"));
  xl.Range("A1").Value(Value::Number(2));

  wb.SaveCopyAs(dir.File("copy.xls"));

  EXPECT_EQ(wb.FullName(), dir.File("roster.xls"));
  EXPECT_EQ(xl.Range("A1").Value(), Value::Number(2));
  Application reader;
  reader.Workbooks().Open(dir.File("copy.xls"));
  EXPECT_EQ(reader.Range("A1").Value(), Value::Number(2));
  reader.Workbooks().Open(dir.File("roster.xls"));
  EXPECT_EQ(reader.Range("A1").Value(), Value::Number(1));
}

TEST(TextFilesTest, ReloadReadsTheFileAgainBehindTheSameHandles) {
  TempDir dir;
  Application xl;
  xl.Calculation(-4135);
  Workbook wb = xl.Workbooks().Add();
  Workbook other = xl.Workbooks().Add();
  wb.Activate();
  xl.Range("A1").Value(Value::Number(1));
  xl.Range("A2").Formula("=A1*10");
  wb.SaveAs(dir.File("Standings.xls"));
  {
    Application teacher;
    Workbook edited = teacher.Workbooks().Open(dir.File("Standings.xls"));
    teacher.Range("A1").Value(Value::Number(3));
    teacher.Calculate();
    edited.Save();
  }
  xl.Range("B1").Value(Value::Text("unsaved"));

  wb.Reload();

  EXPECT_EQ(wb.Name(), "Standings.xls");
  EXPECT_EQ(xl.Workbooks().Count(), 2);
  EXPECT_EQ(xl.ActiveWorkbook(), wb);
  Worksheet sheet = wb.Worksheets().Item(1);
  EXPECT_EQ(sheet.Range("A1").Value(), Value::Number(3));
  EXPECT_EQ(sheet.Range("A2").Value(), Value::Number(30));
  EXPECT_EQ(sheet.Range("B1").Value(), Value());
  // A file gone leaves the workbook as it was; one never saved has nothing to read.
  sheet.Range("B1").Value(Value::Text("kept"));
  std::filesystem::remove(dir.File("Standings.xls"));
  EXPECT_EQ(ErrorNumberOf([&] { wb.Reload(); }), 1004);
  EXPECT_EQ(sheet.Range("B1").Value(), Value::Text("kept"));
  EXPECT_EQ(ErrorNumberOf([&] { other.Reload(); }), 1004);
}

}  // namespace
}  // namespace office::excel
