#include "course_template_analyzer.h"

#include <string>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"

namespace tools {
namespace {

using office::excel::Application;
using office::excel::Value;
using office::excel::Worksheet;

// Where one template keeps its keys and students.
struct AnalyzerLayout {
  int first_key_row;
  int keys;
  int first_student_row;
};

constexpr AnalyzerLayout kFourKeys{8, 4, 12};
constexpr AnalyzerLayout kSixKeys{10, 6, 16};

// Question q is RawData column 12 + q (M, N, O) and Analysis column 10 + q (K, L, M).
constexpr int kRawQuestionOffset = 12;
constexpr int kAnalysisQuestionOffset = 10;

std::string Row(int row) {
  return std::to_string(row);
}

// "$J$8:$J$11" for a column over the key rows.
std::string KeyColumn(const AnalyzerLayout& l, const char* column) {
  return std::string("$") + column + "$" + Row(l.first_key_row) + ":$" + column + "$" +
         Row(l.first_key_row + l.keys - 1);
}

// "$C$12:$C$13" (absolute) or "M$12:M$13" (relative column) over the student rows of RawData.
std::string StudentColumn(const AnalyzerLayout& l, const std::string& column, bool absolute) {
  const std::string c = absolute ? "$" + column : column;
  return c + "$" + Row(l.first_student_row) + ":" + c + "$" + Row(l.first_student_row + 1);
}

std::string RawStudents(const AnalyzerLayout& l, const char* column) {
  return "RawData!" + StudentColumn(l, column, true);
}

// The student-row formulas of RawData at row r. B is the number of the key whose version code
// holds the sheet's version (a key "15" scores versions 1 and 5), 0 when no key does or the
// sheet gives no version; such a sheet gets no points but the error value in G, never a guess.
void FillStudentRow(Worksheet& raw, const AnalyzerLayout& l, int r) {
  const std::string row = Row(r);
  const std::string version = "$J" + row;
  // The version as a literal pattern: "~", "*" and "?" lose their wildcard meaning.
  const std::string literal =
      "SUBSTITUTE(SUBSTITUTE(SUBSTITUTE(" + version + ",\"~\",\"~~\"),\"*\",\"~*\"),\"?\",\"~?\")";
  raw.Range("B" + row).Formula("=IF(LEN(" + version + ")=0,0,IFERROR(MATCH(\"*\"&" + literal +
                               "&\"*\"," + KeyColumn(l, "J") + ",0),0))");
  raw.Range("C" + row).Formula("=IF($B" + row + "=0,\"\",SUM($M" + row + ":$O" + row + "))");
  raw.Range("D" + row).Formula("=IF($B" + row + "=0,\"\",$E" + row + ")");
  raw.Range("E" + row).Formula("=70+($G" + row +
                               "-Analysis!$F$7)*20/(Analysis!$F$6-Analysis!$F$7)");
  raw.Range("F" + row).Formula("=$G" + row + "/max_points");
  raw.Range("G" + row).Formula("=IF($B" + row + "=0,NA(),$C" + row + ")");
  // A question scores its points when the sheet's answer equals the key's; a key without an
  // answer there scores nobody.
  const std::string q = "COLUMN()-" + std::to_string(kRawQuestionOffset);
  const std::string key_answer = "MID(INDEX(" + KeyColumn(l, "L") + ",$B" + row + ")," + q + ",1)";
  raw.Range("M" + row + ":O" + row)
      .Formula("=IF($B" + row + "=0,\"\",IF(AND(TRIM(" + key_answer + ")<>\"\",MID($L" + row + "," +
               q + ",1)=" + key_answer + "),M$1,0))");
}

void FillRawData(Worksheet raw, const AnalyzerLayout& l) {
  raw.Range("A1").Value(Value::Text("Exam Analyzer: raw data"));
  raw.Range("A2").Value(
      Value::Text("One row per answer key, then one per scan sheet. Columns B to G and the "
                  "question columns are formulas; row 1 holds each question's points."));
  raw.Range("L1").Value(Value::Text("Points"));
  raw.Range("M1:O1").Value(Value::Number(1));
  raw.Range("L2").Value(Value::Text("Question"));
  raw.Range("M2:O2").Formula("=COLUMN()-" + std::to_string(kRawQuestionOffset));
  raw.Range("A6").Value(Value::Text("Lab or roster data"));
  const char* headings[] = {"Key",          "Points (scored)",  "Scaled (scored)",
                            "Scaled score", "Share of maximum", "Raw points",
                            "Name",         "Student number",   "Version",
                            "Screen name",  "Answers"};
  int column = 2;
  for (const char* heading : headings) raw.Cells(7, column++).Value(Value::Text(heading));
  raw.Range("M7:O7").Formula("=\"Q\"&(COLUMN()-" + std::to_string(kRawQuestionOffset) + ")");
  // Name, number, version, screen name and answers stay text as written.
  raw.Range("H" + Row(l.first_key_row) + ":L" + Row(l.first_student_row + 1)).NumberFormat("@");
  for (int k = 0; k < l.keys; ++k) {
    raw.Cells(l.first_key_row + k, 1).Value(Value::Text("Key " + std::to_string(k + 1)));
  }
  FillStudentRow(raw, l, l.first_student_row);
  FillStudentRow(raw, l, l.first_student_row + 1);
  raw.Range("F" + Row(l.first_student_row) + ":F" + Row(l.first_student_row + 1))
      .NumberFormat("0.0%");
  raw.Range("E" + Row(l.first_student_row) + ":E" + Row(l.first_student_row + 1))
      .NumberFormat("0.0");
  if (l.first_key_row > 9) {
    raw.Range("A8").Value(Value::Text("Scored students"));
    raw.Range("A9").Formula("=COUNT(" + StudentColumn(l, "C", true) + ")");
  }
  auto box = raw.Shapes().AddTextbox(1, 380, 10, 300, 60);
  box.Name("Text Box 2");
  box.TextFrame().Characters().Text(
      "How to read this sheet\n"
      "Each row below the keys is one scanned sheet. Column G holds its raw points, F their share "
      "of the maximum and E the scaled score. A question scores its points (row 1) when the "
      "answer equals the key of the sheet's version.\n"
      "A sheet whose version matches no key shows an error in place of a score: check its version "
      "on the scan sheet, correct column J and recalculate.\n"
      "Set the raw points for a 90 and for a 70 on the sheet Analysis.");
}

// The item analysis from J1: per question the share of correct answers, the discrimination
// (correlation of the question's points with the raw points) and, per key, the question codes,
// the key's students, their share correct and the share of each choice.
void FillItemAnalysis(Worksheet& an, const AnalyzerLayout& l) {
  const std::string q = "COLUMN()-" + std::to_string(kAnalysisQuestionOffset);
  const std::string points = "RawData!M$1";
  const std::string scores = "RawData!" + StudentColumn(l, "M", false);
  an.Range("J1").Value(Value::Text("Item analysis"));
  an.Range("K1:M1").Formula("=\"Q\"&(" + q + ")");
  an.Range("J2").Value(Value::Text("Points"));
  an.Range("K2:M2").Formula("=" + points);
  an.Range("J3").Value(Value::Text("Share correct"));
  an.Range("K3:M3").Formula("=IFERROR(COUNTIF(" + scores + ",\">0\")/COUNT(" + scores + "),\"\")");
  an.Range("J4").Value(Value::Text("Discrimination"));
  an.Range("K4:M4").Formula("=IFERROR(CORREL(" + scores + "," + RawStudents(l, "C") + "),\"\")");
  an.Range("J5").Value(Value::Text("Mean points"));
  an.Range("K5:M5").Formula("=IFERROR(AVERAGE(" + scores + "),\"\")");
  an.Range("K3:M4").NumberFormat("0.00");
  const std::string keys = RawStudents(l, "B");
  const std::string answers = RawStudents(l, "L");
  for (int k = 1; k <= l.keys; ++k) {
    const int b = 8 + 14 * (k - 1);
    const std::string key = std::to_string(k);
    an.Range("J" + Row(b)).Value(Value::Text("Question codes, key " + key));
    an.Range("J" + Row(b + 1)).Value(Value::Text("Students on key " + key));
    an.Range("K" + Row(b + 1) + ":M" + Row(b + 1)).Formula("=COUNTIF(" + keys + "," + key + ")");
    an.Range("J" + Row(b + 2)).Value(Value::Text("Share correct"));
    an.Range("K" + Row(b + 2) + ":M" + Row(b + 2))
        .Formula("=IFERROR(SUMPRODUCT((" + keys + "=" + key + ")*(" + scores + "=" + points +
                 "))/K" + Row(b + 1) + ",\"\")");
    const char* choices = "ABCDE";
    for (int c = 0; c < 5; ++c) {
      const std::string r = Row(b + 3 + c);
      an.Range("J" + r).Value(Value::Text(std::string("Chose ") + choices[c]));
      an.Range("K" + r + ":M" + r)
          .Formula("=IFERROR(SUMPRODUCT((" + keys + "=" + key + ")*(MID(" + answers + "," + q +
                   ",1)=\"" + std::to_string(c + 1) + "\"))/K" + Row(b + 1) + ",\"\")");
    }
    an.Range("K" + Row(b + 2) + ":M" + Row(b + 7)).NumberFormat("0.00");
  }
}

void FillAnalysis(Worksheet an, const AnalyzerLayout& l) {
  const std::string scaled = RawStudents(l, "D");
  const std::string raw_points = RawStudents(l, "C");
  an.Range("A1").Value(Value::Text("Exam Analyzer: analysis"));
  an.Range("B2").Value(Value::Text("Grade distribution (scaled scores)"));
  an.Range("B4").Value(Value::Text("At least"));
  an.Range("C4").Value(Value::Text("Below"));
  an.Range("D4").Value(Value::Text("Students"));
  an.Range("E4").Value(Value::Text("Share"));
  // Rows 5 to 17: bands of five points from 100 down to 40; row 18: below 40.
  for (int r = 5; r <= 17; ++r) {
    const std::string row = Row(r);
    an.Range("B" + row).Value(Value::Number(100 - 5 * (r - 5)));
    if (r > 5) an.Range("C" + row).Formula("=B" + Row(r - 1));
    std::string count = "COUNTIF(" + scaled + ",\">=\"&B" + row + ")";
    if (r > 5) count += "-COUNTIF(" + scaled + ",\">=\"&C" + row + ")";
    an.Range("D" + row).Formula("=" + count);
  }
  an.Range("B18").Value(Value::Text("below"));
  an.Range("C18").Formula("=B17");
  an.Range("D18").Formula("=COUNTIF(" + scaled + ",\"<\"&C18)");
  an.Range("E5:E18").Formula("=IFERROR(D5/COUNT(" + scaled + "),0)");
  an.Range("E5:E18").NumberFormat("0.0%");
  an.Range("B19").Value(Value::Text("Mean (scaled)"));
  an.Range("D19").Formula("=AVERAGE(" + scaled + ")");
  an.Range("D19").NumberFormat("0.0");

  an.Range("F5").Formula("=SUM(RawData!$M$1:$O$1)");
  an.Range("G5").Value(Value::Text("Maximum raw points"));
  an.Range("F6").Formula("=0.9*F5");
  an.Range("G6").Value(Value::Text("Raw points for a 90"));
  an.Range("F7").Formula("=0.7*F5");
  an.Range("G7").Value(Value::Text("Raw points for a 70"));
  an.Range("F9").Formula("=IFERROR(AVERAGE(" + raw_points + "),\"\")");
  an.Range("G9").Value(Value::Text("Mean raw points"));
  // About 18 % of the scores reach 90 when the 90 sits at the 82nd percentile of the raw points;
  // about 14 % fall below 60 (half a 20-point step below the 70) when that 60 sits at the 14th.
  an.Range("F13").Formula("=PERCENTILE(" + raw_points + ",0.82)");
  an.Range("G13").Value(Value::Text("Suggested raw points for a 90 (about 18 % at 90 or more)"));
  an.Range("F18").Formula("=(2*PERCENTILE(" + raw_points + ",0.14)+F13)/3");
  an.Range("G18").Value(Value::Text("Suggested raw points for a 70 (about 14 % below 60)"));
  an.Range("F13").NumberFormat("0.0");
  an.Range("F18").NumberFormat("0.0");
  FillItemAnalysis(an, l);
}

void Build(const std::string& path, const AnalyzerLayout& l) {
  Application excel;
  auto book = excel.Workbooks().Add();
  Worksheet raw = book.Sheets().Item(1);
  Worksheet analysis = book.Sheets().Add(std::nullopt, raw);
  raw.Name("RawData");
  analysis.Name("Analysis");
  FillRawData(raw, l);
  FillAnalysis(analysis, l);
  const std::string first = Row(l.first_student_row);
  const std::string second = Row(l.first_student_row + 1);
  book.Names().Add("student_number", "=RawData!$I$" + first + ":$I$" + second);
  book.Names().Add("only_sort_this_data", "=RawData!$A$" + first + ":$O$" + second);
  book.Names().Add("weight1", "=RawData!$M$1");
  book.Names().Add("max_points", "=Analysis!$F$5");
  excel.Calculate();
  raw.Select();
  raw.Range("A4").Select();
  book.SaveAs(path);
  book.Close(false);
}

}  // namespace

void BuildAnalyzerTemplate(const std::string& path) {
  Build(path, kFourKeys);
}

void BuildAnalyzer6Template(const std::string& path) {
  Build(path, kSixKeys);
}

}  // namespace tools
