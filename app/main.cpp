// corvane: starts the Qt host with the desktop's printers and clipboard and shows the main menu,
// whose Load event starts the program.
#include <QApplication>
#include <clocale>

#include "documents/document_windows.h"
#include "maintenance/maintenance_windows.h"
#include "office/render/desktop_print_service.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/qt/qt_desktop_clipboard.h"
#include "ui/qt/qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt hands the desktop's locale to the C library; the files the engines read and write spell
  // numbers with a point whatever the desktop's decimal separator is.
  std::setlocale(LC_NUMERIC, "C");
  ui::qt::QtHost host;
  office::render::DesktopPrintService printers;
  ui::qt::QtDesktopClipboard desktop_clipboard;
  shell::Program program(host);
  maintenance::ConnectWindows(program);
  documents::ConnectWindows(program);
  program.print_service = &printers;
  program.clipboard->AttachDesktop(&desktop_clipboard);
  host.RunEvent("frmMain", [&] { program.frmMain->Show(); });
  return host.Run();
}
