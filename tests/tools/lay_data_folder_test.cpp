// Runs the lay_data_folder tool as scripts/run does, into a temporary documents folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

// Builds a shell command that quotes the tool's path and the target in single quotes and discards
// all output, so only the exit status returned by std::system is checked; 0 means the run
// succeeded.
int Lay(const std::string& target) {
  const std::string command =
      std::string("'") + LAY_DATA_FOLDER + "' '" + target + "' >/dev/null 2>&1";
  return std::system(command.c_str());
}

// One test covers both a fresh lay and a second lay over the folder the first one made.
TEST(LayDataFolder, LaysTheDemoTitleWithItsExamLibraryAndHelpOnceAndLeavesAnExistingFolderAlone) {
  TempDir temp;
  const std::string target = temp.File("Corvane");
  // The target does not exist yet, so this first run must create the whole folder.
  ASSERT_EQ(Lay(target), 0);

  for (const char* file : {"Questerra.pdf",
                           "Corvane.ini",
                           "CorvaneTitleLastUsed.txt",
                           "addin_loader.xls",
                           "ExcelSettings.txt",
                           "DemoFinance/DemoFinance.ini",
                           "DemoFinance/DFIN_UserQuestions.doc",
                           "DemoFinance/DFIN.xls",
                           "DemoFinance/DFINCatalog.doc",
                           "DemoFinance/DFINTQcatalog.doc",
                           "DemoFinance/DFINQPoint.txt",
                           "DemoFinance/DFINPPoint.txt",
                           "DemoFinance/DFINTQPoint.txt",
                           "DemoFinance/DFINTPPoint.txt",
                           "DemoFinance/ExamQuestionSets/ex1_Demo_Report4.txt",
                           "DemoFinance/ExamQuestionSets/ex1_Demo_Ver1.doc",
                           "DemoFinance/ExamQuestionSets/ex1_Demo_Ver4.doc",
                           "Rostellan/master_roster.xls",
                           "Rostellan/master_lab.xls",
                           "Rostellan/master_courier.xls",
                           "Rostellan/master_courier_summer.xls",
                           "Rostellan/master_AfterEverything.xls",
                           "Rostellan/master_header.doc",
                           "Rostellan/master_analyzer.xls",
                           "Rostellan/master_analyzer6.xls"}) {
    EXPECT_TRUE(fs::is_regular_file(platform::JoinPath(target, file))) << file;
  }
  // The user documents folder is laid but must start empty.
  EXPECT_TRUE(fs::is_directory(platform::JoinPath(target, "UserDocuments")));
  EXPECT_TRUE(fs::is_empty(platform::JoinPath(target, "UserDocuments")));
  // The paths in the files name the folder where it was laid, not the one it was built in.
  const auto titles = platform::ReadTextLines(platform::JoinPath(target, "Corvane.ini"));
  // The last TESTBANKDIR entry must point at the demo title inside the laid target.
  EXPECT_EQ(platform::LastSettingValue(titles, "TESTBANKDIR"),
            platform::JoinPath(target, "DemoFinance"));
  // Exactly one entry in the temporary folder, the target itself, shows nothing was written beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);

  // Replacing Corvane.ini with the user's own content and laying again checks that an existing
  // folder is left alone, byte for byte.
  const std::string changed = temp.WriteFile("Corvane/Corvane.ini", "TITLE/\\Mine\r\n");
  ASSERT_EQ(Lay(target), 0);
  EXPECT_EQ(TempDir::ReadFile(changed), "TITLE/\\Mine\r\n");
}

// An existing data folder keeps everything it holds and gains only the course templates it lacks.
TEST(LayDataFolder, LaysMissingCourseTemplatesIntoAnExistingFolder) {
  TempDir temp;
  // Only Corvane.ini exists before the run, so the target counts as an existing data folder.
  const std::string ini = temp.WriteFile("Corvane/Corvane.ini", "TITLE/\\Mine\r\n");
  const std::string target = temp.File("Corvane");
  ASSERT_EQ(Lay(target), 0);
  EXPECT_EQ(TempDir::ReadFile(ini), "TITLE/\\Mine\r\n");
  // An existing folder gets no demo title, only the course templates.
  EXPECT_FALSE(fs::exists(platform::JoinPath(target, "DemoFinance")));
  const std::string roster = platform::JoinPath(target, "Rostellan/master_roster.xls");
  ASSERT_TRUE(fs::is_regular_file(roster));

  // A user's own template must survive, while the deleted roster is a missing template and has to
  // be laid again.
  const std::string mine = temp.WriteFile("Corvane/Rostellan/master_lab.xls", "my own lab");
  fs::remove(roster);
  ASSERT_EQ(Lay(target), 0);
  EXPECT_EQ(TempDir::ReadFile(mine), "my own lab");
  EXPECT_TRUE(fs::is_regular_file(roster));
}

}  // namespace
