// A new term from the main menu: the course button, the new-roster wizard on two class lists, the
// roster and the signature sheet it leaves in the grades folder, then the course menu's screen-name
// import into that roster.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/menus/frm_rs_main.h"
#include "course_walk.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

namespace xl = office::excel;
using testing::MakeRosterThroughTheWizard;
using testing::NewTerm;
using testing::WriteClassLists;

// Opens the workbook in its own Excel application and returns the texts of the given columns on
// one row of the sheet that opens active, in the order the columns are given.
std::vector<std::string> ReadColumns(const std::string& path, int row,
                                     const std::vector<std::string>& columns) {
  xl::Application excel;
  excel.Workbooks().Open(path);
  std::vector<std::string> cells;
  for (const std::string& column : columns) {
    cells.push_back(office::vb::CStr(
        xl::ToVariant(excel.ActiveSheet().Range(column + std::to_string(row)).Value())));
  }
  return cells;
}

// Reads back two class lists for the same three students in a new term and checks the roster and
// signature sheet the wizard writes. It then imports screen names from a CSV file into that
// roster.
TEST(RosterWalk, FromTheMainMenuToTheRosterAndItsScreenNames) {
  NewTerm term;
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  const std::string& grades = term.grades;
  WriteClassLists(grades,
                  {{"Spring 2010", "Ruiz", "Ana", "M", "'9002", "320", "aruiz@uni.edu"},
                   {"Spring 2010", "Lee", "Bo", "", "'9001", "320", "blee@uni.edu"},
                   {"Spring 2010", "Kim", "Cy", "J", "'9003", "001", "ckim@uni.edu"}},
                  {{"Spring 2010", "Lee", "Bo", "", "'9001", "901", "blee@uni.edu"},
                   {"Spring 2010", "Ruiz", "Ana", "M", "'9002", "901", "aruiz@uni.edu"},
                   {"Spring 2010", "Kim", "Cy", "J", "'9003", "902", "ckim@uni.edu"}});
  // The wizard helper can fail with its own fatal assertions; stopping here keeps the later checks
  // from reading a roster that was never written.
  ASSERT_NO_FATAL_FAILURE(MakeRosterThroughTheWizard(term));

  EXPECT_EQ(host.Boxes().back().prompt,
            "The lecture roster has been made and saved as  roster-Mk215-Spring2010.xls .  "
            "Inspect the file in Excel.  Make certain lab instructor codes are correct, reassign "
            "students that request lab changes, etc.\r\n\r\nWhen the lecture roster is "
            "finalized, make the lab rosters.\r\n\r\n");
  EXPECT_EQ(host.Boxes().back().title, ui::kProgramTitle);
  EXPECT_TRUE(host.IsShown("frmMain"));
  EXPECT_FALSE(host.IsShown("frmSetupRSini"));
  // The wizard must leave no Excel application behind, so the workbooks below can be opened by a
  // separate reader.
  EXPECT_EQ(program.xlApp, nullptr);

  const std::string roster = grades + "/roster-Mk215-Spring2010.xls";
  const std::vector<std::string> columns = {"A", "D", "E", "F", "G", "H", "J"};
  // Rows come out by name, Kim, Lee, Ruiz, not in class-list order. Kim's section "001" reads back
  // as 1, the lab comes from the second list, and the user name is the e-mail address before the
  // "@".
  EXPECT_EQ(ReadColumns(roster, 8, columns),
            (std::vector<std::string>{"1", "Kim, Cy J", "9003", "1", "902", "a9am", "ckim"}));
  // An empty middle initial still leaves the space after the first name.
  EXPECT_EQ(ReadColumns(roster, 9, columns),
            (std::vector<std::string>{"2", "Lee, Bo ", "9001", "320", "901", "a8am", "blee"}));
  EXPECT_EQ(ReadColumns(roster, 10, columns),
            (std::vector<std::string>{"3", "Ruiz, Ana M", "9002", "320", "901", "a8am", "aruiz"}));
  const std::string signatures = grades + "/SignatureSheet.xls";
  EXPECT_EQ(ReadColumns(signatures, 1, {"A", "B", "E", "AD"}),
            (std::vector<std::string>{"Lab#", "Name", "L3", "L31"}));
  // Lab 901's students Lee and Ruiz fill rows 2 and 3 in name order.
  EXPECT_EQ(ReadColumns(signatures, 2, {"A", "B"}), (std::vector<std::string>{"901", "Lee, Bo "}));
  EXPECT_EQ(ReadColumns(signatures, 3, {"A", "B"}),
            (std::vector<std::string>{"901", "Ruiz, Ana M"}));
  // Kim is in lab 902, so this sheet has no third name and row 4 stays empty.
  EXPECT_EQ(ReadColumns(signatures, 4, {"B"}), (std::vector<std::string>{""}));

  // The course menu's "f." on the new roster.
  std::ofstream(grades + "/screens.csv", std::ios::binary)
      << "Timestamp,CWID,Desired screen name\r\nt1,9002,Anakin\r\nt2,9003,Cyclone\r\n";
  program.frmMain->cmdRostellan.Click();
  ASSERT_TRUE(host.IsShown("frmRSMain"));
  host.ExpectInputBox("screens");
  host.ExpectMsgBox(ui::vbOK, "Done! The screen names have been written");
  program.course_windows.frmRSMain->cmdScreenNames.Click();
  EXPECT_TRUE(host.IsShown("frmRSMain"));
  EXPECT_EQ(program.xlApp, nullptr);
  // Screen names are matched by CWID, so Kim (9003) gets Cyclone and Ruiz (9002) gets Anakin.
  EXPECT_EQ(ReadColumns(roster, 8, {"I"}), (std::vector<std::string>{"Cyclone"}));
  // Lee (9001) has no line in the CSV, so the cell stays empty.
  EXPECT_EQ(ReadColumns(roster, 9, {"I"}), (std::vector<std::string>{""}));
  EXPECT_EQ(ReadColumns(roster, 10, {"I"}), (std::vector<std::string>{"Anakin"}));
}

}  // namespace
}  // namespace shell
