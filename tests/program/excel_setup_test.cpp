// The program's spreadsheet application: the add-in list kept in the data folder between runs,
// the loader workbook whose declared macro installs the program's add-in, the start-up sequence
// that switches the installed flags, and the add-in's functions.
#include "program/excel_setup.h"

#include <gtest/gtest.h>

#include "office/excel/object_model/names.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "program/macro_actions.h"
#include "program/workbook_password.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace program {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using office::excel::AddIn;
using office::excel::Application;
using office::excel::Workbook;

class AddInsTest : public ::testing::Test {
 protected:
  // A loader workbook declaring `macro` as `action`, saved in the data folder.
  std::string WriteLoader(const std::string& macro, const std::string& action) {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    wb.Names().Add(macro, "=\"" + action + "\"");
    const std::string path = platform::JoinPath(data.Path(), "addin_loader.xls");
    wb.SaveAs(path);
    return path;
  }
  std::string WriteTestbank() {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    xl.Range("A1").Formula("=RAND()");
    const std::string path = data.File("testbank.xls");
    wb.SaveAs(path);
    return path;
  }
  TempDir data;
};

TEST_F(AddInsTest, AFreshInstallationKnowsTheToolPakButNotTheProgramsAddIn) {
  Application xl(ExcelSetup(data.Path()));
  EXPECT_EQ(xl.AddIns().Count(), 1);
  EXPECT_EQ(ErrorNumberOf([&] { xl.AddIns()("corvane"); }), 9);
  AddIn atp = xl.AddIns()("analysis toolpak");  // by title, any case
  EXPECT_EQ(atp.Name(), "analys32.xll");
  EXPECT_EQ(atp.Title(), "Analysis ToolPak");
  EXPECT_FALSE(atp.Installed());
  EXPECT_EQ(xl.AddIns()("ANALYS32.XLL").Title(), "Analysis ToolPak");
}

TEST_F(AddInsTest, StartUpInstallsTheAddInThroughTheLoaderAndKeepsTheFlags) {
  const std::string loader = WriteLoader("corv_addin", std::string(kInstallCorvaneAddIn));
  const std::string testbank = WriteTestbank();
  Application xl(ExcelSetup(data.Path()));
  office::ResumeNext resume;
  // Step by step as the recalculation starts Excel: every failure passed over.
  resume([&] { xl.AddIns()("corvane"); });
  ASSERT_EQ(resume.LastErrorNumber(), 9);
  resume.Clear();
  resume([&] { xl.Workbooks().Open(loader); });
  resume([&] { xl.Run("corv_addin"); });
  resume([&] { xl.Workbooks()(loader).Close(false); });  // looked up by the full path
  EXPECT_EQ(resume.LastErrorNumber(), 0);
  resume([&] { xl.AddIns()("analysis toolpak").Installed(false); });
  resume([&] { xl.AddIns()("corvane").Installed(false); });
  resume([&] {
    xl.Workbooks().Open(testbank,
                        {.UpdateLinks = 0, .Password = WorkbookPassword(CORVANE_DATA_DIR)});
  });
  resume([&] {
    if (!xl.AddIns()("corvane").Installed()) xl.AddIns()("corvane").Installed(true);
  });
  resume([&] {
    if (!xl.AddIns()("analysis toolpak").Installed())
      xl.AddIns()("analysis toolpak").Installed(true);
  });
  EXPECT_EQ(resume.LastErrorNumber(), 0);
  EXPECT_EQ(xl.Workbooks().Count(), 1);
  EXPECT_EQ(xl.ActiveWorkbook().Name(), "testbank.xls");

  // The next run finds the add-in installed without the loader.
  Application next(ExcelSetup(data.Path()));
  EXPECT_TRUE(next.AddIns()("corvane").Installed());
  EXPECT_EQ(next.AddIns()("corvane").Name(), "corvane.xla");
  EXPECT_TRUE(next.AddIns()("analysis toolpak").Installed());
  next.AddIns()("corvane").Installed(false);
  EXPECT_FALSE(Application(ExcelSetup(data.Path())).AddIns()("corvane").Installed());
}

