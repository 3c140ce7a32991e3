#include "testbank/printing.h"

#include "platform/error.h"

namespace testbank {

void SetPrintOptions(office::word::Application& wdApp, bool print_hidden_text) {
  wdApp.Options()
      .UpdateFieldsAtPrint(false)
      .UpdateLinksAtPrint(false)
      .DefaultTray("Use printer settings")
      .PrintBackground(true)
      .PrintProperties(false)
      .PrintFieldCodes(false)
      .PrintComments(false)
      .PrintHiddenText(print_hidden_text)
      .PrintDrawingObjects(true)
      .PrintDraft(false)
      .PrintReverse(false)
      .MapPaperSize(true);
}

void PrintFile(office::word::Application& wdApp, const std::string& file_name) {
  office::word::PrintOutOptions options;
  options.Background = true;
  options.Range = 0;
  options.Item = 0;
  options.Copies = 1;
  options.Pages = "";
  options.PageType = 0;
  options.PrintToFile = false;
  options.Collate = true;
  options.FileName = file_name;
  wdApp.PrintOut(options);
}

void PrintActiveDocument(office::word::Application& wdApp) {
  office::ResumeNext next;
  next([&] { SetPrintOptions(wdApp, false); });
  next([&] { PrintFile(wdApp, ""); });
}

void PrintDocumentBothWays(office::word::Application& wdApp) {
  office::ResumeNext next;
  next([&] { SetPrintOptions(wdApp, false); });
  next([&] { PrintFile(wdApp, ""); });
  next([&] { wdApp.Options().PrintHiddenText(true); });
  next([&] { PrintFile(wdApp, ""); });
}

}  // namespace testbank
