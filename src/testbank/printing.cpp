#include "testbank/printing.h"

#include <filesystem>

#include "platform/error.h"

namespace testbank {
namespace {

// Where a printer that writes files puts the copy with the answer key; "" for a document that
// was never saved.
std::string KeyCopyPath(const std::string& document_path) {
  const std::filesystem::path document(document_path);
  if (!document.has_parent_path()) return {};
  return (document.parent_path() / document.stem()).string() + " (2).pdf";
}

}  // namespace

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

void PrintFile(office::word::Application& wdApp, const std::string& file_name,
               const std::string& output_file) {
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
  options.OutputFileName = output_file;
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
  next([&] { PrintFile(wdApp, "", KeyCopyPath(wdApp.ActiveDocument().FullName())); });
}

}  // namespace testbank
