// "master_courier.xls" and "master_courier_summer.xls": one exam's results for one lab label.
// One sheet, "Courier": the exam title (B1) and term (B2), max_points in D3 with the raw points
// for a 90 and a 70 below it, printing instructions for the lab instructor, headings in row 6,
// student rows 7 and 8 (student_number in H) with the scaled score and percent worked out of
// the raw points in F.
#include <string>

#include "course_template_cells.h"
#include "course_templates.h"

namespace tools {

namespace {

constexpr const char* kSheet = "Courier";

void BuildCourier(const std::string& path, bool summer) {
  TemplateBook book(kSheet);
  const auto sheet = book.Sheet(kSheet);
  Label(sheet, "A1", "Exam");
  Label(sheet, "B1", "Exam");
  Label(sheet, "A2", "Term");
  Label(sheet, "C3", "Maximum points");
  Label(sheet, "C4", "Raw points for 90");
  Label(sheet, "C5", "Raw points for 70");
  Label(sheet, "F1", "Printing: select the student rows and the headings (row 6), then print");
  Label(sheet, "F2", "the selection in landscape, fitted to one page wide.");
  Label(sheet, "F3", "Hand each student the line with his or her own student number only;");
  Label(sheet, "F4", "the sheet holds the scores of the whole lab.");

  Headings(sheet, 6,
           {{1, "Lab"},
            {2, "Analyzer C"},
            {3, "Analyzer D"},
            {4, summer ? "Part 2 Score" : "Score"},
            {5, summer ? "Part 1 Score" : "Raw fraction"},
            {6, summer ? "Part 1 Raw%" : "Raw points"},
            {7, "Name"},
            {8, "Student number"},
            {9, "Version"},
            {10, summer ? "Part 2" : ""},
            {11, "Scaled score"},
            {12, "Percent"}});
  // F holds raw points, or in the summer courier the raw points in percent of the maximum.
  const std::string raw = summer ? "F7*$D$3/100" : "F7";
  Formula(sheet, "K7", "=IF(F7=\"\",\"\",70+(" + raw + "-$D$5)*20/($D$4-$D$5))");
  Formula(sheet, "L7", "=IF(F7=\"\",\"\",100*" + raw + "/$D$3)");
  sheet.Range("A7:L8").FillDown();
  book.Name("max_points", kSheet, "$D$3");
  book.Name("student_number", kSheet, "$H$7:$H$8");
  book.Name("Only_sort_this_data", kSheet, "$A$7:$L$8");
  book.Save(path, kSheet);
}

}  // namespace

void BuildCourierTemplate(const std::string& path) {
  BuildCourier(path, false);
}
void BuildSummerCourierTemplate(const std::string& path) {
  BuildCourier(path, true);
}

}  // namespace tools
