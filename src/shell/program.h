// shell::Program: the state the whole program shares (folders, the current title, the Word
// instance, the services the engines use, the windows), in one object that the forms and
// procedures reach and that a test creates afresh.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "course/menus/course_windows.h"
#include "course/settings/course_state.h"
#include "office/common/clipboard.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook_link_source.h"
#include "office/word/object_model/application.h"
#include "platform/associated_program.h"
#include "shell/host_document_prompts.h"
#include "testbank/test_bank_collection.h"
#include "ui/file_opening.h"
#include "ui/form_slot.h"
#include "ui/host.h"
#include "ui/shared_windows.h"

// The windows of the libraries built on the program's state: each library plugs its own into the
// program's slots (maintenance::ConnectWindows, documents::ConnectWindows).
namespace maintenance {
class frmMaintenance;
class frmUpdateCatalog;
class frmPrint;
}  // namespace maintenance

namespace documents {
class frmChooseMethod;
class frmSelect_Questions_MF;
class frmUserList;
class frmFormat;
class frmAdvanced;
class frmHeader;
class frmChooseDir;
class frmOldRecalc;
}  // namespace documents

namespace shell {

class frmMain;
class frmSetupIni;

// Opens a file with the program the desktop associates with it; false when that could not be
// done.
using Launcher = ui::FileOpener;

class Program {
 public:
  // The host must outlive the program object. Folder and title values stay empty until start-up
  // sets them. The program's main window becomes the host's home window. The maintenance and
  // document windows are plugged in by their libraries.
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
  std::string sIniFile;
  std::string sTestBankDir;
  std::string sTitleCode;
  testbank::TestBankCollection oTestBank;
  std::string sCatalogFile;
  std::string sTQCatalogFile;
  std::string sTestBankWorkbook;
  // Question-set mode, read by the answer key.
  bool bWebCTMode = false;
  // True when the codes of a new document were typed, false when they were picked by part.
  bool bKnownCodes = false;
  // The instructions at the top of the student question-request page.
  std::string sWebPageInstructions;
  // The course globals and course flags.
  course::CourseState course;

  // Services the engines use. The print service is the desktop's, handed in by the program's
  // main (not owned; null: nothing prints). The link source answers every LINK field from the
  // workbooks open in the spreadsheet applications the program started. The clipboard is the one
  // every engine shares.
  office::word::PrintService* print_service = nullptr;
  office::excel::WorkbookLinkSource link_source;
  HostDocumentPrompts prompts;
  std::shared_ptr<office::Clipboard> clipboard = std::make_shared<office::Clipboard>();
  // Opens files with the desktop's programs (the help document, copies for the teacher): the
  // program the desktop associates with a file, else, for a workbook or document, the office
  // suite, each started through start_file_program. A test puts a fake in either to see what
  // would open or start.
  Launcher launcher;
  platform::FileProgramStart start_file_program = platform::StartFileProgram;

  // When set, every spreadsheet application StartExcel starts draws its random numbers from this
  // seed, so that a test sees the same draws on every run.
  std::optional<std::uint64_t> excel_random_seed;
  // The time the course operations date their logs, file names and imports by; a test fixes it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

  // The one Word instance, from start-up to Exit; null before and after.
  std::unique_ptr<office::word::Application> wdApp;
  // The running course operation's spreadsheet instance; null between course operations.
  std::unique_ptr<office::excel::Application> xlApp;
  // The course operations' progress step counter.
  int nProgressTick = 0;

  // Sets the program folders from the user's documents folder: the data folder is its subfolder
  // Corvane, the user documents folder the data folder's subfolder UserDocuments.
  void SetProgramFolders(const std::string& documents_folder);

  // The picture shown on the main menu, the start-up window and the working screen.
  std::string PicturePath() const;
  // The data folder's last-title file and titles file.
  std::string LastTitleFilePath() const;
  std::string TitlesFilePath() const;
  // The data folder's subfolder of course templates.
  std::string TemplateFolder() const;

  // A new Word instance with the program's print service, link source, save prompts and shared
  // clipboard installed.
  std::unique_ptr<office::word::Application> StartWord();
  // A new spreadsheet application for the data folder (its add-in list, the program's add-in and
  // actions), watched by the link source while it runs, so that LINK fields read its workbooks
  // as they are calculated in memory; seeded with excel_random_seed when it is set.
  std::unique_ptr<office::excel::Application> StartExcel();
  // Word's global object, which is wdApp here. Throws office::Error 429 when there is none.
  office::word::Application& WordGlobal();
  // wdApp. Throws office::Error 91 when it holds no instance.
  office::word::Application& WordApp();

  // Plugs a window made with the host and this program into its slot; called where the window's
  // type is whole, by the library that defines it.
  template <class F>
  void PlugInWindow(ui::FormSlot<F>& slot) {
    slot.PlugIn([this] { return std::make_unique<F>(host, *this); });
  }

  ui::FormSlot<shell::frmMain> frmMain;
  ui::FormSlot<ui::frmSplash> frmSplash;
  ui::FormSlot<ui::frmBackground> frmBackground;
  ui::FormSlot<ui::frmPercentage> frmPercentage;
  // The title window.
  ui::FormSlot<shell::frmSetupIni> frmSetupIni;
  // The maintenance menu and its windows.
  ui::FormSlot<maintenance::frmMaintenance> frmMaintenance;
  ui::FormSlot<maintenance::frmUpdateCatalog> frmUpdateCatalog;
  ui::FormSlot<maintenance::frmPrint> frmPrint;
  // Choosing questions and making a new document.
  ui::FormSlot<documents::frmChooseMethod> frmChooseMethod;
  ui::FormSlot<documents::frmSelect_Questions_MF> frmSelect_Questions_MF;
  ui::FormSlot<documents::frmUserList> frmUserList;
  ui::FormSlot<documents::frmFormat> frmFormat;
  ui::FormSlot<documents::frmAdvanced> frmAdvanced;
  ui::FormSlot<documents::frmHeader> frmHeader;
  // Recalculating existing documents.
  ui::FormSlot<documents::frmChooseDir> frmChooseDir;
  ui::FormSlot<documents::frmOldRecalc> frmOldRecalc;
  // The course tool's windows and the course operations their buttons start.
  course::CourseWindows course_windows;
};

}  // namespace shell
