// Which folder of the testbank titles holds a path, as the file system reaches it.
#include "documents/testbank_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace documents {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

// Builds a Bank folder with a Library subfolder, a sibling Bank2, a loose file and two symlinks
// into Bank, then checks which paths FolderHolding places under Bank.
TEST(TestBankFolders, AFolderHoldsWhatItsLinksDotsAndSubfoldersReachAndNothingBeside) {
  TempDir dir;
  const std::string bank = dir.Path() + "/Bank";
  fs::create_directories(bank + "/Library");
  dir.WriteFile("Bank/exam.doc", "x");
  dir.WriteFile("Bank/Library/ex_Ver1.doc", "x");
  fs::create_directories(dir.Path() + "/Bank2");
  dir.WriteFile("Bank2/exam.doc", "x");
  dir.WriteFile("elsewhere.doc", "x");
  // Both links lead into Bank, so a path through the directory link and the file link itself must
  // each count as held.
  fs::create_directory_symlink(bank, dir.Path() + "/bank_link");
  fs::create_symlink(bank + "/exam.doc", dir.Path() + "/exam_link.doc");
  // The first listed folder does not exist, yet every held case must come back as bank.
  const std::vector<std::string> folders = {dir.Path() + "/Other", bank};

  // Dot-dot steps are settled first: Bank2/../Bank/exam.doc ends inside Bank, while
  // Bank/../elsewhere.doc ends outside it.
  const struct {
    std::string path;
    bool held;
  } cases[] = {
      {bank + "/exam.doc", true},
      {bank + "/Library/ex_Ver1.doc", true},
      {bank + "/new.doc", true},  // not yet there
      {bank, true},
      {dir.Path() + "/bank_link/exam.doc", true},
      {dir.Path() + "/exam_link.doc", true},
      {dir.Path() + "/Bank2/../Bank/exam.doc", true},
      {dir.Path() + "/Bank2/exam.doc", false},  // a name that begins like the folder's
      {dir.Path() + "/elsewhere.doc", false},
      {dir.Path() + "/Bank/../elsewhere.doc", false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> holder = FolderHolding(c.path, folders);
    EXPECT_EQ(holder.has_value(), c.held) << c.path;
    if (holder) {
      EXPECT_EQ(*holder, bank) << c.path;
    }
  }
  // With no folders to search, nothing is held.
  EXPECT_EQ(FolderHolding(bank + "/exam.doc", {}), std::nullopt);
}

}  // namespace
}  // namespace documents
