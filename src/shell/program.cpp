#include "shell/program.h"

#include "platform/associated_program.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "program/excel_setup.h"
#include "shell/course_context.h"
#include "shell/course_operations.h"
#include "shell/frm_advanced.h"
#include "shell/frm_choose_dir.h"
#include "shell/frm_choose_method.h"
#include "shell/frm_format.h"
#include "shell/frm_header.h"
#include "shell/frm_main.h"
#include "shell/frm_maintenance.h"
#include "shell/frm_old_recalc.h"
#include "shell/frm_print.h"
#include "shell/frm_select_questions.h"
#include "shell/frm_setup_ini.h"
#include "shell/frm_update_catalog.h"
#include "shell/frm_user_list.h"

namespace shell {

Program::Program(ui::Host& host)
    : host(host),
      prompts(host),
      launcher([](const std::string& path) { return platform::OpenWithAssociatedProgram(path); }),
      frmMain([this] { return std::make_unique<shell::frmMain>(this->host, *this); }),
      frmSplash([this] { return std::make_unique<ui::frmSplash>(this->host, PicturePath()); }),
      frmBackground(
          [this] { return std::make_unique<ui::frmBackground>(this->host, PicturePath()); }),
      frmPercentage([this] { return std::make_unique<ui::frmPercentage>(this->host); }),
      frmMaintenance([this] { return std::make_unique<shell::frmMaintenance>(this->host, *this); }),
      frmSetupIni([this] { return std::make_unique<shell::frmSetupIni>(this->host, *this); }),
      frmUpdateCatalog(
          [this] { return std::make_unique<shell::frmUpdateCatalog>(this->host, *this); }),
      frmPrint([this] { return std::make_unique<shell::frmPrint>(this->host, *this); }),
      frmChooseMethod(
          [this] { return std::make_unique<shell::frmChooseMethod>(this->host, *this); }),
      frmSelect_Questions_MF(
          [this] { return std::make_unique<shell::frmSelect_Questions_MF>(this->host, *this); }),
      frmUserList([this] { return std::make_unique<shell::frmUserList>(this->host, *this); }),
      frmFormat([this] { return std::make_unique<shell::frmFormat>(this->host, *this); }),
      frmAdvanced([this] { return std::make_unique<shell::frmAdvanced>(this->host, *this); }),
      frmHeader([this] { return std::make_unique<shell::frmHeader>(this->host, *this); }),
      frmChooseDir([this] { return std::make_unique<shell::frmChooseDir>(this->host, *this); }),
      frmOldRecalc([this] { return std::make_unique<shell::frmOldRecalc>(this->host, *this); }),
      course_windows(
          host, [this] { return CourseContextOf(*this); }, [this] { return wdApp.get(); }) {
  host.SetHomeWindow([this] { frmMain->Show(); });
  ConnectCourseOperations(*this);
}

Program::~Program() {
  host.SetHomeWindow(nullptr);
}

void Program::SetProgramFolders(const std::string& documents_folder) {
  sMyDocuments = documents_folder;
  sAppDataDir = platform::JoinPath(sMyDocuments, "Corvane");
  sDefaultDocDir = platform::JoinPath(sAppDataDir, "UserDocuments");
}

std::string Program::TemplateFolder() const {
  return platform::JoinPath(sAppDataDir, "Rostellan");
}

std::string Program::PicturePath() const {
  return sAppDataDir.empty() ? std::string() : platform::JoinPath(sAppDataDir, "Corvane.png");
}

std::string Program::LastTitleFilePath() const {
  return platform::JoinPath(sAppDataDir, "CorvaneTitleLastUsed.txt");
}

std::string Program::TitlesFilePath() const {
  return platform::JoinPath(sAppDataDir, "Corvane.ini");
}

std::unique_ptr<office::word::Application> Program::StartWord() {
  auto word = std::make_unique<office::word::Application>();
  word->SetPrintService(print_service);
  word->SetLinkSource(&link_source);
  word->SetPrompts(&prompts);
  word->SetClipboard(clipboard);
  return word;
}

std::unique_ptr<office::excel::Application> Program::StartExcel() {
  auto excel = std::make_unique<office::excel::Application>(program::ExcelSetup(sAppDataDir));
  if (excel_random_seed) excel->Engine().Random().Seed(*excel_random_seed);
  excel->SetClipboard(clipboard);
  link_source.Watch(*excel);
  return excel;
}

office::word::Application& Program::WordGlobal() {
  if (!wdApp) {
    throw office::Error(office::err::kCannotCreateObject, "ActiveX component can't create object");
  }
  return *wdApp;
}

office::word::Application& Program::WordApp() {
  if (!wdApp) {
    throw office::Error(office::err::kObjectNotSet,
                        "Object variable or With block variable not set");
  }
  return *wdApp;
}

}  // namespace shell
