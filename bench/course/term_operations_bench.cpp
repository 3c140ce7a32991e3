// The course operations of a term's second half at the size of a large lecture, on a course laid
// from a term's files (class, scans, extra credit and gradebook download written from a seed):
// the buyback points, the lab data in either quiz mode, the gradebook import, the grade export,
// the score pages and the standings. Each runs through its own code with a scripted teacher, its
// growth fitted over the sizes; each iteration is one run, the course's files laid outside the
// time and laid again where a run changes its own input.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "course/common/course_log.h"
#include "course/exams/label_files/courier_files.h"
#include "course/exams/label_files/lab_files.h"
#include "course/exams/scan_import/scan_import.h"
#include "course/imports/buyback_import.h"
#include "course/imports/gradebook_import.h"
#include "course/imports/lab_data_import.h"
#include "course/publishing/grade_export.h"
#include "course/publishing/score_pages.h"
#include "course/settings/course_state.h"
#include "course/standings/standings.h"
#include "course_folder.h"
#include "term_fixtures.h"

namespace {

namespace fs = std::filesystem;
using bench::CourseFolder;
using bench::OperationRun;
using shell::testing::TermFixtures;

constexpr std::uint32_t kSeed = 2026;
constexpr std::time_t kNow = 1'800'000'000;  // the clock of every OperationRun

bool EndedOn(benchmark::State& state, const OperationRun& run, const std::string& prompt) {
  if (run.LastPrompt().starts_with(prompt)) return true;
  state.SkipWithError(("the run ended on \"" + run.LastPrompt() + "\"").c_str());
  return false;
}

// One run of the operation an iteration: `lay` puts back, outside the time, what the run before
// changed; `operation` queues the teacher's answers and runs, and must end on the box `end`.
template <class Lay, class Operation>
void EachRun(benchmark::State& state, const CourseFolder& folder, Lay lay, Operation operation,
             const std::string& end) {
  for (auto _ : state) {
    state.PauseTiming();
    lay();
    state.ResumeTiming();
    OperationRun run(folder);
    operation(run.Host(), run.Context());
    if (!EndedOn(state, run, end)) break;
  }
  state.SetComplexityN(state.range(0));
}

// A lab course of the term's students: its settings with the term's lab labels, and its roster
// with every student's lab code, screen name, user name and exam points.
struct TermCourse {
  explicit TermCourse(int students) : term(shell::testing::MakeTermFixtures(kSeed, students)) {
    term.term = CourseFolder::kTerm;
    folder.Settings(course::kLabRosterType, term.lab_labels);
    std::vector<bench::RosterRow> rows;
    for (std::size_t i = 0; i < term.students.size(); ++i) {
      const shell::testing::TermStudent& s = term.students[i];
      const double points = static_cast<double>(40 + i % 60);
      rows.push_back({s.last + ", " + s.first,
                      s.number,
                      s.lecture,
                      s.lab,
                      LabCode(s),
                      s.screen_name,
                      s.email.substr(0, s.email.find('@')),
                      {points, points + 5, points - 10, points + 20}});
    }
    folder.Roster(rows);
  }

  std::string LabCode(const shell::testing::TermStudent& student) const {
    for (const auto& [section, code] : term.lab_codes) {
      if (section == student.lab) return code;
    }
    return "";
  }

