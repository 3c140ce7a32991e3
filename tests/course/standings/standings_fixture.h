// A grades folder for the standings: the laid course templates, a settings file and a roster
// grown from the roster template with a small class written in code (its formulas recalculated),
// and the run in the context of an exam operation with every box scripted.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exams/exam_operation_fixture.h"
#include "local_time_utc.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"
#include "office/excel/object_model/worksheet.h"

namespace course::testing {

// One roster row; the cells the standings read come from these inputs and the roster's formulas.
struct StandingsStudent {
  std::string number;                          // E, as typed ("Lecture B" is no student)
  std::string screen_name;                     // +4, kept as text
  std::string lab;                             // +3, as typed: a number, a text or a formula
  std::array<std::optional<double>, 4> exams;  // raw points, which score as they are
  double lab_quizzes = 0;                      // +55; the lab total (+57) averages +54 to +56
  double game_points = 0;                      // +67; the trading-game score (+69) is 100 times
  double extra = 0;                            // +76
};

// 5 January 2021, 14:30:15 UTC.
constexpr std::time_t kJanuaryFifth = 1609857015;

class StandingsTest : public ExamOperationTest {
 protected:
  StandingsTest();

  CourseContext Context();
  // The roster kRoster with these students from row 8.
  void Roster(const std::vector<StandingsStudent>& students);
  // A class with ties in exam 1, a position that is no student, an error at +3 and an empty
  // exam 1 score.
  void Class();

  // The boxes up to the sort key: Yes, then the page name ("" cancels).
  void Confirm(const std::string& page = kPage);
  // The answers from the sort key on: the key (and any before it), then No at the edit question.
  void Keys(const std::vector<std::string>& keys, bool edit = false);
  void Run();

  // A file of the grades folder opened in a reader of the fixture's own.
  office::excel::Worksheet Saved(const std::string& file);
  // The roster's cell `offset` columns from the i-th student number, as saved.
  office::excel::Value RosterCell(int position, int offset);
  std::string Page(const std::string& file) const;

  static constexpr const char* kPage = "standings20210105";
  std::string templates = dir.Path() + "/Rostellan";
  UtcZone utc;
  std::vector<std::unique_ptr<office::excel::Application>> readers;
};

}  // namespace course::testing
