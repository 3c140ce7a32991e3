// shell::frmMain: the main menu window, from which every task of the program starts. Its Load
// event starts the program; its Exit button ends it.
#pragma once

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"

namespace shell {

class Program;

class frmMain : public ui::Form {
 public:
  frmMain(ui::Host& host, Program& program);

  ui::Image Image1{"Image1"};
  ui::Label lbl1{"lbl1"};
  ui::CommandButton cmdSelect_MasterFile{"cmdSelect_MasterFile"};
  ui::CommandButton cmdSelectAQuestion{"cmdSelectAQuestion"};
  ui::CommandButton cmdCatalogCodes{"cmdCatalogCodes"};
  ui::CommandButton cmdHelp{"cmdHelp"};
  ui::CommandButton cmdQuit{"cmdQuit"};
  ui::CommandButton cmdRostellan{"cmdRostellan"};

  // Starts a new document: the choice of how to pick its questions.
  void cmdSelect_MasterFile_Click();
  // Opens the folder chooser of the recalculation of existing documents.
  void cmdSelectAQuestion_Click();
  void cmdCatalogCodes_Click();
  void cmdHelp_Click();
  void cmdQuit_Click();
  // Enters the course tool: the course menu when a course settings file is found (the default
  // copy in the user documents folder, else the grades folder's); otherwise the teacher chooses
  // between making a new roster and choosing a grades folder that is already set up.
  void cmdRostellan_Click();

 protected:
  // Shows the start-up window, starts the program and names the title in the caption.
  void Form_Load() override;

 private:
  Program& program_;
};

}  // namespace shell
