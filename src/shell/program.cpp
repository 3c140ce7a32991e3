#include "shell/program.h"

#include "platform/paths.h"
#include "shell/frm_main.h"

namespace shell {

Program::Program(ui::Host& host)
    : host(host),
      frmMain([this] { return std::make_unique<shell::frmMain>(this->host, *this); }),
      frmSplash([this] { return std::make_unique<ui::frmSplash>(this->host, PicturePath()); }),
      frmBackground(
          [this] { return std::make_unique<ui::frmBackground>(this->host, PicturePath()); }),
      frmPercentage([this] { return std::make_unique<ui::frmPercentage>(this->host); }) {}

Program::~Program() = default;

void Program::SetProgramFolders(const std::string& documents_folder) {
  sMyDocuments = documents_folder;
  sAppDataDir = platform::JoinPath(sMyDocuments, "Corvane");
  sDefaultDocDir = platform::JoinPath(sAppDataDir, "UserDocuments");
}

std::string Program::PicturePath() const {
  return sAppDataDir.empty() ? std::string() : platform::JoinPath(sAppDataDir, "Corvane.png");
}

}  // namespace shell
