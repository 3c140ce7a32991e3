// Printing from the Word engine: the arguments of one PrintOut call, and the print service that
// puts the pages on a printer (or into a PDF). The service lives outside the engine, which knows
// no pages; the program installs it.
#pragma once

#include <string>
#include <vector>

#include "office/word/model/document_model.h"

namespace office::word {

// PrintOut's arguments, with Word's defaults. Only whole documents print: Range, Item and
// PageType other than 0 and a page list are refused with error 5.
struct PrintOutOptions {
  bool Background = true;
  long Range = 0;  // wdPrintAllDocument
  long Item = 0;   // wdPrintDocumentContent
  long Copies = 1;
  std::string Pages;  // "" for all pages
  long PageType = 0;  // wdPrintAllPages
  bool PrintToFile = false;
  bool Collate = true;
  std::string FileName;  // a document on disk to print; "" prints the active document
  // The file a printer that writes files (the PDF printer) writes; "" for the printer's own
  // choice. Other printers pass it over.
  std::string OutputFileName;
};

// How one document is to be printed, from PrintOut's arguments and the application's options.
struct PrintSettings {
  bool hidden_text = false;
  bool field_codes = false;
  int copies = 1;
  bool collate = true;
  std::string output_file;  // PrintOutOptions::OutputFileName
};

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Every printer's name.
  virtual std::vector<std::string> Printers() const = 0;
  virtual std::string DefaultPrinter() const = 0;
  // The number of pages the document fills when printed, with or without its hidden text.
  virtual int PageCount(const DocumentModel& model, bool hidden_text) const = 0;
  // Prints the document, whose full name is document_path, on the printer. Throws office::Error
  // when the printer does not exist or refuses the job.
  virtual void Print(const DocumentModel& model, const std::string& document_path,
                     const std::string& printer, const PrintSettings& settings) = 0;
};

}  // namespace office::word
