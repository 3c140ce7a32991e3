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
  std::string copies_key;  // the document's first PDF, when printing to the PDF printer
  int copy = 0;
  if (printer == kPdfPrinterName) {
    if (!document.has_parent_path()) {
      throw Error(err::kInvalidCall,
                  "Save " + document_path + " before printing it to the PDF printer.");
    }
    const std::string base = (document.parent_path() / document.stem()).string();
    copies_key = std::filesystem::absolute(base + ".pdf").lexically_normal().string();
    copy = pdf_copies_[copies_key] + 1;
    job.pdf_path = copy == 1 ? base + ".pdf" : base + " (" + std::to_string(copy) + ").pdf";
  }
  const auto laid_out = LayOutDocument(model, {settings.hidden_text, settings.field_codes});
  render::Print(*laid_out, job);
  // Only a copy that was written counts.
  if (!copies_key.empty()) pdf_copies_[copies_key] = copy;
}

}  // namespace office::render
