// corvane: starts the Qt host and shows the main menu.
#include <QApplication>

#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/qt/qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::qt::QtHost host;
  shell::Program program(host);
  program.frmMain->Show();
  return host.Run();
}
