/*
 * Builds what the shell tests start from: a program with the maintenance and document windows
 * connected, a data folder inside the documents folder that is removed with the fixture, and
 * settings text written as CR LF lines with "/\" between key and value. TwoTitles writes through a
 * DataFolder, so that folder must exist first; every file it writes lands under the DataFolder's
 * path.
 */
#include "shell_fixture.h"

#include <filesystem>
#include <fstream>

#include "documents/document_windows.h"
#include "maintenance/maintenance_windows.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace shell::testing {

namespace fs = std::filesystem;

WholeProgram::WholeProgram(ui::Host& host) : Program(host) {
  maintenance::ConnectWindows(*this);
  documents::ConnectWindows(*this);
}

// Every line gets CR LF, the last one included, so an empty list yields an empty text.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string LastTitleText(const std::string& title, const std::string& folder,
                          const std::string& ini_file, const std::string& code) {
  return Lines({"TITLE/\\" + title, "TESTBANKDIR/\\" + folder, "INIFILE/\\" + ini_file,
                "STITLECODE/\\" + code});
}

std::string TitleRecordText(const std::string& title, const std::string& folder,
                            const std::string& ini_file, const std::string& code) {
  return Lines({"TITLE/\\" + title, "DIR/\\" + folder, "INI/\\" + ini_file, "CODE/\\" + code});
}

DataFolder::DataFolder()
    : documents_(platform::DocumentsFolder()), path_(platform::JoinPath(documents_, "Corvane")) {
  fs::create_directories(UserDocuments());
}

// Removes the whole documents folder, not only Corvane; the error code keeps a failed removal from
// throwing out of the destructor.
DataFolder::~DataFolder() {
  std::error_code ec;
  fs::remove_all(documents_, ec);
}

std::string DataFolder::UserDocuments() const {
  return platform::JoinPath(path_, "UserDocuments");
}

// The name may hold folders, e.g. "Finance/FIN.ini" makes Finance first; binary mode writes CR LF
// unchanged, and an existing file is replaced.
std::string DataFolder::Write(const std::string& name, const std::string& bytes) const {
  const fs::path file = fs::path(path_) / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return file.string();
}

std::string DataFolder::Read(const std::string& name) const {
  return corvane::testing::TempDir::ReadFile(platform::JoinPath(path_, name));
}

std::string DataFolder::AddTitle(const std::string& folder, const std::string& ini_file,
                                 const std::string& settings) const {
  Write(folder + "/" + ini_file, settings);
  return platform::JoinPath(path_, folder);
}

// The DOCDIR folder is made before the Finance settings name it, so that statement points at a
// folder that exists.
TwoTitles::TwoTitles(const DataFolder& data) {
  finance_docdir = platform::JoinPath(data.Documents(), "Exams");
  fs::create_directories(finance_docdir);
  finance = data.AddTitle("Finance", "FIN.ini",
                          Lines({"FIN_TQ.doc/\\TQ", "XL/\\FINdraws.xls", "CAT/\\FINlist.doc",
                                 "DOCDIR/\\" + finance_docdir, "Ch01.doc/\\AB AC"}));
  accounting = data.AddTitle("Accounting", "ACC.ini", Lines({"ACC_TQ.doc/\\TQ", "A1.doc/\\DE"}));
  // The titles file is the two records joined, Finance first.
  data.Write("Corvane.ini", TitleRecordText("Finance", finance, "FIN.ini", "FIN") +
                                TitleRecordText("Accounting", accounting, "ACC.ini", "ACC"));
  data.Write("CorvaneTitleLastUsed.txt", LastTitleText("Finance", finance, "FIN.ini", "FIN"));
}

}  // namespace shell::testing
