/*
 * Builds the maintenance menu and routes each button to another window or to the link job. Each
 * navigation handler hides the menu, unloads it through the program's slot and shows the next
 * window, so a later opening builds a fresh menu. The link check runs while the menu stays up.
 */
#include "maintenance/frm_maintenance.h"

#include "maintenance/frm_print.h"
#include "maintenance/frm_update_catalog.h"
#include "maintenance/link_job.h"
#include "shell/frm_main.h"
#include "shell/frm_setup_ini.h"
#include "shell/program.h"
#include "ui/title_banner.h"

namespace maintenance {

frmMaintenance::frmMaintenance(ui::Host& host, shell::Program& program)
    : Form(host, "frmMaintenance"), program_(program) {
  SetCaption("Maintenance tasks");
  SetBackColor(ui::kRoseBackground);
  cmdSetupIni.SetCaption("Check or change testbank title");
  cmdCatalog.SetCaption("Add new questions to catalog lists");
  cmdPrintAll.SetCaption("Print testbank source documents");
  cmdPrintAll.SetToolTipText("Click here to print all master documents in the testbank");
  cmdVerifyLinks.SetCaption("Check or change testbank field links");
  cmdCancel.SetCaption("OK");

  cmdSetupIni.OnClick([this] { cmdSetupIni_Click(); });
  cmdCatalog.OnClick([this] { cmdCatalog_Click(); });
  cmdPrintAll.OnClick([this] { cmdPrintAll_Click(); });
  cmdVerifyLinks.OnClick([this] { cmdVerifyLinks_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  AddRow({&cmdSetupIni});
  AddRow({&cmdCatalog});
  AddRow({&cmdPrintAll});
  AddRow({&cmdVerifyLinks});
  AddRow({&cmdCancel});
}

void frmMaintenance::cmdSetupIni_Click() {
  Hide();
  // The menu is unloaded before the next window shows; the print handler below shows its window
  // first and unloads after.
  program_.frmMaintenance.Unload();
  program_.frmSetupIni->Show();
}

void frmMaintenance::cmdCatalog_Click() {
  Hide();
  program_.frmMaintenance.Unload();
  program_.frmUpdateCatalog->Show();
}

void frmMaintenance::cmdPrintAll_Click() {
  Hide();
  program_.frmPrint->Show();
  program_.frmMaintenance.Unload();
}

void frmMaintenance::cmdVerifyLinks_Click() {
  // The only button that leaves this window loaded and visible; the link job receives the program,
  // not the form.
  RunLinkJob(program_);
}

void frmMaintenance::cmdCancel_Click() {
  Hide();
  program_.frmMaintenance.Unload();
  program_.frmMain->Show();
}

}  // namespace maintenance
