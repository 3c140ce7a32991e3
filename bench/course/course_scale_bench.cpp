// The course operations at the size of a large lecture, each driven through its own code with a
// scripted teacher on a course laid from the tools' templates, its growth fitted over the sizes:
// the roster build from a class list, the scan import by records and by questions, the transfer
// from an analyzer into the roster, and the lab and courier workbooks. Each iteration is one
// run of the operation; making the course's files is left out of the time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "course/exams/label_files/courier_files.h"
#include "course/exams/label_files/lab_files.h"
#include "course/exams/scaling/analyzer_transfer.h"
#include "course/exams/scan_import/scan_import.h"
#include "course/settings/frm_setup_rs_ini.h"
#include "course/settings/roster_build.h"
#include "course_folder.h"

namespace {

using bench::CourseFolder;
using bench::OperationRun;

// Ends the benchmark with an error when a run did not end on the box it should.
bool EndedOn(benchmark::State& state, const OperationRun& run, const std::string& prompt) {
  if (run.LastPrompt().starts_with(prompt)) return true;
  state.SkipWithError(("the run ended on \"" + run.LastPrompt() + "\"").c_str());
  return false;
}

// Make Roster of the new-roster wizard on one class list of that many lecture students, each in
// one of four labs.
void RosterBuild(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const CourseFolder folder;
  folder.ClassList("list.xls", students);
  for (auto _ : state) {
    OperationRun run(folder);
    ui::testing::ScriptedHost& host = run.Host();
    course::frmSetupRSini wizard(host, run.Context());
    wizard.roster_build = course::BuildRoster;
    wizard.dirsDirGrades.SetPath(folder.Grades());
    wizard.flstMyData.Refresh();
    for (int i = 0; i < wizard.flstMyData.ListCount(); ++i) {
      if (wizard.flstMyData.List(i) == "list.xls") wizard.flstMyData.SetSelected(i, true);
    }
    wizard.Show();
    host.ExpectMsgBox(ui::vbOK);
    host.ExpectInputBox("1");
    host.ExpectInputBox("a");
    host.ExpectInputBox("Prof");
    for (const char* code : {"lecture", "a8am", "a9am", "a10am", "a11am"})
      host.ExpectInputBox(code);
    host.ExpectMsgBox(ui::vbYes, "Accept standard settings.");
    host.ExpectMsgBox(ui::vbNo, "signature sheet");
    host.ExpectMsgBox(ui::vbOK, "The lecture roster has been made");
    wizard.cmdMakeRoster.Click();
    if (!EndedOn(state, run, "The lecture roster has been made")) break;
  }
  state.SetComplexityN(students);
}

// The scan import of that many records of that many questions, keys first, weights unchanged.
void ScanImport(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const int questions = static_cast<int>(state.range(1));
  const CourseFolder folder;
  folder.Settings("pExam+eBonus+eQuiz", {"Courier"});
  folder.Roster(2, {"a8am"});
  folder.ScanFile("ex1.sdf", students, questions);
  for (auto _ : state) {
    OperationRun run(folder);
    ui::testing::ScriptedHost& host = run.Host();
    host.ExpectMsgBox(ui::vbNo, "Exam answers are input either of 2 ways");
    host.ExpectInputBox("ex1.sdf", "What is the name of the file containing the scanned data?");
    host.ExpectInputBox(std::to_string(questions), "How many questions are on the exam?");
    host.ExpectInputBox("", "For the majority of questions");
    host.ExpectInputBox("", "If all questions are worth 1 points");
    host.ExpectMsgBox(ui::vbNo, "view the raw data prior to sorting");
    host.ExpectMsgBox(ui::vbCancel, "The test has been scored and is in the file ");
    course::cmdGetScantrons(run.Context(), "1");
    if (!EndedOn(state, run, "The test has been scored")) break;
  }
  state.SetComplexityN(state.range(0) * state.range(1));
}

// Exam 2 of an analyzer of that many records into a roster of as many students, the roster's
// parameters accepted.
void Transfer(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const CourseFolder folder;
  folder.Roster(students, {"a8am"});
  folder.Analyzer("exam2_Fall 2026.xls", students, {"a8am"});
  for (auto _ : state) {
    OperationRun run(folder);
    run.Course().sRosterType = "pExam+eBonus+eQuiz+Project";
    run.Host().ExpectMsgBox(ui::vbYes, "YES to continue and accept standard settings.");
    run.Host().ExpectMsgBox(ui::vbOK, "The data transfer is finished.");
    course::cmdImportAnalyzer(run.Context(), "2");
    if (!EndedOn(state, run, "The data transfer is finished.")) break;
  }
  state.SetComplexityN(students);
}

const std::vector<std::string> kCodes = {"ABC", "ABD", "ABE", "ABF"};

// The lab workbooks of a roster of that many students in four instructor codes of two lab times
// each.
void LabFiles(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const CourseFolder folder;
  folder.Settings("pExam+eBonus+eQuiz+Project+Lab", kCodes);
  std::vector<std::string> lab_codes;
  for (const std::string& code : kCodes) {
    for (const char* time : {"10am", "2pm"}) lab_codes.push_back(code + time);
  }
  folder.Roster(students, lab_codes);
  for (auto _ : state) {
    OperationRun run(folder);
    ui::testing::ScriptedHost& host = run.Host();
    host.ExpectMsgBox(ui::vbOK, "This is pulling from roster.xls");
    host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
    host.ExpectInputBox("school.edu", "What is the domain of the students' e-mail addresses");
    for (const std::string& code : kCodes) {
      host.ExpectInputBox("Prof. " + code, "The instructor name for this lab code is " + code);
    }
    host.ExpectMsgBox(ui::vbOK, "These lab rosters were written:");
    course::cmdLabs(run.Context());
    if (!EndedOn(state, run, "These lab rosters were written:")) break;
  }
  state.SetComplexityN(students);
}

// The courier workbooks of exam 2 from an analyzer of that many records in four labels.
void CourierFiles(benchmark::State& state) {
  const int students = static_cast<int>(state.range(0));
  const CourseFolder folder;
  folder.Settings("pExam+eBonus+eQuiz", kCodes);
  folder.Roster(2, {"a8am"});
  folder.Analyzer("exam2_Fall 2026.xls", students, kCodes);
  for (auto _ : state) {
    OperationRun run(folder);
    run.Host().ExpectMsgBox(ui::vbYes, "You have requested to transfer data for exam 2");
    run.Host().ExpectMsgBox(ui::vbOK);
    course::cmdExportScores(run.Context(), "2");
    if (!EndedOn(state, run, "")) break;
  }
  state.SetComplexityN(students);
}

}  // namespace

BENCHMARK(RosterBuild)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
BENCHMARK(ScanImport)
    ->Args({250, 25})
    ->Args({1000, 25})
    ->Args({4000, 25})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
BENCHMARK(ScanImport)
    ->Name("ScanImportByQuestions")
    ->Args({1000, 50})
    ->Args({1000, 200})
    ->Args({1000, 800})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
// The largest exam the analyzer accepts (the sheet's columns from the first question on), for
// a section of 40.
BENCHMARK(ScanImport)
    ->Name("ScanImportLargestExam")
    ->Args({40, 16372})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(Transfer)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
BENCHMARK(LabFiles)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
BENCHMARK(CourierFiles)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

BENCHMARK_MAIN();
