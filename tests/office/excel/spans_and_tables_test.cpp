// References through a span of sheets (Quiz1:Quiz3!C2) and to a sheet's tables (Scores[Score]):
// what they give, how they are written back, what recalculates when a cell they read changes,
// where a span goes when sheets are inserted, renamed or deleted, and workbooks with table parts
// read, changed and saved.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "excel_test_support.h"
#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace office::excel::testing {
namespace {

using K = ErrorCode;

// Summary, Quiz1, Quiz2, Quiz3 and 'Quiz 4', each quiz with its score in C2 (90, 80, 70, 60) and
// a bonus in D3 (1, 2, 3, 4); the formulas go into Summary.
class SheetSpans : public ::testing::Test {
 protected:
  SheetSpans() : book(engine) {
    summary = book.AddSheet("Summary");
    const char* names[] = {"Quiz1", "Quiz2", "Quiz3", "Quiz 4"};
    for (int i = 0; i < 4; ++i) {
      quiz.push_back(book.AddSheet(names[i]));
      book.SetValue(quiz[i], {1, 2}, N(90 - 10 * i));
      book.SetValue(quiz[i], {2, 3}, N(i + 1));
    }
  }
  Value Eval(const std::string& formula, CellAddress at = {0, 0}) {
    book.SetFormula(summary, at, formula);
    return book.GetValue(summary, at);
  }

