// "master_lab.xls": a lab instructor's workbook. Sheet "Quizzes" (active on opening): the title
// in B1, the lab's parameters in C2:D5 (D2 the number of quizzes given), headings in row 10,
// student rows 11 and 12 with the attendance, quiz average and project score worked out of the
// entry columns J to U, the trading-game points out of its rounds, a class summary in row 13 and
// the grader's working rows 14 to 21. Sheet "Sign-Up": the attendance sheet of one lab time.
#include <string>

#include "course_template_cells.h"
#include "course_templates.h"

namespace tools {

namespace {

constexpr const char* kQuizzes = "Quizzes";
constexpr const char* kSignUp = "Sign-Up";
constexpr int kNumberColumn = 3;  // C: student_number
constexpr int kFirstRow = 11;
constexpr int kLastRow = 12;
constexpr int kSummaryRow = 13;
constexpr int kFirstQuizColumn = 10;  // J..S: quiz 1 to 10, in percent
constexpr int kQuizColumns = 10;
constexpr int kMeetingsColumn = 20;       // T: lab meetings attended
constexpr int kProjectPointsColumn = 21;  // U
constexpr int kGamePointsColumn = 29;     // AC (+26): what the roster takes
constexpr int kGameTotalColumn = 30;      // AD
constexpr int kFirstRoundColumn = 31;     // AE..AK: trading-game rounds
constexpr int kRounds = 7;
constexpr int kLastColumn = kFirstRoundColumn + kRounds - 1;

std::string R(int column) {
  return Cell(column, kFirstRow);
}
std::string Rows(int column) {
  return Cell(column, kFirstRow) + ":" + Cell(column, kLastRow);
}

// The part of a parameter a student's entry is: empty without an entry or a parameter.
std::string Percent(int column, const char* parameter) {
  return "=IF(OR(" + R(column) + "=\"\"," + parameter + "=0),\"\",100*" + R(column) + "/" +
         parameter + ")";
}

}  // namespace

void BuildLabTemplate(const std::string& path) {
  TemplateBook book(kQuizzes);
  const auto sheet = book.Sheet(kQuizzes);
  Label(sheet, "B1", "Lab Roster");
  sheet.Range("B1").WrapText(true);
  Label(sheet, "C2", "Number of quizzes given");
  Label(sheet, "C3", "Lab meetings held");
  Number(sheet, "D3", 10);
  Label(sheet, "C4", "Project points for 100");
  Number(sheet, "D4", 100);
  Label(sheet, "C5", "Trading-game points for 100");
  Number(sheet, "D5", 100);

  std::vector<std::pair<int, std::string>> headings = {{1, "#"},
                                                       {2, "Name"},
                                                       {3, "Student number"},
                                                       {4, "Lecture"},
                                                       {5, "Lab section"},
                                                       {6, "Screen name"},
                                                       {7, "Attendance"},
                                                       {8, "Quiz average"},
                                                       {9, "Project"},
                                                       {kMeetingsColumn, "Meetings attended"},
                                                       {kProjectPointsColumn, "Project points"},
                                                       {25, "E-mail"},
                                                       {28, "Screen name"},
                                                       {kGamePointsColumn, "Trading-game points"},
                                                       {kGameTotalColumn, "Trading-game total"}};
  for (int q = 0; q < kQuizColumns; ++q)
    headings.push_back({kFirstQuizColumn + q, "Quiz " + std::to_string(q + 1)});
  for (int r = 0; r < kRounds; ++r)
    headings.push_back({kFirstRoundColumn + r, "Round " + std::to_string(r + 1)});
  Headings(sheet, 10, headings);

  Formula(sheet, R(7), Percent(kMeetingsColumn, "$D$3"));
  // Quizzes not taken count as 0 over the number given.
  Formula(sheet, R(8),
          "=IF($D$2=0,\"\",SUM(" + R(kFirstQuizColumn) + ":" +
              R(kFirstQuizColumn + kQuizColumns - 1) + ")/$D$2)");
  Formula(sheet, R(9), Percent(kProjectPointsColumn, "$D$4"));
  const std::string rounds = R(kFirstRoundColumn) + ":" + R(kLastColumn);
  Formula(sheet, R(kGamePointsColumn), "=IF(COUNT(" + rounds + ")=0,\"\",SUM(" + rounds + "))");
  Formula(sheet, R(kGameTotalColumn), Percent(kGamePointsColumn, "$D$5"));
  const std::string block = Cell(1, kFirstRow, true) + ":" + Cell(kLastColumn, kLastRow, true);
  sheet.Range(block).FillDown();

  // The class summary and the grader's working rows.
  Label(sheet, Cell(2, kSummaryRow), "Class mean");
  Label(sheet, Cell(2, kSummaryRow + 1), "Grader's working rows");
  const std::pair<int, const char*> stats[] = {{2, "MAX"}, {3, "MIN"}, {4, "COUNT"}};
  const char* const stat_labels[] = {"Highest", "Lowest", "Entries"};
  for (int column : {7, 8, 9, kGamePointsColumn, kGameTotalColumn}) {
    Formula(sheet, Cell(column, kSummaryRow),
            "=IF(COUNT(" + Rows(column) + ")=0,\"\",AVERAGE(" + Rows(column) + "))");
    for (int i = 0; i < 3; ++i) {
      const auto& [below, function] = stats[i];
      Label(sheet, Cell(2, kSummaryRow + below), stat_labels[i]);
      Formula(sheet, Cell(column, kSummaryRow + below),
              std::string("=") + function + "(" + Rows(column) + ")");
    }
  }
  book.Name("student_number", kQuizzes,
            Cell(kNumberColumn, kFirstRow, true) + ":" + Cell(kNumberColumn, kLastRow, true));

  const auto sign_up = book.AddSheet(kSignUp);
  Label(sign_up, "A1", "TEACHER:        TIME:        DATE:");
  Headings(sign_up, 2, {{1, "#"}, {2, "Name"}, {3, "Signature"}});
  sign_up.Range("B1").ColumnWidth(30);
  sign_up.Range("C1").ColumnWidth(40);
  book.Save(path, kQuizzes);
}

}  // namespace tools
