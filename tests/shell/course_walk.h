// What the walks through the course tool share: class lists and scan files made the way the
// registrar and the test center hand them over, and a new term's roster made from the main menu
// through the new-roster wizard.
#pragma once

#include <string>
#include <vector>

#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace shell::testing {

using ClassList = std::vector<std::vector<std::string>>;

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

// The term's downloaded class lists in the grades folder, lecture.xls and labs.xls: under the
// registrar's headings TERM, LNAME, FNAME, MI, ID, SEC and EMAIL, every cell a text as typed
// behind an apostrophe.
void WriteClassLists(const std::string& grades, const ClassList& lecture, const ClassList& labs);

// The roster of a new term, made from the main menu: the course button without a default grades
// folder, YES twice, then the wizard on every file of the grades folder: a lab list with the rows
// of section 901, then those of 902, and a lecture list with the rows of section 320, then those
// of 001. One lab instructor "a", Section Designer "Prof", lab codes a8am (901) and a9am (902),
// the standard settings and the signature sheet of section 320. Leaves the main menu shown.
void MakeRosterThroughTheWizard(NewTerm& term);

// One line of the test center's scan file: the name in columns 1-14, the screen name's first six
// characters in 15-20 and its last two in 35-36, the student number in 21-28, the version in
// 37-38 and the answers (a digit 1 to 5 per question) from column 46.
std::string ScanLine(const std::string& name, const std::string& screen_name,
                     const std::string& number, const std::string& version,
                     const std::string& answers);

// The raw points of a sheet's answers against a key: each question's points where they agree.
double ScanPoints(const std::string& answers, const std::string& key,
                  const std::vector<double>& points);

}  // namespace shell::testing