  CalcEngine engine;
  Book book;
  SheetId summary = 0;
  std::vector<SheetId> quiz;
};

TEST_F(SheetSpans, FunctionsTakingReferencesReadEverySheetOfTheSpan) {
  const Case cases[] = {
      {"=SUM(Quiz1:Quiz3!C2)", N(240)},
      {"=SUM(Quiz3:Quiz1!C2)", N(240)},  // the ends in either order
      {"=AVERAGE(Quiz1:Quiz3!C2)", N(80)},
      {"=COUNT(Quiz1:Quiz3!C2:D3)", N(6)},
      {"=COUNTA('Quiz1:Quiz 4'!C2)", N(4)},
      {"=MAX('Quiz2:Quiz 4'!C2)", N(80)},
      {"=MIN(Quiz1:Quiz2!C2)", N(80)},
      {"=PRODUCT(Quiz1:Quiz3!D3)", N(6)},
      {"=STDEV(Quiz1:Quiz3!C2)", N(10)},
      {"=VAR.P('Quiz1:Quiz 4'!C2)", N(125)},
      {"=SUM('Quiz1:Quiz 4'!C2:D3)", N(310)},
      {"=SUM(Quiz1:Quiz3!C:C)", N(240)},
      {"=SUM(Quiz2:Quiz2!C2)", N(80)},
      {"=SUM(Quiz1:Quiz3!C2,Quiz1!D3)", N(241)},
      // Either end quoted on its own, as other programs write a span.
      {"=SUM(Quiz2:'Quiz 4'!C2)", N(210)},
      {"=SUM('Quiz 4':Quiz2!C2:C2)", N(210)},
      {"=SUM('Quiz1':'Quiz 4'!C2)", N(300)},
      {"=SUM('Quiz2':Quiz3!D3)", N(5)},
      // A value, not a function's references: several areas are no single value.
      {"=Quiz1:Quiz3!C2", E(K::kValue)},
      {"=Quiz1:Quiz3!C2+1", E(K::kValue)},
      {"=RANK(80,Quiz1:Quiz3!C2)", N(2)},
      {"=SUM((Quiz1:Quiz3!C2))", N(240)},
      {"=ISREF(Quiz1:Quiz3!C2)", B(true)},
      // Other functions take no span.
      {"=COUNTIF(Quiz1:Quiz3!C2,\">75\")", E(K::kValue)},
      {"=SUMIF(Quiz1:Quiz3!C2,\">75\")", E(K::kValue)},
      {"=MATCH(80,Quiz1:Quiz3!C2,0)", E(K::kValue)},
      {"=VLOOKUP(80,Quiz1:Quiz3!C2,1,FALSE)", E(K::kValue)},
      {"=INDEX((Quiz1:Quiz3!C2),1,1)", E(K::kValue)},
      {"=SUMPRODUCT(Quiz1:Quiz3!C2)", E(K::kValue)},
      {"=ROWS(Quiz1:Quiz3!C2:C5)", E(K::kValue)},
      {"=INDEX(Quiz1:Quiz3!C2,1,1)", E(K::kValue)},
  };
  for (const Case& c : cases) EXPECT_TRUE(Matches(Eval(c.formula), c));
}

TEST_F(SheetSpans, WrittenBackAsReadInBothNotations) {
  struct Written {
    const char* formula;
    const char* a1;
    const char* r1c1;
  };
  const Written cases[] = {
      {"=SUM(Quiz1:Quiz3!C2)", "=SUM(Quiz1:Quiz3!C2)", "=SUM(Quiz1:Quiz3!R[1]C[2])"},
      {"=SUM(quiz3:QUIZ1!$C$2:D3)", "=SUM(Quiz3:Quiz1!$C$2:D3)", "=SUM(Quiz3:Quiz1!R2C3:R[2]C[3])"},
      {"=SUM('quiz1:QUIZ 4'!C2)", "=SUM('Quiz1:Quiz 4'!C2)", "=SUM('Quiz1:Quiz 4'!R[1]C[2])"},
      {"=SUM('Quiz1:Quiz3'!C:D)", "=SUM(Quiz1:Quiz3!C:D)", "=SUM(Quiz1:Quiz3!C[2]:C[3])"},
      {"=SUM(Quiz2:Quiz2!C2)", "=SUM(Quiz2!C2)", "=SUM(Quiz2!R[1]C[2])"},
      {"=SUM(Quiz1:'Quiz 4'!C2)", "=SUM('Quiz1:Quiz 4'!C2)", "=SUM('Quiz1:Quiz 4'!R[1]C[2])"},
      {"=SUM('Quiz2':'Quiz3'!C2)", "=SUM(Quiz2:Quiz3!C2)", "=SUM(Quiz2:Quiz3!R[1]C[2])"},
  };
  for (const Written& w : cases) {
    book.SetFormula(summary, {0, 0}, w.formula);
    EXPECT_EQ(book.GetFormula(summary, {0, 0}), w.a1) << w.formula;
    EXPECT_EQ(book.GetFormula(summary, {0, 0}, Notation::kR1C1), w.r1c1) << w.formula;
  }
  // A span needs both its sheets, and names no defined name.
  for (const char* refused :
       {"=SUM(Quiz1:Nowhere!C2)", "=SUM('Quiz1:Nowhere'!C2)", "=SUM(Nowhere:Quiz1!C2)",
        "=SUM(Quiz1:Quiz3!Total)", "=SUM('Quiz1:'!C2)", "=SUM(':Quiz1'!C2)", "=SUM(Quiz1:Quiz3!)",
        "=Quiz1:Quiz3!SUM(C2)", "=SUM(Quiz1:'Nowhere'!C2)", "=SUM('Quiz 4':C2)", "=SUM('Quiz 4':)",
        "=SUM('Quiz 4')"})
    EXPECT_THROW(book.SetFormula(summary, {0, 0}, refused), office::Error) << refused;
}

TEST_F(SheetSpans, AChangedScoreRecalculatesWhatReadsIt) {
  // As a file leaves it: the results stored, nothing to calculate until an input changes.
  book.DefineName("Scores", "=Quiz1:Quiz3!$C$2");
  book.BeginLoad();
  book.LoadFormula(summary, {0, 0}, "SUM(Quiz1:Quiz3!C2)", N(240));
  book.LoadFormula(summary, {1, 0}, "MAX(Quiz1:Quiz3!C2)", N(90));
  book.LoadFormula(summary, {2, 0}, "AVERAGE(Scores)", N(80));
  book.EndLoad();
  book.SetValue(quiz[1], {1, 2}, N(100));  // inside the span
  EXPECT_EQ(book.GetValue(summary, {0, 0}), N(260));
  EXPECT_EQ(book.GetValue(summary, {1, 0}), N(100));
  EXPECT_NEAR(book.GetValue(summary, {2, 0}).number(), 260.0 / 3, 1e-12);
  book.SetValue(quiz[3], {1, 2}, N(1000));  // 'Quiz 4' lies beyond the span
  EXPECT_EQ(book.GetValue(summary, {0, 0}), N(260));
}

TEST_F(SheetSpans, InsertedRenamedAndDeletedSheetsMoveTheSpan) {
  Eval("=SUM(Quiz1:Quiz3!C2)");
  book.SetFormula(summary, {1, 0}, "=COUNT(Quiz3:Quiz1!C2)");
  // MATCH reads no span: #VALUE! while the span lasts, and the one sheet's cell once it is one.
  book.SetFormula(summary, {2, 0}, "=MATCH(80,Quiz2:Quiz3!C2,0)");
  auto text = [&](int row = 0) { return *book.GetFormula(summary, {row, 0}); };
  auto value = [&](int row = 0) { return book.GetValue(summary, {row, 0}); };

  // A sheet put between the ends is read; one put outside is not.
  const SheetId inside = book.InsertSheet("Extra", 2);
  book.SetValue(inside, {1, 2}, N(5));
  EXPECT_EQ(value(), N(245));
  EXPECT_EQ(value(1), N(4));
  const SheetId outside = book.InsertSheet("Before", 0);
  book.SetValue(outside, {1, 2}, N(7));
  EXPECT_EQ(value(), N(245));

  // A renamed end is written by its new name.
  book.RenameSheet(quiz[0], "Quiz A");
  EXPECT_EQ(text(), "=SUM('Quiz A:Quiz3'!C2)");
  EXPECT_EQ(value(), N(245));

  // Cells inserted on one sheet of the span leave the reference alone: Quiz A's score moves out.
  book.EditStructure(
      StructureEdit::Of(quiz[0], Area{quiz[0], 0, 0, 0, kMaxColumns - 1}, true, true));
  EXPECT_EQ(text(), "=SUM('Quiz A:Quiz3'!C2)");
  EXPECT_EQ(value(), N(155));

  // A deleted end moves to the sheet beside it inside the span, in either order of the ends.
  book.DeleteSheet(quiz[0]);
  EXPECT_EQ(text(), "=SUM(Extra:Quiz3!C2)");
  EXPECT_EQ(text(1), "=COUNT(Quiz3:Extra!C2)");
  EXPECT_EQ(value(), N(155));
  book.DeleteSheet(inside);
  EXPECT_EQ(text(), "=SUM(Quiz2:Quiz3!C2)");
  EXPECT_EQ(value(), N(150));
  EXPECT_EQ(value(2), E(K::kValue));
  book.DeleteSheet(quiz[2]);
  EXPECT_EQ(text(), "=SUM(Quiz2!C2)");
  EXPECT_EQ(text(1), "=COUNT(Quiz2!C2)");
  EXPECT_EQ(value(), N(80));
  EXPECT_EQ(text(2), "=MATCH(80,Quiz2!C2,0)");
  EXPECT_EQ(value(2), N(1));
  book.DeleteSheet(quiz[1]);
  EXPECT_EQ(text(), "=SUM(#REF!C2)");
  EXPECT_EQ(value(), E(K::kRef));
}

TEST_F(SheetSpans, ACopiedSheetKeepsTheSpanItsFormulasRead) {
  book.SetFormula(quiz[0], {5, 0}, "=SUM(Quiz1:Quiz3!C2)");
  const SheetId copy = book.CopySheet(quiz[0], "Quiz1 (2)", 2);  // inside the span
  EXPECT_EQ(book.GetFormula(copy, {5, 0}), "=SUM(Quiz1:Quiz3!C2)");
  EXPECT_EQ(book.GetValue(copy, {5, 0}), N(330));
  EXPECT_EQ(book.GetValue(quiz[0], {5, 0}), N(330));
}

// Grades: the table Scores over A1:D6 (header row, four students, totals row) and
// NotesC over F1:G3 (no totals row); formulas go beside them.
//   A Name   B Score  C Pass                        D Q#1
//   Ann      81       =IF([@Score]>=60,"yes","no")  1
//   Ben      59       ...                           2
//   Cy       72                                     3
//   Di       94                                     4
//   Total    =SUM([Score])
class Tables : public ::testing::Test {
 protected:
  Tables() : book(engine) {
    grades = book.AddSheet("Grades");
    other = book.AddSheet("Other");
    book.AddTable(WorksheetTable{
        "Scores", grades, Area{grades, 0, 0, 5, 3}, 1, 1, {"Name", "Score", "Pass", "Q#1"}});
    book.AddTable(
        WorksheetTable{"NotesC", grades, Area{grades, 0, 5, 2, 6}, 1, 0, {"Key", "Note"}});
    const char* header[] = {"Name", "Score", "Pass", "Q#1"};
    for (int c = 0; c < 4; ++c) book.SetValue(grades, {0, c}, T(header[c]));
    const char* names[] = {"Ann", "Ben", "Cy", "Di"};
    const double scores[] = {81, 59, 72, 94};
    for (int r = 0; r < 4; ++r) {
      book.SetValue(grades, {r + 1, 0}, T(names[r]));
      book.SetValue(grades, {r + 1, 1}, N(scores[r]));
      book.SetFormula(grades, {r + 1, 2}, "=IF([@Score]>=60,\"yes\",\"no\")");
      book.SetValue(grades, {r + 1, 3}, N(r + 1));
    }
    book.SetValue(grades, {5, 0}, T("Total"));
    book.SetFormula(grades, {5, 1}, "=SUM([Score])");
    book.SetValue(grades, {0, 5}, T("Key"));
    book.SetValue(grades, {0, 6}, T("Note"));
  }

