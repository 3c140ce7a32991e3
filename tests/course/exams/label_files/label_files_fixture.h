// A grades folder for the label workbooks: the laid course templates, a settings file, a roster
// grown from the roster template and an Exam Analyzer grown from the analyzer template, each
// filled with a small class in code.
#pragma once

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

  // A saved workbook of the grades folder, opened in an instance of the fixture's own.
  office::excel::Workbook Open(const std::string& name);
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
                                       .template_folder = folder.Templates(),
                                       .start_excel =
                                           [this] {
                                             ++excel_started;
                                             return std::make_unique<office::excel::Application>();
                                           },
                                       .hide_transfer_window = Shows("hide transfer"),
                                       .app_data_folder = dir.Path()});
  }
  bool ProgressShown() const { return host.IsShown("frmPercentage"); }

  corvane::testing::TempDir dir;
  LabelFolder folder{dir.Path()};
  int excel_started = 0;
};

}  // namespace course::testing
