// The print service of the running program: Word documents laid out with Qt and printed on the
// desktop's printers, or written as a PDF by the PDF printer.
#pragma once

#include <map>
#include <string>

#include "office/word/object_model/printing.h"

namespace office::render {

class DesktopPrintService : public word::PrintService {
 public:
  std::vector<std::string> Printers() const override;
  std::string DefaultPrinter() const override;
  int PageCount(const word::DocumentModel& model, bool hidden_text) const override;
  // The PDF printer writes "<document name without its extension>.pdf" into the document's
  // folder on the first print of that document by this service, replacing a PDF of that name;
  // the second and later prints of the same document write "<name> (2).pdf", "<name> (3).pdf",
  // so that every copy of one run is kept. A document never saved has no folder and is refused
  // with office::Error 5.
  void Print(const word::DocumentModel& model, const std::string& document_path,
             const std::string& printer, const word::PrintSettings& settings) override;

 private:
  // How many PDFs each document (by the path of its first PDF) has been printed to.
  std::map<std::string, int> pdf_copies_;
};

}  // namespace office::render
