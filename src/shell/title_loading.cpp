#include "shell/title_loading.h"

#include <string_view>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "shell/frm_setup_ini.h"
#include "shell/program.h"

namespace shell {

void ReadLastTitleUsed(Program& program) {
  program.oTestBank = testbank::TestBankCollection{};
  const std::string path = program.LastTitleFilePath();
  const std::vector<std::string> lines = platform::ReadTextLines(path);
  struct Key {
    std::string_view letters;
    std::string& global;
  };
  const Key keys[] = {{"TITLE", program.sTitle},
                      {"INIFILE", program.sIniFile},
                      {"TESTBANKDIR", program.sTestBankDir},
                      {"STITLECODE", program.sTitleCode}};
  bool malformed = false;
  for (const std::string& line : lines) {
    for (const Key& key : keys) {
      if (!platform::LineBeginsWith(line, key.letters)) continue;
      if (line.find(platform::kSettingSeparator) == std::string::npos) {
        malformed = true;
      } else {
        key.global = platform::SettingValue(line);
      }
      break;
    }
  }
  for (const Key& key : keys) malformed = malformed || key.global.empty();
  if (!malformed) return;
  ui::MsgBox(program.host,
             "There is apparently a malformed record in the file:\r\n  " + path +
                 "\r\n\r\nHere is the fix: click on the \"Tasks\" button, select the testbank "
                 "title, and Click \"Save + return\".",
             ui::vbOKOnly, "Sorry, but somehow this file got messed up ...");
}

void LoadTestBank(Program& program) {
  office::ResumeNext next;
  program.oTestBank = testbank::TestBankCollection{};
  const std::string settings_file = platform::JoinPath(program.sTestBankDir, program.sIniFile);
  if (platform::FileSystemObject().FileExists(settings_file)) {
    program.oTestBank.IniFileName(program.sIniFile);
    program.oTestBank.TestBankDir(program.sTestBankDir);
    next([&] { program.oTestBank.LoadIniData(); });
  } else {
    ui::MsgBox(program.host,
               "The last title used, " + program.sTitleCode +
                   ", apparently does not exist anymore.\r\n\r\nSelect another title.",
               ui::vbOKOnly, "Some file got lost...");
    next([&] { program.frmBackground->Hide(); });
    next([&] { program.frmSetupIni->Show(); });
  }
  program.bWebCTMode = false;
  // The settings file's DOCDIR gives way at start-up: new documents go to the user documents
  // folder until the teacher picks another folder or another title.
  program.sUserDocDir = program.sDefaultDocDir;
  program.oTestBank.NewDocDir(program.sUserDocDir);
  SetTitleFileNames(program);
}

void SetTitleFileNames(Program& program) {
  program.sCatalogFile = program.oTestBank.CatalogName();
  program.sTestBankWorkbook = program.oTestBank.ExcelFileName();
  program.sTQCatalogFile = program.sTitleCode + "TQcatalog.doc";
  if (program.sCatalogFile.empty()) program.sCatalogFile = program.sTitleCode + "Catalog.doc";
  if (program.sTestBankWorkbook.empty()) program.sTestBankWorkbook = program.sTitleCode + ".xls";
}

void WriteLastTitleFile(const std::string& path, const std::string& title,
                        const std::string& test_bank_dir, const std::string& ini_file,
                        const std::string& title_code) {
  platform::WriteTextLines(path, {platform::SettingLine("TITLE", title),
                                  platform::SettingLine("TESTBANKDIR", test_bank_dir),
                                  platform::SettingLine("INIFILE", ini_file),
                                  platform::SettingLine("STITLECODE", title_code)});
}

}  // namespace shell
