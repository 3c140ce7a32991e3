// The print service of the running program: Word documents laid out with Qt and printed on the
// desktop's printers, or written as a PDF by the PDF printer.
#pragma once

#include "office/word/object_model/printing.h"

namespace office::render {

class DesktopPrintService : public word::PrintService {
 public:
  std::vector<std::string> Printers() const override;
  std::string DefaultPrinter() const override;
  int PageCount(const word::DocumentModel& model, bool hidden_text) const override;
  // The PDF printer writes "<document name without its extension>.pdf" into the document's
  // folder, replacing a PDF of that name; a document never saved has no folder and is refused
  // with office::Error 5.
  void Print(const word::DocumentModel& model, const std::string& document_path,
             const std::string& printer, const word::PrintSettings& settings) override;
};

}  // namespace office::render
