#include "course_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "course/settings/frm_setup_rs_ini.h"
#include "course_templates.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/worksheet.h"
#include "shell/frm_main.h"

namespace shell::testing {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;

std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

NewTerm::NewTerm() : grades(data.Documents() + "/Mk215") {
  tools::LayCourseTemplates(data.Path() + "/Rostellan");
  program.frmMain->Show();
  fs::create_directories(grades);
}

void WriteClassLists(const std::string& grades, const ClassList& lecture, const ClassList& labs) {
  const std::vector<std::string> headings = {"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL"};
  for (const auto& [name, rows] : {std::pair{"lecture.xls", &lecture}, {"labs.xls", &labs}}) {
    xl::Application excel;
    xl::Workbook book = excel.Workbooks().Add();
    ClassList list = *rows;
    list.insert(list.begin(), headings);
    for (std::size_t r = 0; r < list.size(); ++r) {
      for (std::size_t c = 0; c < list[r].size(); ++c) {
        excel.ActiveSheet()
            .Cells(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
            .Value(xl::Value::Text("'" + list[r][c]));
      }
    }
    book.SaveAs(grades + "/" + name);
  }
}

void MakeRosterThroughTheWizard(NewTerm& term) {
  ui::testing::ScriptedHost& host = term.host;
  Program& program = term.program;
  host.ExpectMsgBox(ui::vbYes, "There is no default Grades Folder");
  host.ExpectMsgBox(ui::vbYes, "You have requested to create a roster.");
  program.frmMain->cmdRostellan.Click();
  course::frmSetupRSini& wizard = *program.course_windows.frmSetupRSini;
  ASSERT_TRUE(host.IsShown("frmSetupRSini"));
  wizard.dirsDirGrades.SetPath(term.grades);
  for (int i = 0; i < wizard.flstMyData.ListCount(); ++i) wizard.flstMyData.SetSelected(i, true);

  host.ExpectMsgBox(ui::vbOK);  // the input files
  host.ExpectInputBox("1");     // lab instructors
  host.ExpectInputBox("a");
  host.ExpectInputBox("Prof");  // the Section Designer
  host.ExpectMsgBox(ui::vbYes, "Click YES to make");
  for (const char* code : {"a8am", "a9am", "lecture", "lecture"}) host.ExpectInputBox(code);
  host.ExpectMsgBox(ui::vbYes, "Accept standard settings.");
  host.ExpectMsgBox(ui::vbYes, "Do you wish to create a signature sheet for section 320?");
  host.ExpectMsgBox(ui::vbOK, "The lecture roster has been made");
  wizard.cmdMakeRoster.Click();
}

std::string ScanLine(const std::string& name, const std::string& screen_name,
                     const std::string& number, const std::string& version,
                     const std::string& answers) {
  const std::string screen = Pad(screen_name, 8);
  return Pad(name, 14) + screen.substr(0, 6) + Pad(number, 8) + std::string(6, ' ') +
         screen.substr(6) + Pad(version, 2) + std::string(7, ' ') + answers;
}

double ScanPoints(const std::string& answers, const std::string& key,
                  const std::vector<double>& points) {
  double total = 0;
  for (std::size_t q = 0; q < points.size(); ++q) {
    if (q < answers.size() && q < key.size() && answers[q] == key[q]) total += points[q];
  }
  return total;
}

}  // namespace shell::testing