  CalcEngine engine;
  Book book;
  SheetId grades = 0, other = 0;
};

TEST_F(Tables, ReferencesGiveTheTablesCellsAndAreWrittenAsTyped) {
  // Entered on another sheet, and beside the table in a row of its data (row 3: Ben).
  const Case cases[] = {
      {"=SUM(Scores[Score])", N(306)},
      {"=AVERAGE(Scores[Score])", N(76.5)},
      {"=COUNTIF(Scores[Pass],\"yes\")", N(3)},
      {"=SUM(Scores)", N(316)},  // the table's name alone: its data
      {"=SUM(Scores[])", N(316)},
      {"=COUNTA(Scores[#All])", N(24 - 2)},  // D6 and C6 are empty
      {"=COUNTA(Scores[#Headers])", N(4)},
      {"=Scores[[#Headers],[Pass]]", T("Pass")},
      {"=SUM(Scores[#Totals])", N(306)},
      {"=SUM(Scores[[#Totals],[Score]])", N(306)},
      {"=ROWS(Scores[#Data])", N(4)},
      {"=ROWS(Scores[[#Headers],[#Data],[Score]])", N(5)},
      {"=ROWS(Scores[[#Data],[#Totals]])", N(5)},
      {"=COLUMNS(Scores[[Name]:[Pass]])", N(3)},
      {"=COLUMNS(Scores[[Pass]:[Name]])", N(3)},
      {"=SUM(Scores[Q'#1])", N(10)},
      {"=SUM(Scores[[Q'#1]])", N(10)},
      {"=SUM(scores[score])", N(306)},
      {"=COUNTA(NotesC[#Headers])", N(2)},
      {"=SUM(Scores[ [#Data] , [Score] ])", N(306)},
      {"=NotesC[#Totals]", E(K::kRef)},  // a table without a totals row
      {"=Scores[@Score]", N(59)},
      {"=Scores[[#This Row],[Score]]+1", N(60)},
      {"=Scores[@[Name]:[Score]]", E(K::kValue)},  // two cells are no single value
      {"=COUNTA(Scores[@])", N(4)},
      {"=INDEX(Scores[Name],2)&Scores[@Pass]", T("Benno")},
  };
  for (const Case& c : cases) {
    for (const SheetId sheet : {other, grades}) {
      const CellAddress at{2, 9};
      book.SetFormula(sheet, at, c.formula);
      EXPECT_TRUE(Matches(book.GetValue(sheet, at), c));
      EXPECT_EQ(book.GetFormula(sheet, at), c.formula);
      EXPECT_EQ(book.GetFormula(sheet, at, Notation::kR1C1), c.formula);
      // The same text in R1C1 notation (a name ending in C before brackets is no column there).
      book.SetFormula(sheet, at, c.formula, Notation::kR1C1);
      EXPECT_TRUE(Matches(book.GetValue(sheet, at), c)) << "in R1C1";
    }
  }
  // This row outside the table's data rows: no cell of the table.
  book.SetFormula(grades, {8, 9}, "=Scores[@Score]");
  EXPECT_EQ(book.GetValue(grades, {8, 9}), E(K::kValue));
  EXPECT_EQ(book.GetFormula(grades, {8, 9}), "=Scores[@Score]");
  // [Score] without a table's name is the table the formula stands in.
  EXPECT_EQ(book.GetValue(grades, {5, 1}), N(306));
  EXPECT_EQ(book.GetFormula(grades, {5, 1}), "=SUM([Score])");
  EXPECT_THROW(book.SetFormula(grades, {8, 9}, "=SUM([Score])"), office::Error);
  for (const char* refused :
       {"=SUM(Scores[Nope])", "=SUM(Nope[Score])", "=SUM(Scores[#Nope])",
        "=SUM(Scores[[#All],[#Data]])", "=SUM(Scores[Score]", "=SUM(Scores[[Score]:[#Data]])",
        "=SUM(Scores[[Score],[Name]])", "=[", "=Scores[[#This Row]", "=Scores[[Score]]]",
        "=Scores[Score]x", "=Scores[@[Score]x]", "=Scores['", "=[1]Other!A1"})
    EXPECT_THROW(book.SetFormula(other, {0, 0}, refused), office::Error) << refused;
}

TEST_F(Tables, AChangedInputRecalculatesTheTablesFormulas) {
  book.SetFormula(other, {0, 0}, "=AVERAGE(Scores[Score])");
  book.SetFormula(other, {1, 0}, "=COUNTIF(Scores[Pass],\"yes\")");
  EXPECT_EQ(book.GetValue(grades, {2, 2}), T("no"));
  book.SetValue(grades, {2, 1}, N(63));  // Ben's score
  EXPECT_EQ(book.GetValue(grades, {2, 2}), T("yes"));
  EXPECT_EQ(book.GetValue(other, {0, 0}), N(77.5));
  EXPECT_EQ(book.GetValue(other, {1, 0}), N(4));
  EXPECT_EQ(book.GetValue(grades, {5, 1}), N(310));
}

TEST_F(Tables, ACopiedSheetsFormulasReadTheTableTheyName) {
  book.SetFormula(grades, {7, 0}, "=SUM(Scores[Score])+B2");
  const SheetId copy = book.CopySheet(grades, "Grades (2)", 2);
  book.SetValue(copy, {1, 1}, N(1000));  // the copy's B2, not the table's
  EXPECT_EQ(book.GetFormula(copy, {7, 0}), "=SUM(Scores[Score])+B2");
  EXPECT_EQ(book.GetValue(copy, {7, 0}), N(306 + 1000));
  EXPECT_EQ(book.GetValue(grades, {7, 0}), N(306 + 81));
}

TEST_F(Tables, AReferenceToATableOfADeletedSheetIsRefError) {
  book.SetFormula(other, {0, 0}, "=SUM(Scores[Score])");
  book.DeleteSheet(grades);
  EXPECT_EQ(book.GetFormula(other, {0, 0}), "=SUM(#REF!$B$2:$B$5)");
  EXPECT_EQ(book.GetValue(other, {0, 0}), E(K::kRef));
  EXPECT_THROW(book.SetFormula(other, {0, 1}, "=SUM(Scores[Score])"), office::Error);
}

// A workbook package with sheets Grades (the table part xl/tables/table1.xml over A1:C4 named
// Scores, and the name Passes for its column Pass) and Quiz1..Quiz3, each sheet part's sheetData
// given.
// The table Scores over A1:C4 of the first sheet: Name, Score, Pass.
constexpr const char* kScoresTable =
    R"( id="1" name="Scores" displayName="Scores" ref="A1:C4" totalsRowShown="0">)"
    R"(<autoFilter ref="A1:C4"/><tableColumns count="3"><tableColumn id="1" name="Name"/>)"
    R"(<tableColumn id="2" name="Score"/><tableColumn id="3" name="Pass"/></tableColumns>)"
    R"(<tableStyleInfo name="TableStyleMedium9" showRowStripes="1"/></table>)";

// A workbook of sheets named `names` holding `sheet_data`, the first with the table part `table`
// (the table element's attributes and content).
std::string GradebookPackage(const std::vector<std::string>& sheet_data,
                             const std::string& calc_pr = "",
                             const std::vector<std::string>& names = {"Grades", "Quiz1", "Quiz2",
                                                                      "Quiz3"},
                             const std::string& table = kScoresTable) {
  const std::string ns =
      R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
      R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string sheets, workbook_rels = rels;
  office::ZipParts parts;
  for (std::size_t i = 0; i < sheet_data.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sheets += "<sheet name=\"" + names[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    workbook_rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + type +
                     "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.emplace_back(
        "xl/worksheets/sheet" + n + ".xml",
        "<worksheet" + ns + "><sheetData>" + sheet_data[i] + "</sheetData>" +
            (i == 0 ? R"(<tableParts count="1"><tablePart r:id="rIdT"/></tableParts>)" : "") +
            "</worksheet>");
  }
  parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                     rels + "<Relationship Id=\"rIdT\" Type=\"" + type +
                         "table\" Target=\"../tables/table1.xml\"/></Relationships>");
  parts.emplace_back("xl/tables/table1.xml", "<table" + ns + table);
  parts.emplace_back("xl/workbook.xml",
                     "<workbook" + ns + "><sheets>" + sheets + "</sheets>" +
                         R"(<definedNames><definedName name="Passes">Scores[Pass]</definedName>)"
                         "</definedNames>" +
                         calc_pr + "</workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels", workbook_rels + "</Relationships>");
  parts.emplace_back("_rels/.rels",
                     rels + "<Relationship Id=\"rId1\" Type=\"" + type +
                         "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  parts.emplace_back(
      "[Content_Types].xml",
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
  return office::WriteZip(parts, 1004);
}

std::string Part(const std::string& package, const std::string& name) {
  const office::ZipParts parts = office::ReadZip(package, 1);
  const std::string* part = office::ooxml::FindPart(parts, name);
  return part ? *part : std::string();
}

// A score in a quiz sheet's C2.
std::string QuizSheet(int score) {
  return R"(<row r="2"><c r="C2"><v>)" + std::to_string(score) + "</v></c></row>";
}

// The file `saved` as LibreOffice writes it back after reading it; nullopt when LibreOffice is
// not installed. A conversion that fails fails the test (and gives "").
std::optional<std::string> ThroughLibreOffice(const std::string& saved) {
  if (!corvane::testing::HaveLibreOffice()) return std::nullopt;
  corvane::testing::TempDir dir;
  dir.WriteFile("ours.xlsx", saved);
  const std::string cmd = "cd '" + dir.Path() + "' && " +
                          corvane::testing::Soffice(dir.File("profile")) +
                          " --convert-to xlsx --outdir out ours.xlsx >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "LibreOffice did not convert the file";
    return std::string();
  }
  return corvane::testing::TempDir::ReadFile(dir.File("out/ours.xlsx"));
}

