// shell::Program: the state the whole program shares (folders, the current title, the windows),
// in one object that the forms and procedures reach and that a test creates afresh.
#pragma once

#include <string>

#include "ui/form_slot.h"
#include "ui/host.h"
#include "ui/shared_windows.h"

namespace shell {

class frmMain;

class Program {
 public:
  // The host must outlive the program object. Folder values stay empty until start-up sets them.
  explicit Program(ui::Host& host);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ui::Host& host;

  // Program folders.
  std::string sMyDocuments;
  std::string sAppDataDir;
  std::string sDefaultDocDir;
  std::string sUserDocDir;

  // The current testbank title.
  std::string sTitle;

  // Sets the program folders from the user's documents folder: the data folder is its subfolder
  // Corvane, the user documents folder the data folder's subfolder UserDocuments.
  void SetProgramFolders(const std::string& documents_folder);

  // The picture shown on the main menu, the start-up window and the working screen.
  std::string PicturePath() const;

  ui::FormSlot<shell::frmMain> frmMain;
  ui::FormSlot<ui::frmSplash> frmSplash;
  ui::FormSlot<ui::frmBackground> frmBackground;
  ui::FormSlot<ui::frmPercentage> frmPercentage;
};

}  // namespace shell
