// What the tests of the new-document road start from: the program started from the main menu on
// a data folder holding the demo title with its point files, and helpers to walk the windows.
#pragma once

#include <string>
#include <vector>

#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace documents::testing {

using shell::testing::DataFolder;

class NewDocument {
 public:
  NewDocument();
  ~NewDocument();

  // The main menu's new-document button, then Method 1.
  void ChooseByPart();
  // The index of the first part entry holding the text; fails the test when there is none.
  int PartIndex(const std::string& text);
  // Shows the part holding `part` and ticks the questions whose codes are given.
  void Tick(const std::string& part, const std::vector<std::string>& codes);
  // Method 2 with these codes typed and added, then on to the dialog.
  void TypeCodes(const std::vector<std::string>& codes);
  // The dialog's name and number of versions (set through the spinner).
  void Name(const std::string& name, int versions = 0);

  std::string DocPath(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> LogLines() const;

  DataFolder data;
  ui::testing::ScriptedHost host;
  shell::testing::WholeProgram program{host};
};

}  // namespace documents::testing
