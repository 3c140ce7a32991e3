/*
 * Registers the maintenance menu, catalog and print windows with the program through PlugInWindow,
 * which fills the program's slots for them.
 */
#include "maintenance/maintenance_windows.h"

#include "maintenance/frm_maintenance.h"
#include "maintenance/frm_print.h"
#include "maintenance/frm_update_catalog.h"
#include "shell/program.h"

namespace maintenance {

void ConnectWindows(shell::Program& program) {
  program.PlugInWindow(program.frmMaintenance);
  program.PlugInWindow(program.frmUpdateCatalog);
  program.PlugInWindow(program.frmPrint);
}

}  // namespace maintenance