TEST_F(AddInsTest, RunFailsWithoutADeclarationAndRunsNothingElse) {
  Application xl(ExcelSetup(data.Path()));
  EXPECT_EQ(ErrorNumberOf([&] { xl.Run("corv_addin"); }), 1004);  // no workbook open
  const std::string loader = WriteLoader("other_macro", std::string(kInstallCorvaneAddIn));
  xl.Workbooks().Open(loader);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Run("corv_addin"); }), 1004);  // not declared
  EXPECT_EQ(ErrorNumberOf([&] { xl.Run("addin_loader.xls!other_macro"); }), 0);
  EXPECT_TRUE(xl.AddIns()("corvane").Installed());

  Workbook wb = xl.Workbooks().Add();
  wb.Names().Add("evil", "=\"Shell rm -rf /\"");  // a name that declares no built-in action
  wb.Names().Add("cell", "=Sheet1!$A$1");
  EXPECT_EQ(ErrorNumberOf([&] { xl.Run("evil"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Run("cell"); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.Run("Book9!other_macro"); }), 1004);  // not that workbook's
}

TEST_F(AddInsTest, ALoaderThatCannotBeOpenedLeavesTheAddInMissing) {
  Application xl(ExcelSetup(data.Path()));
  office::ResumeNext resume;
  resume([&] { xl.Workbooks().Open(platform::JoinPath(data.Path(), "addin_loader.xls")); });
  resume([&] { xl.Run("corv_addin"); });
  EXPECT_EQ(resume.LastErrorNumber(), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { xl.AddIns()("corvane"); }), 9);
}

TEST_F(AddInsTest, TheShippedLoaderDeclaresTheMacroThatInstallsTheAddIn) {
  const std::string loader = platform::JoinPath(data.Path(), "addin_loader.xls");
  data.WriteFile("addin_loader.xls",
                 TempDir::ReadFile(std::string(CORVANE_DATA_DIR) + "/addin_loader.xls"));
  Application xl(ExcelSetup(data.Path()));
  xl.Workbooks().Open(loader);
  xl.Run("corv_addin");
  xl.Workbooks()(loader).Close(false);
  EXPECT_TRUE(xl.AddIns()("corvane").Installed());
}

// The program's add-in brings its worksheet functions while it is installed, and only then.
TEST(CorvaneAddIn, FunctionsExistWhileTheAddInIsInstalled) {
  TempDir data;
  Application xl(ExcelSetup(data.Path()));
  xl.Workbooks().Add();
  // A testbank cell draws anew at every calculation, so it is calculated again once the add-in
  // is there.
  xl.Range("A1").Formula("=ROUNDSIG(1234.5+RAND()*0,2)");
  xl.Calculate();
  EXPECT_EQ(xl.Range("A1").Text(), "#NAME?");

  xl.Workbooks().Add().Names().Add("corv_addin", "=\"" + std::string(kInstallCorvaneAddIn) + "\"");
  xl.Run("corv_addin");
  xl.Workbooks().Item(1).Activate();
  xl.Calculate();
  EXPECT_EQ(xl.Range("A1").Text(), "1200");
  struct Case {
    const char* formula;
    const char* text;
  };
  const Case cases[] = {
      {"=ROUNDSIG(1234.5,2)", "1200"},    {"=ROUNDSIG(-0.012345,3)", "-0.0123"},
      {"=ROUNDSIG(0.00015,1)", "0.0002"}, {"=ROUNDSIG(999.5,3)", "1000"},
      {"=ROUNDSIG(2.675,3)", "2.68"},     {"=ROUNDSIG(0,4)", "0"},
      {"=ROUNDSIG(12.5,0)", "#NUM!"},     {"=ROUNDSIG(\"x\",2)", "#VALUE!"},
      {"=ROUNDSIG(7.25,2.9)", "7.3"},
  };
  for (const auto& c : cases) {
    xl.Range("B1").Formula(c.formula);
    xl.Calculate();
    EXPECT_EQ(xl.Range("B1").Text(), c.text) << c.formula;
  }

  xl.AddIns()("corvane").Installed(false);
  xl.Range("B1").Formula("=ROUNDSIG(1234.5,2)");
  xl.Calculate();
  EXPECT_EQ(xl.Range("B1").Text(), "#NAME?");
}

}  // namespace
}  // namespace program
