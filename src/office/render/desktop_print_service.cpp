/*
 * Serves word::PrintService on the desktop. Printer names and the default printer come from the
 * printers module. Page counts come from laying the model out with LayOutDocument and counting
 * pages in the geometry PageOf gives for its page setup. Print fills a PrintJob from the settings,
 * including the PDF path for the PDF printer, then lays the document out again and hands it to
 * render::Print.
 */
#include "office/render/desktop_print_service.h"

#include <QTextDocument>

#include <filesystem>

#include "office/render/document_layout.h"
#include "office/render/print_job.h"
#include "office/render/printers.h"
#include "platform/error.h"

namespace office::render {

std::vector<std::string> DesktopPrintService::Printers() const {
  return AvailablePrinters();
}

std::string DesktopPrintService::DefaultPrinter() const {
  return render::DefaultPrinter();
}

int DesktopPrintService::PageCount(const word::DocumentModel& model, bool hidden_text) const {
  // Field codes are always off here, while Print follows settings.field_codes, so the count can
  // differ from a print made with field codes on.
  return CountPages(*LayOutDocument(model, {hidden_text, false}), PageOf(model.page_setup));
}

void DesktopPrintService::Print(const word::DocumentModel& model, const std::string& document_path,
                                const std::string& printer, const word::PrintSettings& settings) {
  const std::filesystem::path document(document_path);
  PrintJob job;
  job.printer = printer;
  job.title = document.filename().string();
  job.copies = settings.copies;
  job.collate = settings.collate;
  job.page = PageOf(model.page_setup);
  // Only the PDF printer gets a pdf_path; for any other printer it is left as PrintJob's default.
  if (printer == kPdfPrinterName) {
    if (!settings.output_file.empty()) {
      job.pdf_path = settings.output_file;
    } else if (document.has_parent_path()) {
      // Example: "/docs/Report.docx" gives "/docs/Report.pdf".
      job.pdf_path = (document.parent_path() / document.stem()).string() + ".pdf";
    } else {
      throw Error(err::kInvalidCall,
                  "Save " + document_path + " before printing it to the PDF printer.");
    }
  }
  const auto laid_out = LayOutDocument(model, {settings.hidden_text, settings.field_codes});
  render::Print(*laid_out, job);
}

}  // namespace office::render
