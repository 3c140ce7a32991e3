// A whole term through the course tool, stage by stage, on the files its operations hand each
// other and on the files the people around the course deliver. After each stage the roster holds
// what a model worked out from those files says, and every roster cell no stage writes is as it
// was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course_walk.h"
#include "demo_exam_library.h"
#include "demo_title.h"
#include "documents/frm_choose_dir.h"
#include "documents/frm_old_recalc.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "office/word/object_model/word.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/frm_setup_ini.h"
#include "term_model.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using testing::ModelRow;

constexpr int kFirstRow = 8;
constexpr int kLastColumn = 110;

std::string S(const xl::Value& value) {
  return office::vb::CStr(xl::ToVariant(value));
}

using Cells = std::vector<std::vector<xl::Value>>;

class TermRoad : public ::testing::Test {
 protected:
  std::string Roster() const { return grades + "/roster-Mk215-" + "Spring2010.xls"; }

  // The roster's first sheet, rows 1 to a few below the students, columns A to kLastColumn.
  Cells ReadRoster() const {
    xl::Application excel;
    excel.Workbooks().Open(Roster());
    const xl::Worksheet sheet = excel.ActiveSheet();
    Cells cells;
    for (int row = 1; row < kFirstRow + static_cast<int>(rows.size()) + 4; ++row) {
      cells.emplace_back();
      for (int column = 1; column <= kLastColumn; ++column) {
        cells.back().push_back(sheet.Cells(row, column).Value());
      }
    }
    return cells;
  }

  // The student rows' cells in `written` columns (1 is A) may differ; every other cell may not.
  static void ExpectUnchangedBut(const Cells& before, const Cells& after,
                                 const std::set<int>& written) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t r = 0; r < before.size(); ++r) {
      for (std::size_t c = 0; c < before[r].size(); ++c) {
        const bool student_row = r + 1 >= kFirstRow;
        if (student_row && written.contains(static_cast<int>(c) + 1)) continue;
        EXPECT_EQ(before[r][c], after[r][c]) << "row " << r + 1 << ", column " << c + 1;
      }
    }
  }

  void SetUp() override {
    for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
      fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                    platform::JoinPath(term.data.Path(), shipped));
    }
    tools::WriteDemoTitle(term.data.Path());
    tools::WriteDemoExamLibrary(term.data.Path());
    program.print_service = &printer;
    program.excel_random_seed = 20100201;
    program.launcher = [this](const std::string& path) {
      launched.push_back(path);
      return true;
    };
  }
  void TearDown() override {
    if (program.wdApp) program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
  }

  // The demo title chosen and its library exam recalculated into the grades folder from the main
  // menu.
  void TakeTheLibraryExam() {
    shell::frmSetupIni& titles = *program.frmSetupIni;
    titles.Show();
    for (int i = 0; i < titles.lstTestbankTitles.ListCount(); ++i) {
      if (titles.lstTestbankTitles.List(i) == "Corvane Demo Finance")
        titles.lstTestbankTitles.SetListIndex(i);
    }
    titles.cmdSaveChanges.Click();
    program.frmMain->cmdSelectAQuestion.Click();
    program.frmChooseDir->dirNewDoc.SetPath(grades);
    program.frmChooseDir->cmdOK.Click();
    testing::RecalculateTheLibraryExam(host, program);
  }

  void MakeTheRoster() {
    testing::WriteClassLists(grades, fixtures);
    testing::WizardLabels labels{fixtures.lab_labels, fixtures.section_designer, {}, {}};
    for (const auto& [section, code] : fixtures.lab_codes) labels.lab_codes.push_back(code);
    for (const ModelRow& row : rows) {
      if (row.lab.empty()) labels.without_lab.push_back(row.number);
    }
    ASSERT_NO_FATAL_FAILURE(testing::MakeRosterThroughTheWizard(term, labels));
  }

  testing::TermFixtures fixtures = testing::MakeTermFixtures(20100115, 24);
  std::vector<ModelRow> rows = testing::RosterRows(fixtures);
  testing::NewTerm term;
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  const std::string& grades = term.grades;
  testing::RecordingPrintService printer;
  std::vector<std::string> launched;
};

