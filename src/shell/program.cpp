#include "shell/program.h"

#include "platform/associated_program.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "program/excel_setup.h"
#include "shell/course_context.h"
#include "shell/course_operations.h"
#include "shell/frm_main.h"
#include "shell/frm_setup_ini.h"

namespace shell {

Program::Program(ui::Host& host)
    : host(host),
      prompts(host),
      launcher([this](const std::string& path) {
        return platform::OpenWithDesktop(path, start_file_program);
      }),
      frmMain([this] { return std::make_unique<shell::frmMain>(this->host, *this); }),
      frmSplash([this] { return std::make_unique<ui::frmSplash>(this->host, PicturePath()); }),
      frmBackground(
          [this] { return std::make_unique<ui::frmBackground>(this->host, PicturePath()); }),
      frmPercentage([this] { return std::make_unique<ui::frmPercentage>(this->host); }),
      frmSetupIni([this] { return std::make_unique<shell::frmSetupIni>(this->host, *this); }),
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
