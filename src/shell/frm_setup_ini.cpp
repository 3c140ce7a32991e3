#include "shell/frm_setup_ini.h"

#include <stdexcept>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell/title_loading.h"
#include "shell/titles_file.h"
#include "ui/title_banner.h"

namespace shell {
namespace {

// Why a title cannot be used, in words for the teacher.
class TitleRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The record of the title in the titles file. Throws TitleRefused when the file or a complete
// record is missing.
TitleRecord ReadRecord(const std::string& titles_file, const std::string& title) {
  std::optional<TitleRecord> record;
  try {
    record = FindTitleRecord(titles_file, title);
  } catch (const office::Error& e) {
    if (e.Number() == office::err::kFileNotFound) {
      throw TitleRefused("Cannot find the file " + titles_file +
                         ", which lists the testbank titles installed on this computer.");
    }
    throw TitleRefused("The file " + titles_file + " holds no complete record for the title " +
                       Quoted(title) +
                       ": its line must be followed by three lines, each a key, \"/\\\" and "
                       "the testbank folder, the settings file name and the title code.");
  }
  if (!record) {
    throw TitleRefused("The file " + titles_file + " holds no record for the title " +
                       Quoted(title) + ".");
  }
  return *record;
}

// The title's settings file read into a new testbank. Throws TitleRefused when it is missing or
// cannot be read to its end.
testbank::TestBankCollection ReadTestBank(const TitleRecord& record, const std::string& title) {
  const std::string settings_file = platform::JoinPath(record.test_bank_dir, record.ini_file);
  if (!platform::FileSystemObject().FileExists(settings_file)) {
    throw TitleRefused("Cannot find the testbank settings file " + settings_file +
                       " of the title " + Quoted(title) + ".");
  }
  testbank::TestBankCollection bank;
  bank.IniFileName(record.ini_file);
  bank.TestBankDir(record.test_bank_dir);
  try {
    bank.LoadIniData();
  } catch (const office::Error&) {
    throw TitleRefused("The testbank settings file " + settings_file + " of the title " +
                       Quoted(title) +
                       " has an empty line or a line without \"/\\\"; every line but a comment "
                       "must hold one.");
  }
  return bank;
}

}  // namespace

frmSetupIni::frmSetupIni(ui::Host& host, Program& program)
    : Form(host, "frmSetupIni"), program_(program) {
  SetCaption("Change or check testbank settings");
  SetBackColor(ui::kRoseBackground);
  Label4.SetCaption("Select one of these Corvane titles already loaded on this computer:");
  Label1.SetCaption("directory with testbank documents and spreadsheet");
  Label2.SetCaption("file containing question filenames and part codes");
  txtTestBankDir.SetEnabled(false);
  txtIniFileName.SetEnabled(false);
  cmdSaveChanges.SetCaption("Save changes");
  cmdCancel.SetCaption("Cancel changes");

  lstTestbankTitles.OnClick([this] { lstTestbankTitles_Click(); });
  cmdSaveChanges.OnClick([this] { cmdSaveChanges_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  AddRow({&Label4});
  AddRow({&lstTestbankTitles});
  AddRow({&Label1});
  AddRow({&txtTestBankDir});
  AddRow({&Label2});
  AddRow({&txtIniFileName});
  AddRow({&cmdSaveChanges, &cmdCancel});
}

void frmSetupIni::Form_Load() {
  txtIniFileName.SetText(program_.sIniFile);
  txtTestBankDir.SetText(program_.sTestBankDir);
  std::vector<std::string> titles;
  try {
    titles = ReadTitles(program_.TitlesFilePath());
  } catch (const office::Error&) {
    Refuse("Cannot find the file " + program_.TitlesFilePath() +
           ", which lists the testbank titles installed on this computer.");
    return;
  }
  for (const std::string& title : titles) {
    lstTestbankTitles.AddItem(title);
    // Choosing the current title shows its record at once (the list's Click).
    if (title == program_.sTitle && lstTestbankTitles.ListIndex() < 0) {
      lstTestbankTitles.SetListIndex(lstTestbankTitles.ListCount() - 1);
    }
  }
}

void frmSetupIni::lstTestbankTitles_Click() {
  const int chosen = lstTestbankTitles.ListIndex();
  if (chosen < 0) return;
  try {
    const TitleRecord record =
        ReadRecord(program_.TitlesFilePath(), lstTestbankTitles.List(chosen));
    txtTestBankDir.SetText(record.test_bank_dir);
    txtIniFileName.SetText(record.ini_file);
  } catch (const TitleRefused& refused) {
    Refuse(refused.what());
  }
}

void frmSetupIni::cmdSaveChanges_Click() {
  const int chosen = lstTestbankTitles.ListIndex();
  if (chosen < 0) {
    Refuse("No testbank title is selected: select one in the list, then click \"Save changes\".");
    return;
  }
  const std::string title = lstTestbankTitles.List(chosen);
  if (title != program_.sTitle) {
    // The new title is read completely, and the last-title file written, before anything of the
    // current title is replaced.
    TitleRecord record;
    testbank::TestBankCollection bank;
    try {
      record = ReadRecord(program_.TitlesFilePath(), title);
      bank = ReadTestBank(record, title);
      WriteLastTitleFile(program_.LastTitleFilePath(), title, record.test_bank_dir, record.ini_file,
                         record.title_code);
    } catch (const TitleRefused& refused) {
      Refuse(refused.what());
      return;
    } catch (const office::Error& e) {
      Refuse("Cannot write the file " + program_.LastTitleFilePath() + ": " + e.Description());
      return;
    }
    txtTestBankDir.SetText(record.test_bank_dir);
    txtIniFileName.SetText(record.ini_file);

    program_.sTitle = title;
    program_.sIniFile = record.ini_file;
    program_.sTestBankDir = record.test_bank_dir;
    program_.sTitleCode = record.title_code;
    program_.frmMain->SetCaption("Corvane: " + program_.sTitle);
    program_.oTestBank = std::move(bank);
    SetTitleFileNames(program_);
    // New documents go to the title's DOCDIR folder, or to the user documents folder where the
    // settings file names none or one this computer does not have.
    const std::string docdir = program_.oTestBank.NewDocDir();
    const bool docdir_exists = !docdir.empty() && platform::FileSystemObject().FolderExists(docdir);
    program_.sUserDocDir = docdir_exists ? docdir : program_.sDefaultDocDir;
    if (!docdir.empty() && !docdir_exists) {
      ui::MsgBox(GetHost(),
                 "The folder for new documents that the title's settings file names, " + docdir +
                     ", does not exist on this computer.\r\n\r\nNew documents go to " +
                     program_.sDefaultDocDir + ".",
                 ui::vbOKOnly | ui::vbInformation);
    }
  }
  Hide();
  program_.frmMain->Show();
}

void frmSetupIni::cmdCancel_Click() {
  Hide();
  program_.frmMain->Show();
  program_.frmSetupIni.Unload();
}

void frmSetupIni::Refuse(const std::string& why) {
  ui::MsgBox(GetHost(), why + "\r\n\r\nThe testbank title in use stays as it is.",
             ui::vbOKOnly | ui::vbExclamation, ui::WarningTitle(Name()));
}

}  // namespace shell
