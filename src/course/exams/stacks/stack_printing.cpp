/*
 * Helpers for printing the stacks: the missing-file and PDFs-under-way message boxes, and
 * PrintToPdf, which sets Word's printer and print options and then prints a list of files in
 * order.
 */
#include "course/exams/stacks/stack_printing.h"

#include <filesystem>

#include "testbank/printing.h"

namespace course {

std::string MissingFileText(const std::string& path) {
  return "There is no file with name \r\n" + path + "\r\n\r\nTry again.";
}

void TellPdfsUnderWay(ui::Host& host) {
  ui::MsgBox(host,
             "OK, thoses documents are being made and saved!\r\n\r\nWait until all 8 pdfs open "
             "before clicking OK.",
             ui::vbOKOnly, "...pdf's are going to go public!");
}

std::optional<std::string> PrintToPdf(office::word::Application& app,
                                      office::word::Document& active,
                                      const std::vector<std::string>& files,
                                      const std::function<void(const std::string&)>& printing) {
  app.ActivePrinter(kPdfPrinter);
  testbank::SetPrintOptions(app, false);
  app.Options().PrintOddPagesInAscendingOrder(false).PrintEvenPagesInAscendingOrder(false);
  active.PrintPostScriptOverText(false);
  active.PrintFormsData(false);
  for (const std::string& file : files) {
    // Returns at the first missing file. The files before it have already been printed, and the
    // printer and options stay as set.
    if (!std::filesystem::exists(file)) return file;
    if (printing) printing(file);
    testbank::PrintFile(app, file);
  }
  return std::nullopt;
}

}  // namespace course
