// A course of a chosen size for the course operations' benchmarks: a folder with the course
// templates laid by the tools, a grades folder holding what an operation reads (class lists, a
// settings file, a roster, an Exam Analyzer, a scan file), and the course context a run takes,
// with a scripted teacher answering its boxes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "course/settings/course_state.h"
#include "office/excel/object_model/application.h"
#include "ui/form_slot.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"

namespace bench {

// A student of the benchmark's course: the n-th, 0-based.
std::string StudentName(int n);
std::string StudentNumber(int n);

// A student row of a roster.
struct RosterRow {
  std::string name;
  std::string number;
  std::string lecture;   // the lecture section, F
  std::string section;   // the lab section, G
  std::string lab_code;  // H
  std::string screen_name;
  std::string user;
  std::vector<double> exams;  // raw points of exams 1 to 4, as many as given
};

// A student record of an Exam Analyzer.
struct AnalyzerRow {
  std::string label;  // A
  std::string name;
  std::string number;
};

class CourseFolder {
 public:
  CourseFolder();
  ~CourseFolder();
  CourseFolder(const CourseFolder&) = delete;
  CourseFolder& operator=(const CourseFolder&) = delete;

  static constexpr const char* kTerm = "Fall 2026";

  const std::string& Root() const { return root_; }
  const std::string& Grades() const { return grades_; }
  const std::string& Templates() const { return templates_; }
  std::string File(const std::string& name) const { return grades_ + "/" + name; }

  // The settings file "Rostellan01.ini" of a roster "roster.xls" with these labels.
  void Settings(const std::string& roster_type, const std::vector<std::string>& labels) const;
  // A class list of `students` lecture students of section 001, each also in one of the lab
  // sections 901 to 904, listed section by section.
  void ClassList(const std::string& name, int students) const;
  // "roster.xls" grown from the roster template to `students` rows, each with its name, number
  // and the lab code of `lab_codes` its row takes in turn.
  void Roster(int students, const std::vector<std::string>& lab_codes) const;
  // "roster.xls" grown from the roster template to these rows, its exam maxima 100, 90 and 70.
  void Roster(const std::vector<RosterRow>& rows) const;
  // A bare Exam Analyzer: RawData with one record a student from row 12 (raw points in G, name
  // in H, number in I, version in J, label in A), student_number and max_points named.
  void Analyzer(const std::string& name, int students,
                const std::vector<std::string>& labels) const;
  void Analyzer(const std::string& name, const std::vector<AnalyzerRow>& rows) const;
  // A scan file with four key lines and one line a student, `questions` answers each.
  void ScanFile(const std::string& name, int students, int questions) const;

  // Keeps the grades folder as it is now; Restore lays it back so, for an operation that
  // changes its own input.
  void Keep() const;
  void Restore() const;

 private:
  std::string root_;
  std::string grades_;
  std::string templates_;
};

// One run of a course operation: the scripted teacher, the course state and the context on
// them, fresh for each run.
class OperationRun {
 public:
  explicit OperationRun(const CourseFolder& folder);

  course::CourseContext& Context() { return cx_; }
  ui::testing::ScriptedHost& Host() { return host_; }
  course::CourseState& Course() { return course_; }
  // The prompt of the last box shown, "" when none was.
  std::string LastPrompt() const;

 private:
  ui::testing::ScriptedHost host_;
  course::CourseState course_;
  std::string doc_dir_;
  ui::FormSlot<ui::frmPercentage> progress_{
      [this] { return std::make_unique<ui::frmPercentage>(host_); }};
  std::unique_ptr<office::excel::Application> xl_app_;
  int tick_ = 0;
  course::CourseContext cx_;
};

}  // namespace bench
