// "master_roster.xls": the course roster. One sheet, "Roster", active on opening. Rows 1 to 7
// hold the course label (A1), the grade scheme's weights and grade table and the column headings;
// rows 8 and 9 are the student rows, each carrying every per-student formula; below them, from
// row 13, the section table (C and D) and, right of it, the exam parameters, the exam 3 make-up
// list and the exam-key records, all of which move down as student rows are inserted.
#include <string>

#include "course_template_cells.h"
#include "course_templates.h"

namespace tools {

namespace {

constexpr const char* kSheet = "Roster";
constexpr int kNumberColumn = 5;  // E: student_number; every per-row column is an offset from it
constexpr int kHeadingRow = 7;
constexpr int kFirstRow = 8;
constexpr int kLastRow = 9;
constexpr int kQuizCount = 27;
constexpr int kListRows = 1000;  // room for exam-key records and make-up rows

int At(int offset) {
  return kNumberColumn + offset;
}

// Exam n (1..4): a block of 11 columns from its version column: the version, the raw points, four
// bonus columns (the buyback points of exams 1 to 3, online scores, and the Part 2 points that a
// Part 2 roster's transfer reads, in a column of their own) and the score, which is also the exam
// total the Part 2 transfer reads. Every column that a roster type's operations read or write is
// a column of its own; course::ExamColumns gives the transfer's.
int VersionColumn(int exam) {
  return At(6 + 11 * (exam - 1));
}
int RawColumn(int exam) {
  return VersionColumn(exam) + 1;
}
int BonusFirstColumn(int exam) {
  return VersionColumn(exam) + 4;
}
int Part2Column(int exam) {
  return VersionColumn(exam) + 6;
}
int BonusLastColumn(int exam) {
  return VersionColumn(exam) + 7;
}
int ScoreColumn(int exam) {
  return VersionColumn(exam) + 9;
}

// The exam parameters: max_points<n> with the raw points for a 90 and a 70 below it, and the
// date windows two columns right, one to three rows below.
constexpr int kParameterRow = 15;
int MaxPointsColumn(int exam) {
  return 7 + 4 * (exam - 1);
}  // G, K, O, S
std::string MaxPoints(int exam) {
  return Cell(MaxPointsColumn(exam), kParameterRow, true);
}
std::string Cut90(int exam) {
  return Cell(MaxPointsColumn(exam), kParameterRow + 1, true);
}
std::string Cut70(int exam) {
  return Cell(MaxPointsColumn(exam), kParameterRow + 2, true);
}

// The exam 3 make-up: its part's maximum and class mean 35 rows below max_points4, one column
// left and right; the list of make-up students (number, points) from first_ex3_makeup down.
constexpr int kMakeupRow = kParameterRow + 35;
constexpr int kMakeupListColumn = 23;  // W (points in X)
constexpr int kExamKeyColumn = 26;     // Z
constexpr int kListRow = 15;

// The grade scheme, in labelled cells of the header.
constexpr int kWeightColumn = 5;  // E2:E5, labels in D
const char* const kWeightExams = "$E$2";
const char* const kWeightQuizzes = "$E$3";
const char* const kWeightLab = "$E$4";
const char* const kWeightGame = "$E$5";
const char* const kGamePointsFor100 = "$E$6";
const char* const kGradeTable = "$G$2:$H$6";

// Columns of the course score's parts.
constexpr int kExamAverageColumn = 54;  // BB (+49), clear of the exam columns of every roster type
constexpr int kLabFirstColumn = 59;     // BG..BI (+54..+56): the lab workbook's results
constexpr int kLabTotalColumn = 62;     // BJ (+57)
constexpr int kLabLabelColumn = 71;     // BS (+66)
constexpr int kGamePointsColumn = 72;   // BT (+67)
constexpr int kGameScoreColumn = 74;    // BV (+69)
constexpr int kQuizAverageColumn = 82;  // CD (+77; CC, +76, stays empty)
constexpr int kFirstQuizColumn = 97;    // CS (+92)
constexpr int kLastColumn = kFirstQuizColumn + kQuizCount - 1;

std::string R(int column) {
  return Cell(column, kFirstRow);
}

// 70 at the raw points for a 70, 90 at those for a 90, linear in between and beyond.
std::string Scaled(const std::string& raw, int exam) {
  return "70+(" + raw + "-" + Cut70(exam) + ")*20/(" + Cut90(exam) + "-" + Cut70(exam) + ")";
}

std::string Bonus(int exam) {
  return "SUM(" + R(BonusFirstColumn(exam)) + ":" + R(BonusLastColumn(exam)) + ")";
}

std::string ExamScore(int exam) {
  const std::string raw = R(RawColumn(exam));
  return "=IF(" + raw + "=\"\",\"\"," + Scaled(raw, exam) + "+" + Bonus(exam) + ")";
}

// Exam 3 of a student on the make-up list without exam 3 raw points: the class mean of exam 3's
// raw points times the student's make-up points over the make-up part's class mean, scaled as
// exam 3's raw points are.
std::string ExamThreeScore() {
  const std::string list_end = std::to_string(kListRow + kListRows - 1);
  const std::string numbers =
      Cell(kMakeupListColumn, kListRow, true) + ":" + "$" + Col(kMakeupListColumn) + "$" + list_end;
  const std::string points = Cell(kMakeupListColumn + 1, kListRow, true) + ":" + "$" +
                             Col(kMakeupListColumn + 1) + "$" + list_end;
  const std::string number = R(kNumberColumn);
  const std::string match = "IFERROR(MATCH(" + number + "," + numbers + ",0),MATCH(" + number +
                            "&\"\"," + numbers + ",0))";
  const std::string raw = R(RawColumn(3));
  const std::string class_mean = Cell(RawColumn(3), 6, true);
  const std::string makeup_mean = Cell(MaxPointsColumn(4) + 1, kMakeupRow, true);
  const std::string imputed =
      "(" + class_mean + "*INDEX(" + points + "," + match + ")/" + makeup_mean + ")";
  return "=IF(AND(" + number + "<>\"\"," + raw + "=0,ISNUMBER(" + match + "))," +
         Scaled(imputed, 3) + "+" + Bonus(3) + ",IF(" + raw + "=\"\",\"\"," + Scaled(raw, 3) + "+" +
         Bonus(3) + "))";
}

// The lab code: G looked up among the section codes (as it is, as text, as a number), the lab
// code beside it; "" for an empty or unknown G.
std::string LabCode() {
  const std::string g = R(At(2));
  const auto lookup = [](const std::string& key) {
    return "INDEX(lab_codes,MATCH(" + key + ",section_codes,0))&\"\"";
  };
  return "=IF(" + g + "=\"\",\"\",IFERROR(" + lookup(g) + ",IFERROR(" + lookup(g + "&\"\"") +
         ",IFERROR(" + lookup("VALUE(" + g + ")") + ",\"\"))))";
}

// The course score: the weighted mean of the parts the student has, over the weights of those
// parts.
std::string CourseScore() {
  const std::pair<int, const char*> parts[] = {{kExamAverageColumn, kWeightExams},
                                               {kQuizAverageColumn, kWeightQuizzes},
                                               {kLabTotalColumn, kWeightLab},
                                               {kGameScoreColumn, kWeightGame}};
  std::string cells, sum, weights;
  for (const auto& [column, weight] : parts) {
    const std::string cell = R(column);
    const std::string present = "IF(ISNUMBER(" + cell + "),";
    cells += (cells.empty() ? "" : ",") + cell;
    sum += (sum.empty() ? "" : "+") + present + cell + "*" + weight + ",0)";
    weights += (weights.empty() ? "" : "+") + present + weight + ",0)";
  }
  return "=IF(COUNT(" + cells + ")=0,\"\",(" + sum + ")/(" + weights + "))";
}

std::string AverageOf(const std::string& range) {
  return "=IF(COUNT(" + range + ")=0,\"\",AVERAGE(" + range + "))";
}

}  // namespace

void BuildRosterTemplate(const std::string& path) {
  TemplateBook book(kSheet);
  const auto sheet = book.Sheet(kSheet);

  // The names first: the formulas below refer to some of them.
  const std::string block = Cell(1, kFirstRow, true) + ":" + Cell(kLastColumn, kLastRow, true);
  book.Name("student_number", kSheet,
            Cell(kNumberColumn, kFirstRow, true) + ":" + Cell(kNumberColumn, kLastRow, true));
  book.Name("Only_sort_this_data", kSheet, block);
  book.Name("section_codes", kSheet, "$C$14:$C$64");
  book.Name("lab_codes", kSheet, "$D$14:$D$64");
  book.Name("ExamKey", kSheet, Cell(kExamKeyColumn, kListRow - 1, true));
  book.Name("first_ex3_makeup", kSheet, Cell(kMakeupListColumn, kListRow, true));
  for (int exam = 1; exam <= 4; ++exam)
    book.Name("max_points" + std::to_string(exam), kSheet, MaxPoints(exam));

  Label(sheet, "A1", "Course");
  const std::pair<const char*, double> weights[] = {
      {"Weight of the exam average", 0.6},
      {"Weight of the quiz average", 0.1},
      {"Weight of the lab total", 0.2},
      {"Weight of the trading game", 0.1},
      {"Trading-game points for a score of 100", 100}};
  for (int i = 0; i < 5; ++i) {
    Label(sheet, Cell(kWeightColumn - 1, 2 + i), weights[i].first);
    Number(sheet, Cell(kWeightColumn, 2 + i), weights[i].second);
  }
  Label(sheet, "G1", "Course score from");
  Label(sheet, "H1", "Final grade");
  const std::pair<double, const char*> grades[] = {
      {0, "F"}, {60, "D"}, {70, "C"}, {80, "B"}, {90, "A"}};
  for (int i = 0; i < 5; ++i) {
    Number(sheet, Cell(7, 2 + i), grades[i].first);
    Label(sheet, Cell(8, 2 + i), grades[i].second);
  }

  // Headings and the class means of the raw points.
  std::vector<std::pair<int, std::string>> headings = {{At(-4), "#"},
                                                       {At(-3), "Final"},
                                                       {At(-2), "Course score"},
                                                       {At(-1), "Name"},
                                                       {At(0), "Student number"},
                                                       {At(1), "Lecture"},
                                                       {At(2), "Lab section"},
                                                       {At(3), "Lab code"},
                                                       {At(4), "Screen name"},
                                                       {At(5), "User id"},
                                                       {kExamAverageColumn, "Exam average"},
                                                       {kLabFirstColumn, "Lab attendance"},
                                                       {kLabFirstColumn + 1, "Lab quizzes"},
                                                       {kLabFirstColumn + 2, "Lab project"},
                                                       {kLabTotalColumn, "Lab total"},
                                                       {kLabLabelColumn, "Lab label"},
                                                       {kGamePointsColumn, "Trading-game points"},
                                                       {kGameScoreColumn, "Trading-game score"},
                                                       {kQuizAverageColumn, "Quiz average"}};
  for (int exam = 1; exam <= 4; ++exam) {
    const std::string name = "Exam " + std::to_string(exam);
    headings.push_back({VersionColumn(exam), name + " version"});
    headings.push_back({RawColumn(exam), name + " raw points"});
    for (int c = BonusFirstColumn(exam); c <= BonusLastColumn(exam); ++c) {
      const bool buyback = exam < 4 && c == BonusFirstColumn(exam);
      headings.push_back({c, name + (buyback                  ? " buyback"
                                     : c == Part2Column(exam) ? " Part 2 points"
                                                              : " online")});
    }
    headings.push_back({ScoreColumn(exam), name + " score"});
    Label(sheet, Cell(VersionColumn(exam), 6), "Class mean");
    const std::string raws =
        Cell(RawColumn(exam), kFirstRow) + ":" + Cell(RawColumn(exam), kLastRow);
    Formula(sheet, Cell(RawColumn(exam), 6),
            "=IF(COUNTIF(" + raws + ",\">0\")=0,\"\",SUMIF(" + raws + ",\">0\")/COUNTIF(" + raws +
                ",\">0\"))");
  }
  for (int q = 0; q < kQuizCount; ++q)
    headings.push_back({kFirstQuizColumn + q, "Quiz " + std::to_string(q + 1)});
  Headings(sheet, kHeadingRow, headings);

  // The per-student formulas of row 8, filled down over row 9.
  Formula(sheet, R(At(-3)),
          "=IF(" + R(At(-2)) + "=\"\",\"\",VLOOKUP(" + R(At(-2)) + "," + kGradeTable + ",2,TRUE))");
  Formula(sheet, R(At(-2)), CourseScore());
  Formula(sheet, R(At(3)), LabCode());
  for (int exam = 1; exam <= 4; ++exam)
    Formula(sheet, R(ScoreColumn(exam)), exam == 3 ? ExamThreeScore() : ExamScore(exam));
  Formula(sheet, R(kExamAverageColumn),
          "=IF(COUNT(" + R(ScoreColumn(1)) + "," + R(ScoreColumn(2)) + "," + R(ScoreColumn(3)) +
              "," + R(ScoreColumn(4)) + ")=0,\"\",AVERAGE(" + R(ScoreColumn(1)) + "," +
              R(ScoreColumn(2)) + "," + R(ScoreColumn(3)) + "," + R(ScoreColumn(4)) + "))");
  Formula(sheet, R(kLabTotalColumn), AverageOf(R(kLabFirstColumn) + ":" + R(kLabFirstColumn + 2)));
  Formula(sheet, R(kGameScoreColumn),
          "=IF(" + R(kGamePointsColumn) + "=\"\",\"\",100*" + R(kGamePointsColumn) + "/" +
              kGamePointsFor100 + ")");
  Formula(sheet, R(kQuizAverageColumn), AverageOf(R(kFirstQuizColumn) + ":" + R(kLastColumn)));
  sheet.Range(block).FillDown();

  // The section table.
  Label(sheet, "C13", "Section");
  Label(sheet, "D13", "Lab code");

  // The exam parameters.
  for (int exam = 1; exam <= 4; ++exam) {
    const int column = MaxPointsColumn(exam);
    Label(sheet, Cell(column, kParameterRow - 1), "Exam " + std::to_string(exam));
    Label(sheet, Cell(column - 1, kParameterRow), "Maximum points");
    Label(sheet, Cell(column - 1, kParameterRow + 1), "Raw points for 90");
    Label(sheet, Cell(column - 1, kParameterRow + 2), "Raw points for 70");
    for (int window = 1; window <= 3; ++window)
      Label(sheet, Cell(column + 1, kParameterRow + window),
            "Date window " + std::to_string(window));
  }
  Label(sheet, Cell(MaxPointsColumn(4) - 1, kMakeupRow - 1), "Exam 3 make-up: maximum");
  Label(sheet, Cell(MaxPointsColumn(4) + 1, kMakeupRow - 1), "Exam 3 make-up: class mean");

  Label(sheet, Cell(kMakeupListColumn, kListRow - 1), "Exam 3 make-up: student");
  Label(sheet, Cell(kMakeupListColumn + 1, kListRow - 1), "Make-up points");
  Label(sheet, Cell(kExamKeyColumn, kListRow - 1), "Exam key records");

  book.Save(path, kSheet);
}

}  // namespace tools