TEST_F(TermRoad, TheTermFromItsClassListsToItsStandings) {
  // The wizard's roster: a row per student in name order, with the class lists' sections and the
  // lab codes the wizard gave them.
  ASSERT_NO_FATAL_FAILURE(MakeTheRoster());
  Cells roster = ReadRoster();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ModelRow& want = rows[i];
    SCOPED_TRACE(want.number);
    const auto& cells = roster[kFirstRow - 1 + i];
    EXPECT_EQ(S(cells[3]), want.name);
    EXPECT_EQ(S(cells[4]), want.number);
    EXPECT_EQ(S(cells[5]), want.lecture);
    EXPECT_EQ(S(cells[6]), want.lab);
    EXPECT_EQ(S(cells[7]), want.lab_code);
    EXPECT_EQ(S(cells[9]), want.username);
  }
  EXPECT_TRUE(S(roster[kFirstRow - 1 + rows.size()][4]).empty()) << "no row past the students";

  // The signature sheet: section 320's students in name order, each with the lab section.
  {
    xl::Application excel;
    excel.Workbooks().Open(grades + "/SignatureSheet.xls");
    const xl::Worksheet sheet = excel.ActiveSheet();
    int row = 2;
    for (const ModelRow& want : rows) {
      if (want.lecture != "320") continue;
      EXPECT_EQ(sheet.Cells(row, 1).Text(), want.lab) << want.number;
      EXPECT_EQ(sheet.Cells(row, 2).Text(), want.name) << want.number;
      ++row;
    }
    EXPECT_EQ(sheet.Cells(row, 2).Text(), "") << "only section 320 signs";
  }

  // The lab workbooks from the roster menu: one per label, its students by lab code then name,
  // and a sign-up sheet per lab time.
  host.ExpectMsgBox(ui::vbOK, "This is pulling from roster-Mk215-Spring2010.xls");
  host.ExpectMsgBox(ui::vbOK, "You have requested to create lab rosters.");
  host.ExpectInputBox("uni.edu", "domain of the students' e-mail");
  std::vector<std::string> labels = fixtures.lab_labels;
  labels.push_back(fixtures.section_designer);
  for (const std::string& label : labels) {
    host.ExpectInputBox("Prof. " + label, "The instructor name for this lab code is " + label);
  }
  program.frmMain->cmdRostellan.Click();
  program.course_windows.frmRSMain->cmdMakeRoster.Click();
  program.course_windows.frmRoster->cmdLabs.Click();
  EXPECT_EQ(program.xlApp, nullptr);
  const std::map<std::string, std::vector<std::string>> sign_ups = {
      {"a", {"Sign-Up 8am", "Sign-Up 9am"}}, {"Online", {"Sign-Up 1"}}, {"Prof", {"Sign-Up"}}};
  for (const std::string& label : labels) {
    SCOPED_TRACE(label);
    std::vector<const ModelRow*> members;
    for (const ModelRow& row : rows) {
      if (!row.lab_code.empty() && row.lab_code.rfind(label, 0) == 0) members.push_back(&row);
    }
    std::stable_sort(members.begin(), members.end(), [](const ModelRow* a, const ModelRow* b) {
      return a->lab_code < b->lab_code;
    });
    xl::Application excel;
    xl::Workbook book =
        excel.Workbooks().Open(grades + "/lab_" + label + "_" + fixtures.term + ".xls");
    const xl::Range numbers = book.Names().Item("student_number").RefersToRange();
    for (std::size_t j = 0; j < members.size(); ++j) {
      EXPECT_EQ(numbers.Item(static_cast<int>(j) + 1, 1).Text(), members[j]->number) << j;
    }
    EXPECT_EQ(numbers.Item(static_cast<int>(members.size()) + 1, 1).Text(), "");
    std::vector<std::string> sheets;
    for (int k = 2; k <= book.Sheets().Count(); ++k) sheets.push_back(book.Sheets().Item(k).Name());
    EXPECT_EQ(sheets, sign_ups.at(label));
  }

  // Screen names from the form's answers, the markup kept as typed.
  testing::WriteScreenNames(grades + "/screens.csv", fixtures);
  program.frmMain->cmdRostellan.Click();
  ASSERT_TRUE(host.IsShown("frmRSMain"));
  host.ExpectInputBox("screens");
  host.ExpectMsgBox(ui::vbOK, "Done! The screen names have been written");
  program.course_windows.frmRSMain->cmdScreenNames.Click();
  EXPECT_EQ(program.xlApp, nullptr);
  const Cells named = ReadRoster();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].number);
    EXPECT_EQ(S(named[kFirstRow - 1 + i][8]), rows[i].screen_name);
  }
  ExpectUnchangedBut(roster, named, {9});

  // Exam 1 from the demo title's exam library, recalculated into the grades folder; the roster is
  // not touched.
  TakeTheLibraryExam();
  ASSERT_TRUE(fs::exists(grades + "/ex1_Demo_Ver4.doc"));
  EXPECT_EQ(program.xlApp, nullptr);
  ExpectUnchangedBut(named, ReadRoster(), {});
}

}  // namespace
}  // namespace shell
