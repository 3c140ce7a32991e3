/*
 * Drives the whole program through a scripted host. The main menu's catalog-codes button hides the
 * main window and shows the maintenance menu, whose button captions and tooltips are checked
 * against a table. OK unloads the menu and brings the main window back. The title-setup button
 * unloads the menu and opens the setup window in place of the main one.
 */
#include "maintenance/frm_maintenance.h"

#include <gtest/gtest.h>

#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/testing/scripted_host.h"

namespace maintenance {
namespace {

using shell::testing::DataFolder;
using shell::testing::TwoTitles;

TEST(frmMaintenance, OpensFromTheMainMenuAndEachButtonLeavesIt) {
  ui::testing::ScriptedHost host;
  DataFolder data;
  TwoTitles titles(data);
  shell::testing::WholeProgram program(host);
  program.frmMain->Show();
  program.frmMain->cmdCatalogCodes.Click();
  EXPECT_FALSE(host.IsShown("frmMain"));
  EXPECT_TRUE(host.IsShown("frmMaintenance"));
  frmMaintenance& menu = *program.frmMaintenance;
  EXPECT_EQ(menu.Caption(), "Maintenance tasks");
  // Holds a reference to each button so that one loop can check both texts; an empty tip means the
  // button has no tooltip.
  struct Button {
    ui::CommandButton& button;
    const char* caption;
    const char* tip;
  };
  const Button buttons[] = {
      {menu.cmdSetupIni, "Check or change testbank title", ""},
      {menu.cmdCatalog, "Add new questions to catalog lists", ""},
      {menu.cmdPrintAll, "Print testbank source documents",
       "Click here to print all master documents in the testbank"},
      {menu.cmdVerifyLinks, "Check or change testbank field links", ""},
      {menu.cmdCancel, "OK", ""},
  };
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button.Caption(), b.caption);
    EXPECT_EQ(b.button.ToolTipText(), b.tip);
  }

  menu.cmdCancel.Click();
  EXPECT_FALSE(program.frmMaintenance.Loaded());
  EXPECT_TRUE(host.IsShown("frmMain"));

  // OK unloaded the menu, so it is opened again from the main window before the second button is
  // tried.
  program.frmMain->cmdCatalogCodes.Click();
  program.frmMaintenance->cmdSetupIni.Click();
  EXPECT_FALSE(program.frmMaintenance.Loaded());
  EXPECT_FALSE(host.IsShown("frmMain"));
  EXPECT_TRUE(host.IsShown("frmSetupIni"));
}

}  // namespace
}  // namespace maintenance
