// What the walks through the course tool share: class lists and scan files made the way the
// registrar and the test center hand them over, and a new term's roster made from the main menu
// through the new-roster wizard.
#pragma once

#include <string>
#include <vector>

#include "shell/program.h"
#include "shell_fixture.h"
#include "term_fixtures.h"
#include "ui/testing/scripted_host.h"

namespace shell::testing {

// A program started on a data folder with the course templates laid, its main menu shown, and an
// empty grades folder Mk215 in the documents folder for a new term.
struct NewTerm {
  NewTerm();
  ui::testing::ScriptedHost host;
  DataFolder data;
  TwoTitles titles{data};
  testing::WholeProgram program{host};
  std::string grades;
};

// The lab instructors' labels, the Section Designer and the lab code of each lab section in the
// order the lab list names the sections; and whether the documents folder is tied to the grades
// folder, as the wizard recommends.
struct WizardAnswers {
  std::vector<std::string> instructors = {"a"};
  std::string section_designer = "Prof";
  std::vector<std::string> lab_codes = {"a8am", "a9am"};
  // The numbers of the students on the lecture list and on no lab list, whom the wizard notes.
  std::vector<std::string> without_lab;
  bool documents_in_grades_folder = false;
};

// The roster of a new term, made from the main menu: the course button without a default grades
// folder, YES twice, then the wizard on every file of the grades folder: a lab list with the rows
// of each lab section in turn, and a lecture list with the rows of section 320, then those of
// 001. The standard settings, the note of the students without a lab and the signature sheet of
// section 320. Leaves the main menu shown.
void MakeRosterThroughTheWizard(NewTerm& term, const WizardAnswers& labels = {});

// The recalculation window, open, on the demo title's library exam: its list file chosen, the
// copy confirmed and done into the documents folder.
void RecalculateTheLibraryExam(ui::testing::ScriptedHost& host, Program& program);

}  // namespace shell::testing
