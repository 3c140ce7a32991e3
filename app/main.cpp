// corvane: starts the Qt host with the desktop's printers and clipboard and shows the main menu,
// whose Load event starts the program.
#include <QApplication>

#include "office/render/desktop_print_service.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/qt/qt_desktop_clipboard.h"
#include "ui/qt/qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::qt::QtHost host;
  office::render::DesktopPrintService printers;
  ui::qt::QtDesktopClipboard desktop_clipboard;
  shell::Program program(host);
  program.print_service = &printers;
  program.clipboard->AttachDesktop(&desktop_clipboard);
  host.RunEvent("frmMain", [&] { program.frmMain->Show(); });
  return host.Run();
}
