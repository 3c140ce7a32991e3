#include "documents/testbank_folders.h"

#include <filesystem>

#include "platform/paths.h"
#include "shell/program.h"
#include "shell/titles_file.h"

namespace documents {

namespace fs = std::filesystem;

std::vector<std::string> TestBankFolders(const shell::Program& program) {
  std::vector<std::string> folders;
  if (!program.sTestBankDir.empty()) folders.push_back(program.sTestBankDir);
  try {
    const std::string titles_file = program.TitlesFilePath();
    for (const std::string& title : shell::ReadTitles(titles_file)) {
      const std::optional<shell::TitleRecord> record = shell::FindTitleRecord(titles_file, title);
      if (record && !record->test_bank_dir.empty()) {
        folders.push_back(platform::NormalizeWindowsPath(record->test_bank_dir));
      }
    }
  } catch (const std::exception&) {
    // A titles file that cannot be read names no further folder.
  }
  return folders;
}

std::optional<std::string> FolderHolding(const std::string& path,
                                         const std::vector<std::string>& folders) {
  std::error_code ec;
  // The file's own link is followed too: a link to a testbank document rewrites that document.
  fs::path at = fs::weakly_canonical(platform::AbsolutePath(path), ec);
  if (ec) at = platform::AbsolutePath(path);
  for (; !at.empty(); at = at.parent_path()) {
    for (const std::string& folder : folders) {
      // Same device and file number: the one test that a link, ".." or letter case cannot fool.
      if (fs::equivalent(at, folder, ec) && !ec) return folder;
    }
    if (at == at.root_path()) break;
  }
  return std::nullopt;
}

}  // namespace documents
