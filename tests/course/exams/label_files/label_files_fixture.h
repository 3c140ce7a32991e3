// A grades folder for the label workbooks and the lab imports: the laid course templates, a
// settings file, a roster grown from the roster template, an Exam Analyzer grown from the analyzer
// template, extra-credit files and the lab workbooks made from the roster, each filled with a
// small class in code.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "course_context_fixture.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"
#include "support/temp_dir.h"

namespace course::testing {

struct RosterStudent {
  std::string name;
  std::string number;
  std::string lab_code;
  std::string user_id = "u";
  std::string screen_name = "scr";
};

struct AnalyzerStudent {
  std::string label_text;  // A: the lab code (or two values joined by "/\")
  std::string name;
  std::string number;
  office::excel::Value raw_fraction = office::excel::Value::Number(0.5);  // F
  double raw_points = 40;                                                 // G
};

// Abel to Lane, 1001 to 1012, in labs A1 and B1 alternately; Ives (9th) repeats Baker's 1002,
// Evans's 1005 is held as text, and a spare row without a student ends the list.
std::vector<RosterStudent> Dozen();

// A row of an extra-credit file.
struct CreditRow {
  std::string name;
  office::excel::Value number;
  office::excel::Value points;
};

// The key of a cell in LabelFolder::Contents.
inline std::string CellKey(int row, int column) {
  return std::to_string(row) + ":" + std::to_string(column);
}

class LabelFolder {
 public:
  explicit LabelFolder(const std::string& root);

  const std::string& Grades() const { return grades_; }
  const std::string& Templates() const { return templates_; }
  std::string File(const std::string& name) const { return grades_ + "/" + name; }

  // The settings file: the roster type, the labels in order and the term.
  void Settings(const std::string& roster_type, const std::vector<std::string>& labels,
                const std::string& term = kTerm) const;
  // The roster "roster.xls" with these students, in this order, from row 8.
  void Roster(const std::vector<RosterStudent>& students) const;
  // The analyzer "exam<exam>_Fall 2026.xls" with these rows from row 12 and max_points 50, 45,
  // 35.
  void Analyzer(const std::string& exam, const std::vector<AnalyzerStudent>& rows) const;

  // An extra-credit file: from row 2 the name in B, the student number in C (the cells of the
  // name "student_number") and the points in E.
  void ExtraCredit(const std::string& file, const std::vector<CreditRow>& rows) const;
  // The lab workbooks of the settings' labels, made from the roster by the roster menu's
  // operation, with the instructors' names left as the codes.
  void LabWorkbooks() const;
  // Saves a workbook of the grades folder again with `sheet` in front.
  void SaveWithSheetActive(const std::string& file, const std::string& sheet) const;

  // The formula, or the constant as typed, of every cell of A1:DZ80 on the first sheet of a
  // saved workbook that holds one, by "row:column".
  std::map<std::string, std::string> Contents(const std::string& file);

  // A saved workbook of the grades folder, opened in an instance of the fixture's own.
  office::excel::Workbook Open(const std::string& name);
  // The same with the values as they were saved: the instance calculates by hand.
  office::excel::Workbook OpenAsSaved(const std::string& name);
  // The instance of the workbook opened last.
  office::excel::Application& Reader() { return *reader_; }

  static constexpr const char* kTerm = "Fall 2026";

 private:
  std::string grades_;
  std::string templates_;
  std::unique_ptr<office::excel::Application> reader_;
};

// A run of a label operation in the course context of the fixture, on the label folder, with
// every start of Excel counted.
class LabelRunTest : public CourseContextTest {
 protected:
  LabelRunTest() { doc_dir = folder.Grades() + "/"; }

  CourseContext Context() {
    return CourseContextTest::Context({.show_main_menu = Shows("main menu"),
                                       .show_course_menu = Shows("course menu"),
                                       .show_transfer_window = Shows("transfer window"),
                                       .template_folder = folder.Templates(),
                                       .start_excel =
                                           [this] {
                                             ++excel_started;
                                             return std::make_unique<office::excel::Application>();
                                           },
                                       .hide_transfer_window = Shows("hide transfer"),
                                       .app_data_folder = dir.Path()});
  }
  // The context with the transfer window's exam number recorded as "exam N" in `shown`.
  CourseContext TransferContext() {
    CourseContext cx = Context();
    cx.set_transfer_exam_number = [this](int exam) {
      shown.push_back("exam " + std::to_string(exam));
    };
    return cx;
  }
  bool ProgressShown() const { return host.IsShown("frmPercentage"); }

  // A course of the given labels on the dozen students of Dozen(), in the course state as the
  // course menu loaded it.
  void LabCourse(const std::vector<std::string>& labels);

  corvane::testing::TempDir dir;
  LabelFolder folder{dir.Path()};
  int excel_started = 0;
};

}  // namespace course::testing
