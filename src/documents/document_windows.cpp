/*
 * Hands each of the eight document windows, for both new documents and the recalculation of
 * existing ones, to the program's PlugInWindow, one call per window.
 */
#include "documents/document_windows.h"

#include "documents/frm_advanced.h"
#include "documents/frm_choose_dir.h"
#include "documents/frm_choose_method.h"
#include "documents/frm_format.h"
#include "documents/frm_header.h"
#include "documents/frm_old_recalc.h"
#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "shell/program.h"

namespace documents {

void ConnectWindows(shell::Program& program) {
  program.PlugInWindow(program.frmChooseMethod);
  program.PlugInWindow(program.frmSelect_Questions_MF);
  program.PlugInWindow(program.frmUserList);
  program.PlugInWindow(program.frmFormat);
  program.PlugInWindow(program.frmAdvanced);
  program.PlugInWindow(program.frmHeader);
  program.PlugInWindow(program.frmChooseDir);
  program.PlugInWindow(program.frmOldRecalc);
}

}  // namespace documents
