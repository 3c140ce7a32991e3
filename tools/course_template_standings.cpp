// "master_AfterEverything.xls": the class standings. One sheet, "Standings": rows 1 to 3 free
// for the run's header in A to H, the headings of A to L in row 4 (wrapped in their columns),
// the students from row 5; column M stays empty. N1:O3 hold a class summary of the course
// scores, found by the heading "Course score", so it holds when columns are removed; its labels
// wrap, so that the page of a table that keeps all its columns still fits a screen. The cell
// whose formula carries 100.1 is the one the run formats.
#include <string>

#include "course_template_cells.h"
#include "course_templates.h"

namespace tools {

namespace {

constexpr const char* kSheet = "Standings";

}  // namespace

void BuildStandingsTemplate(const std::string& path) {
  TemplateBook book(kSheet);
  const auto sheet = book.Sheet(kSheet);
  Headings(sheet, 4,
           {{1, "Screen name"},
            {2, "Rank"},
            {3, "Lab"},
            {4, "Lab quizzes"},
            {5, "Lab total"},
            {6, "Exam 1"},
            {7, "Exam 2"},
            {8, "Exam 3"},
            {9, "Exam 4"},
            {10, "Trading game"},
            {11, "Final grade"},
            {12, "Course score"}});
  sheet.Range("A4:L4").WrapText(true);
  const std::string scores = "INDEX($A$5:$L$1004,0,MATCH(\"Course score\",$A$4:$L$4,0))";
  Label(sheet, "N1", "Class mean course score");
  Formula(sheet, "O1", "=IFERROR(AVERAGE(" + scores + "),\"\")");
  Label(sheet, "N2", "Course scores of 90 or more (%)");
  Formula(sheet, "O2", "=IFERROR(100*COUNTIF(" + scores + ",\">=90\")/COUNT(" + scores + "),\"\")");
  Label(sheet, "N3", "Course scores above 100 (%)");
  Formula(sheet, "O3",
          "=IFERROR(100*COUNTIF(" + scores + ",\">=100.1\")/COUNT(" + scores + "),\"\")");
  sheet.Range("N1").ColumnWidth(17);
  sheet.Range("N1:N3").WrapText(true);
  sheet.Range("O1:O2").NumberFormat("0.0");
  sheet.Range("O1:O2").Font().Bold(true);
  book.Save(path, kSheet);
}

}  // namespace tools
