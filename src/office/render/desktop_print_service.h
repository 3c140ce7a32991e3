// The print service of the running program: Word documents laid out with Qt and printed on the
// desktop's printers, or written as a PDF by the PDF printer.
#pragma once

#include <string>

#include "office/word/object_model/printing.h"

namespace office::render {

class DesktopPrintService : public word::PrintService {
 public:
  std::vector<std::string> Printers() const override;
  std::string DefaultPrinter() const override;
  int PageCount(const word::DocumentModel& model, bool hidden_text) const override;
  // The PDF printer writes the file the settings name, else "<document name without its
  // extension>.pdf" in the document's folder, replacing a file of that name: a document printed
  // again, by this run or a later one, leaves one PDF, of its last print. A document never saved
  // has no folder and is refused with office::Error 5 unless the settings name the file.
  void Print(const word::DocumentModel& model, const std::string& document_path,
             const std::string& printer, const word::PrintSettings& settings) override;
};

}  // namespace office::render
