#include "course_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "course/settings/frm_setup_rs_ini.h"
#include "course_templates.h"
#include "demo_exam_library.h"
#include "documents/frm_old_recalc.h"
#include "platform/paths.h"
#include "shell/frm_main.h"

namespace shell::testing {
namespace fs = std::filesystem;

NewTerm::NewTerm() : grades(data.Documents() + "/Mk215") {
  tools::LayCourseTemplates(data.Path() + "/Rostellan");
  program.frmMain->Show();
  fs::create_directories(grades);
}

void MakeRosterThroughTheWizard(NewTerm& term, const WizardAnswers& labels) {
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  host.ExpectMsgBox(ui::vbYes, "There is no default Grades Folder");
  host.ExpectMsgBox(ui::vbYes, "You have requested to create a roster.");
  program.frmMain->cmdRostellan.Click();
  course::frmSetupRSini& wizard = *program.course_windows.frmSetupRSini;
  ASSERT_TRUE(host.IsShown("frmSetupRSini"));
  wizard.dirsDirGrades.SetPath(term.grades);
  if (labels.documents_in_grades_folder) wizard.chkSetDirDoc.SetValue(ui::vbChecked);
  for (int i = 0; i < wizard.flstMyData.ListCount(); ++i) wizard.flstMyData.SetSelected(i, true);

  host.ExpectMsgBox(ui::vbOK);  // the input files
  host.ExpectInputBox(std::to_string(labels.instructors.size()));
  for (const std::string& label : labels.instructors) host.ExpectInputBox(label);
  host.ExpectInputBox(labels.section_designer);
  host.ExpectMsgBox(ui::vbYes, "Click YES to make");
  for (const std::string& code : labels.lab_codes) host.ExpectInputBox(code);
  for (const char* lecture : {"lecture", "lecture"}) host.ExpectInputBox(lecture);
  host.ExpectMsgBox(ui::vbYes, "Accept standard settings.");
  host.ExpectMsgBox(ui::vbYes, "Do you wish to create a signature sheet for section 320?");
  if (!labels.without_lab.empty())
    host.ExpectMsgBox(ui::vbOK, "One or more students do not have a lab!");
  host.ExpectMsgBox(ui::vbOK, "The lecture roster has been made");
  wizard.cmdMakeRoster.Click();
  for (const std::string& number : labels.without_lab) {
    EXPECT_TRUE(std::ranges::any_of(host.Boxes(),
                                    [&](const ui::testing::BoxRecord& box) {
                                      return box.prompt.find("do not have a lab") !=
                                                 std::string::npos &&
                                             box.prompt.find(number) != std::string::npos;
                                    }))
        << number << " is not noted as without a lab";
  }
}

void RecalculateTheLibraryExam(ui::testing::ScriptedHost& host, Program& program) {
  documents::frmOldRecalc& w = *program.frmOldRecalc;
  w.Dir1.SetPath(platform::JoinPath(program.sTestBankDir, documents::kExamLibraryFolder));
  w.flstDocName.Refresh();
  for (int i = 0; i < w.flstDocName.ListCount(); ++i) {
    if (w.flstDocName.List(i) == tools::DemoExamListFile()) w.flstDocName.SetListIndex(i);
  }
  host.ExpectMsgBox(ui::vbOK, "The procedure will copy the 4 source documents");
  host.ExpectMsgBox(ui::vbOK, "The procedure has copied the 4 source documents");
  w.cmdGrabRecalc.Click();
}

}  // namespace shell::testing