TEST(TablePartsAndSpansInFiles, AnEditedInputIsCalculatedAndTheFormulasWrittenAsRead) {
  const std::string grades =
      R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is></c><c r="B1" t="inlineStr"><is><t>Score</t></is></c><c r="C1" t="inlineStr"><is><t>Pass</t></is></c></row>)"
      R"(<row r="2"><c r="A2" t="inlineStr"><is><t>Ann</t></is></c><c r="B2"><v>81</v></c><c r="C2" t="str"><f>IF(Scores[[#This Row],[Score]]&gt;=60,"yes","no")</f><v>yes</v></c></row>)"
      R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Ben</t></is></c><c r="B3"><v>59</v></c><c r="C3" t="str"><f>IF(Scores[[#This Row],[Score]]&gt;=60,"yes","no")</f><v>no</v></c></row>)"
      R"(<row r="4"><c r="A4" t="inlineStr"><is><t>Cy</t></is></c><c r="B4"><v>72</v></c><c r="C4" t="str"><f>IF([@Score]&gt;=60,"yes","no")</f><v>yes</v></c></row>)"
      R"(<row r="6"><c r="A6"><f>AVERAGE(Scores[Score])</f><v>70.666666666666671</v></c>)"
      R"(<c r="B6"><f>COUNTIF(Scores[Pass],"yes")</f><v>2</v></c>)"
      R"(<c r="C6"><f>SUM(Quiz1:Quiz3!C2)</f><v>91</v></c>)"
      R"(<c r="D6"><f t="shared" ref="D6:D7" si="0">SUM(Quiz1:Quiz3!C2)+B2</f><v>172</v></c>)"
      R"(<c r="E6"><f>COUNTIF(Passes,"yes")</f><v>2</v></c></row>)"
      R"(<row r="7"><c r="D7"><f t="shared" si="0"/><v>59</v></c></row>)";
  CalcEngine engine;
  WorkbookContent content =
      ReadXlsx(GradebookPackage({grades, QuizSheet(30), QuizSheet(31), QuizSheet(30)}), engine);
  Book& book = *content.book;
  const SheetId g = book.SheetAt(0).Id();
  // Read as stored, nothing kept as text.
  EXPECT_TRUE(content.Layout(g).kept_formulas.empty());
  EXPECT_EQ(book.GetValue(g, {5, 2}), N(91));
  EXPECT_EQ(book.GetValue(g, {2, 2}), T("no"));
  book.SetValue(g, {2, 1}, N(62));                     // Ben passes
  book.SetValue(book.SheetAt(2).Id(), {1, 2}, N(41));  // Quiz2 rises by ten
  book.Calculate();
  const std::string saved = WriteXlsx(content);
  EXPECT_EQ(Part(saved, "xl/workbook.xml").find("fullCalcOnLoad"), std::string::npos);
  EXPECT_NE(Part(saved, "xl/tables/table1.xml").find("displayName=\"Scores\""), std::string::npos);

  CalcEngine again_engine;
  WorkbookContent again = ReadXlsx(saved, again_engine);
  Book& reread = *again.book;
  const SheetId r = reread.SheetAt(0).Id();
  EXPECT_TRUE(again.Layout(r).kept_formulas.empty());
  const std::string sheet = Part(saved, "xl/worksheets/sheet1.xml");
  for (const char* text :
       {"<f>IF(Scores[[#This Row],[Score]]&gt;=60,&quot;yes&quot;,&quot;no&quot;)</f>",
        "<f>IF([@Score]&gt;=60,&quot;yes&quot;,&quot;no&quot;)</f>",
        "<f>AVERAGE(Scores[Score])</f>", "<f>COUNTIF(Scores[Pass],&quot;yes&quot;)</f>",
        "<f>SUM(Quiz1:Quiz3!C2)</f>"}) {
    const std::string plain = [&] {
      std::string s = text;
      for (std::size_t at; (at = s.find("&quot;")) != std::string::npos;) s.replace(at, 6, "\"");
      return s;
    }();
    EXPECT_TRUE(sheet.find(text) != std::string::npos || sheet.find(plain) != std::string::npos)
        << text;
  }
  EXPECT_EQ(reread.GetValue(r, {2, 2}), T("yes"));
  EXPECT_NEAR(reread.GetValue(r, {5, 0}).number(), 215.0 / 3, 1e-12);
  EXPECT_EQ(reread.GetValue(r, {5, 1}), N(3));
  EXPECT_EQ(reread.GetValue(r, {5, 2}), N(101));
  // A shared formula through the span, each cell reading its own row.
  EXPECT_EQ(reread.GetFormula(r, {6, 3}), "=SUM(Quiz1:Quiz3!C3)+B3");
  EXPECT_EQ(reread.GetValue(r, {5, 3}), N(101 + 81));
  EXPECT_EQ(reread.GetValue(r, {6, 3}), N(62));
  EXPECT_EQ(reread.GetValue(r, {5, 4}), N(3));
  EXPECT_EQ(reread.NameRefersTo("Passes"), "=Scores[Pass]");

  // LibreOffice reads the file and writes the references its own way (Quiz1:Quiz3!C2:C2,
  // [@score]); we read those and calculate them alike.
  const std::optional<std::string> converted = ThroughLibreOffice(saved);
  if (!converted) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_FALSE(converted->empty());
  CalcEngine theirs_engine;
  WorkbookContent theirs = ReadXlsx(*converted, theirs_engine);
  Book& lo = *theirs.book;
  const SheetId l = lo.SheetAt(0).Id();
  EXPECT_TRUE(theirs.Layout(l).kept_formulas.empty());
  lo.SetValue(l, {3, 1}, N(50));  // Cy fails
  lo.CalculateFull();
  EXPECT_EQ(lo.GetValue(l, {3, 2}), T("no"));
  EXPECT_NEAR(lo.GetValue(l, {5, 0}).number(), 193.0 / 3, 1e-12);
  EXPECT_EQ(lo.GetValue(l, {5, 1}), N(2));
  EXPECT_EQ(lo.GetValue(l, {5, 2}), N(101));
  EXPECT_EQ(lo.GetValue(l, {6, 3}), N(62));
}

TEST(TablePartsAndSpansInFiles, AFormulaKeptAsReadKeepsItsResultAndTheFileItsCalculation) {
  // A table reference to a table the file lacks: kept with its stored result, which our own
  // reopen keeps through a full calculation; the file asks for one only when it did before.
  const std::string grades = R"(<row r="2"><c r="B2"><v>81</v></c></row>)"
                             R"(<row r="6"><c r="A6"><f>SUM(Gone[Score])</f><v>81</v></c></row>)";
  for (const std::string& calc_pr :
       {std::string(), std::string(R"(<calcPr calcId="191029"/>)"),
        std::string(R"(<calcPr calcId="124519" fullCalcOnLoad="1"/>)")}) {
    SCOPED_TRACE(calc_pr);
    CalcEngine engine;
    WorkbookContent content = ReadXlsx(GradebookPackage({grades}, calc_pr), engine);
    const SheetId g = content.book->SheetAt(0).Id();
    EXPECT_EQ(content.Layout(g).kept_formulas.size(), 1u);
    content.book->SetValue(g, {1, 1}, N(90));
    const std::string saved = WriteXlsx(content);
    const std::string workbook = Part(saved, "xl/workbook.xml");
    EXPECT_EQ(workbook.find("fullCalcOnLoad=\"1\"") != std::string::npos,
              calc_pr.find("fullCalcOnLoad") != std::string::npos)
        << workbook;
    EXPECT_NE(Part(saved, "xl/worksheets/sheet1.xml").find("<f>SUM(Gone[Score])</f>"),
              std::string::npos);
    CalcEngine again_engine;
    WorkbookContent again = ReadXlsx(saved, again_engine);
    again.book->CalculateFull();
    EXPECT_EQ(again.book->GetValue(again.book->SheetAt(0).Id(), {5, 0}), N(81));
  }
}

// A span whose ends need quotes, in each way files quote it: read as the span, calculated after
// an edit and in full, written back as read, and read so again from LibreOffice's copy.
TEST(TablePartsAndSpansInFiles, ASpanQuotedAtEitherEndIsReadCalculatedAndSaved) {
  const std::vector<std::string> names = {"Grades", "Quiz1", "Quiz 2", "Final Quiz"};
  const char* formulas[] = {
      "SUM(Quiz1:'Final Quiz'!C2:C2)", "SUM('Quiz1':'Final Quiz'!C2)",
      "SUM('Quiz1:Final Quiz'!C2)",    "AVERAGE('Quiz 2':'Final Quiz'!C2)",
      "MAX('Final Quiz':Quiz1!C2)",
  };
  std::string grades;
  for (int i = 0; i < 5; ++i) {
    const std::string cell = "A" + std::to_string(i + 1);
    std::string f = formulas[i];
    for (std::size_t at; (at = f.find('\'')) != std::string::npos;) f.replace(at, 1, "&apos;");
    grades += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"" + cell + "\"><f>" + f + "</f><v>" +
              (i == 3   ? "31.5"
               : i == 4 ? "32"
                        : "93") +
              "</v></c></row>";
  }
  auto values = [](Book& book) {
    std::vector<Value> seen;
    const SheetId g = book.SheetAt(0).Id();
    for (int r = 0; r < 5; ++r) seen.push_back(book.GetValue(g, {r, 0}));
    return seen;
  };
  const std::vector<Value> after_edit = {N(103), N(103), N(103), N(36.5), N(41)};
  // A table beside the formulas, which read none.
  const std::string table =
      R"( id="1" name="Scores" displayName="Scores" ref="X1:Y2"><autoFilter ref="X1:Y2"/>)"
      R"(<tableColumns count="2"><tableColumn id="1" name="Name"/>)"
      R"(<tableColumn id="2" name="Score"/></tableColumns></table>)";
  CalcEngine engine;
  WorkbookContent content = ReadXlsx(
      GradebookPackage({grades, QuizSheet(30), QuizSheet(31), QuizSheet(32)}, "", names, table),
      engine);
  Book& book = *content.book;
  EXPECT_TRUE(content.Layout(book.SheetAt(0).Id()).kept_formulas.empty());
  book.SetValue(book.SheetAt(2).Id(), {1, 2}, N(41));
  book.Calculate();
  EXPECT_EQ(values(book), after_edit);
  book.CalculateFull();
  EXPECT_EQ(values(book), after_edit);
  const std::string saved = WriteXlsx(content);
  const std::string sheet = Part(saved, "xl/worksheets/sheet1.xml");
  for (const char* f : formulas) {
    std::string escaped = f;
    for (std::size_t at; (at = escaped.find('\'')) != std::string::npos;)
      escaped.replace(at, 1, "&apos;");
    EXPECT_TRUE(sheet.find(std::string("<f>") + f + "</f>") != std::string::npos ||
                sheet.find("<f>" + escaped + "</f>") != std::string::npos)
        << f;
  }
  CalcEngine again_engine;
  WorkbookContent again = ReadXlsx(saved, again_engine);
  again.book->CalculateFull();
  EXPECT_EQ(values(*again.book), after_edit);

  const std::optional<std::string> theirs = ThroughLibreOffice(saved);
  if (!theirs) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_FALSE(theirs->empty());
  CalcEngine lo_engine;
  WorkbookContent lo = ReadXlsx(*theirs, lo_engine);
  EXPECT_TRUE(lo.Layout(lo.book->SheetAt(0).Id()).kept_formulas.empty());
  lo.book->SetValue(lo.book->SheetAt(1).Id(), {1, 2}, N(40));
  lo.book->CalculateFull();
  EXPECT_EQ(values(*lo.book), (std::vector<Value>{N(113), N(113), N(113), N(36.5), N(41)}));
}

// A table's totals row as the office programs and scripts write it: SUBTOTAL over the column, and
// a reference to the totals row elsewhere; calculated after an edit, at an open that asks for a
// full calculation, and with a row hidden.
TEST(TablePartsAndSpansInFiles, ATotalsRowCalculatesAfterAnEditAndAtAFullCalculation) {
  const std::string table =
      R"( id="1" name="Scores" displayName="Scores" ref="A1:C5" totalsRowCount="1">)"
      R"(<autoFilter ref="A1:C4"/><tableColumns count="3">)"
      R"(<tableColumn id="1" name="Name" totalsRowLabel="Total"/>)"
      R"(<tableColumn id="2" name="Score" totalsRowFunction="sum"/>)"
      R"(<tableColumn id="3" name="Pass" totalsRowFunction="count"/></tableColumns>)"
      R"(<tableStyleInfo name="TableStyleMedium9" showRowStripes="1"/></table>)";
  auto text = [](const char* cell, const char* t) {
    return std::string("<c r=\"") + cell + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
  };
  // The totals as stored: right, or stale with the file asking for a full calculation.
  auto grades = [&](int total, int count) {
    return "<row r=\"1\">" + text("A1", "Name") + text("B1", "Score") + text("C1", "Pass") +
           "</row><row r=\"2\">" + text("A2", "Ann") + R"(<c r="B2"><v>81</v></c>)" +
           text("C2", "yes") + "</row><row r=\"3\">" + text("A3", "Ben") +
           R"(<c r="B3"><v>59</v></c>)" + text("C3", "no") + "</row><row r=\"4\">" +
           text("A4", "Cy") + R"(<c r="B4"><v>72</v></c>)" + text("C4", "yes") +
           "</row><row r=\"5\">" + text("A5", "Total") +
           "<c r=\"B5\"><f>SUBTOTAL(109,[Score])</f><v>" + std::to_string(total) +
           "</v></c><c r=\"C5\"><f>SUBTOTAL(103,Scores[Pass])</f><v>" + std::to_string(count) +
           "</v></c></row><row r=\"7\"><c r=\"A7\">" + "<f>Scores[[#Totals],[Score]]/3</f><v>" +
           std::to_string(total / 3.0) + "</v></c></row>";
  };
  auto totals = [](Book& book) {
    const SheetId g = book.SheetAt(0).Id();
    return std::vector<Value>{book.GetValue(g, {4, 1}), book.GetValue(g, {4, 2}),
                              book.GetValue(g, {6, 0})};
  };
  {
    CalcEngine engine;
    WorkbookContent content = ReadXlsx(
        GradebookPackage({grades(0, 0)}, R"(<calcPr fullCalcOnLoad="1"/>)", {"Grades"}, table),
        engine);
    content.book->Calculate();
    EXPECT_EQ(totals(*content.book), (std::vector<Value>{N(212), N(3), N(212.0 / 3)}));
  }
  CalcEngine engine;
  WorkbookContent content =
      ReadXlsx(GradebookPackage({grades(212, 3)}, "", {"Grades"}, table), engine);
  Book& book = *content.book;
  const SheetId g = book.SheetAt(0).Id();
  EXPECT_TRUE(content.Layout(g).kept_formulas.empty());
  book.SetValue(g, {2, 1}, N(69));
  EXPECT_EQ(totals(book), (std::vector<Value>{N(222), N(3), N(74)}));
  book.SetRowsHidden(g, 2, 2, true);  // Ben's row
  EXPECT_EQ(totals(book), (std::vector<Value>{N(153), N(2), N(51)}));
  book.CalculateFull();
  EXPECT_EQ(totals(book), (std::vector<Value>{N(153), N(2), N(51)}));

  const std::string saved = WriteXlsx(content);
  EXPECT_NE(Part(saved, "xl/worksheets/sheet1.xml").find("<f>SUBTOTAL(109,[Score])</f>"),
            std::string::npos);
  CalcEngine again_engine;
  WorkbookContent again = ReadXlsx(saved, again_engine);
  again.book->CalculateFull();
  EXPECT_EQ(totals(*again.book), (std::vector<Value>{N(153), N(2), N(51)}));

  const std::optional<std::string> theirs = ThroughLibreOffice(saved);
  if (!theirs) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_FALSE(theirs->empty());
  CalcEngine lo_engine;
  WorkbookContent lo = ReadXlsx(*theirs, lo_engine);
  Book& lo_book = *lo.book;
  EXPECT_TRUE(lo_book.RowHidden(lo_book.SheetAt(0).Id(), 2));
  lo_book.SetValue(lo_book.SheetAt(0).Id(), {1, 1}, N(91));
  lo_book.CalculateFull();
  EXPECT_EQ(totals(lo_book), (std::vector<Value>{N(163), N(2), N(163.0 / 3)}));
}

}  // namespace
}  // namespace office::excel::testing