  TermFixtures term;
  CourseFolder folder;
};

// Extra credit for exam 2: the courier workbooks of the exam made from an analyzer of the class,
// each returned with buyback points and a student the roster does not know.
void Buyback(benchmark::State& state) {
  TermCourse course(static_cast<int>(state.range(0)));
  std::vector<bench::AnalyzerRow> rows;
  for (const auto& s : course.term.students) {
    rows.push_back({course.LabCode(s), s.last + ", " + s.first, s.number});
  }
  course.folder.Analyzer("exam2_" + course.term.term + ".xls", rows);
  {
    OperationRun couriers(course.folder);
    couriers.Host().ExpectMsgBox(ui::vbYes, "You have requested to transfer data for exam 2");
    couriers.Host().ExpectMsgBox(ui::vbOK);
    course::cmdExportScores(couriers.Context(), "2");
  }
  for (const std::string& label : course.term.lab_labels) {
    shell::testing::WriteExtraCredit(course.folder.Grades(), label, course.term);
  }
  course.folder.Keep();
  EachRun(
      state, course.folder, [&] { course.folder.Restore(); },
      [&](ui::testing::ScriptedHost& host, course::CourseContext& cx) {
        host.ExpectMsgBox(ui::vbYes, "You have requested to transfer extra credit data for exam 2");
        for (std::size_t k = 0; k < course.term.lab_labels.size(); ++k)
          host.ExpectMsgBox(ui::vbOK, "did not find a match.");
        host.ExpectMsgBox(ui::vbOK, "The transfer procedure is finished.");
        course::cmdImportLabs(cx, "2");
      },
      "The transfer procedure is finished.");
}

// The end-of-term lab data from the lab workbooks the roster menu made, in lecture mode (a quiz
// count) or online mode (27, with the trading game); the student without a lab is reported.
void LabData(benchmark::State& state) {
  const std::string quizzes = std::to_string(state.range(1));
  TermCourse course(static_cast<int>(state.range(0)));
  {
    OperationRun labs(course.folder);
    ui::testing::ScriptedHost& host = labs.Host();
    host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
    host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
    host.ExpectInputBox("uni.edu", "What is the domain of the students' e-mail addresses");
    for (const std::string& label : course.term.lab_labels) {
      host.ExpectInputBox("Prof. " + label, "The instructor name for this lab code is " + label);
    }
    course::cmdLabs(labs.Context());
  }
  course.folder.Keep();
  EachRun(
      state, course.folder, [&] { course.folder.Restore(); },
      [&](ui::testing::ScriptedHost& host, course::CourseContext& cx) {
        host.ExpectInputBox(quizzes, "Transfer data at the end of the semester");
        if (quizzes == "27")
          host.ExpectMsgBox(ui::vbYes, "Are Trading Game raw points transferring");
        host.ExpectMsgBox(ui::vbCancel, "a matching grade was NOT found in any lab file");
        course::cmdQuizOnly(cx);
      },
      "The lecture roster contains this student");
}

// The gradebook download's online exam merged as exam 2 and its two quizzes by user name; its new
// user name gets a roster row.
void Gradebook(benchmark::State& state) {
  TermCourse course(static_cast<int>(state.range(0)));
  const std::string stamp = course::DateStamp(kNow);
  shell::testing::WriteGradebookDownload(course.folder.Grades(), stamp, course.term);
  course.folder.Keep();
  EachRun(
      state, course.folder, [&] { course.folder.Restore(); },
      [&](ui::testing::ScriptedHost& host, course::CourseContext& cx) {
        host.ExpectMsgBox(ui::vbNo, "YES to accept standard defaults");
        host.ExpectInputBox("exportedcourse" + stamp, "The current procedure imports raw points");
        host.ExpectInputBox("8 9-10", "These are the headings for columns in");
        host.ExpectInputBox("2", "Headings for data you selected to import");
        host.ExpectMsgBox(ui::vbYes, "Data merges:");
        host.ExpectMsgBox(ui::vbNo, "Click YES to ignore records from Blackboard");
        host.ExpectMsgBox(ui::vbYes, "New username with data, " + course.term.new_username);
        host.ExpectMsgBox(ui::vbOK, "Input File: ");
        host.ExpectMsgBox(ui::vbYes, "The procedure proceeded without special errorhandling.");
        course::cmdImportWebCT(cx);
      },
      "The procedure proceeded without special errorhandling.");
}

// The grade export file of the class, written anew each run.
void GradeExport(benchmark::State& state) {
  TermCourse course(static_cast<int>(state.range(0)));
  EachRun(
      state, course.folder, [&] { fs::remove(course.folder.File("coursegrades.csv")); },
      [&](ui::testing::ScriptedHost& host, course::CourseContext& cx) {
        host.ExpectMsgBox(ui::vbOK, "The file with Final grade and Username is ready");
        course::ExportCourseGrades(cx);
      },
      "The file with Final grade and Username is ready");
}

// The score pages of exam 2 from the analyzer the scan import scored from the term's scans.
void ScorePages(benchmark::State& state) {
  TermCourse course(static_cast<int>(state.range(0)));
  shell::testing::WriteExam2Scans(course.folder.File("ex2.sdf"), course.term);
  {
    OperationRun scan(course.folder);
    ui::testing::ScriptedHost& host = scan.Host();
    host.ExpectMsgBox(ui::vbNo, "Exam answers are input either of 2 ways");
    host.ExpectInputBox("ex2.sdf", "What is the name of the file containing the scanned data?");
    host.ExpectInputBox("25", "How many questions are on the exam?");
    host.ExpectInputBox("", "For the majority of questions");
    host.ExpectInputBox("", "If all questions are worth 1 points");
    host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
    host.ExpectMsgBox(ui::vbCancel, "The test has been scored and is in the file ");
    course::cmdGetScantrons(scan.Context(), "2");
  }
  fs::rename(course.folder.File("exam2_" + course.term.term + ".xls"),
             course.folder.File("ex2_Fall_Analysis.xls"));
  const std::vector<std::string> pages = {
      "ex2_Fall_StudentScores.xls", "ex2_Fall_StudentScores.htm", "ex2_Fall_QuestionStats.xls",
      "ex2_Fall_QuestionStats.htm"};
  EachRun(
      state, course.folder,
      [&] {
        for (const std::string& page : pages) fs::remove(course.folder.File(page));
      },
      [&](ui::testing::ScriptedHost& host, course::CourseContext& cx) {
        host.ExpectMsgBox(ui::vbOK, "OK, the student scores and responses have been saved");
        course::PublishScorePages(cx, {"ex2_Fall_Ver1.doc", "9:30:00 AM 12/2/2026", "15"}, "2");
      },
      "OK, the student scores and responses have been saved");
}

// The standings page of the class ranked by course score (key 5).
void Standings(benchmark::State& state) {
  TermCourse course(static_cast<int>(state.range(0)));
  const std::string page = "standings" + course::DateStamp(kNow);
  EachRun(
      state, course.folder,
      [&] {
        for (const char* ending : {".xls", ".htm"}) fs::remove(course.folder.File(page + ending));
      },
      [&](ui::testing::ScriptedHost& host, course::CourseContext& cx) {
        host.ExpectMsgBox(ui::vbYes, "You have requested to generate the class standings");
        host.ExpectInputBox(page, "Enter the filename for the desired standings page.");
        host.ExpectInputBox("5", "Enter integer 1,2,3 or 4");
        host.ExpectMsgBox(ui::vbNo, "already saved Standings.xls");
        course::cmdStandings(cx);
      },
      "The procedure proceeded without special errorhandling");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int students : {250, 1000, 4000}) b->Arg(students);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

// The gradebook import and the standings take a roster of 1,000 students at the most (a larger
// one ends the run on error 9), so their sizes end there.
void RosterLimitSizes(benchmark::internal::Benchmark* b) {
  for (int students : {250, 500, 1000}) b->Arg(students);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

// The gradebook import adds a row for the download's new user, so its class ends one short of
// the limit.
void GradebookSizes(benchmark::internal::Benchmark* b) {
  for (int students : {250, 500, 999}) b->Arg(students);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}

// The sizes with a quiz count: lecture mode's 8 or online mode's 27.
void QuizSizes(benchmark::internal::Benchmark* b, int quizzes) {
  for (int students : {250, 1000, 4000}) b->Args({students, quizzes});
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
}
void LectureSizes(benchmark::internal::Benchmark* b) {
  QuizSizes(b, 8);
}
void OnlineSizes(benchmark::internal::Benchmark* b) {
  QuizSizes(b, 27);
}

}  // namespace

BENCHMARK(Buyback)->Apply(Sizes);
BENCHMARK(LabData)->Name("LabDataLecture")->Apply(LectureSizes);
BENCHMARK(LabData)->Name("LabDataOnline")->Apply(OnlineSizes);
BENCHMARK(Gradebook)->Apply(GradebookSizes);
BENCHMARK(GradeExport)->Apply(Sizes);
BENCHMARK(ScorePages)->Apply(Sizes);
BENCHMARK(Standings)->Apply(RosterLimitSizes);

BENCHMARK_MAIN();
