// The printers a document can be printed on: the desktop's printers (through CUPS, as Qt lists
// them) and the PDF printer, which is always there and writes a PDF file instead of paper.
#pragma once

#include <string>
#include <vector>

namespace office::render {

// The name of the printer that writes a PDF file beside the printed document.
inline constexpr const char* kPdfPrinterName = "Adobe PDF";

// Every printer's name: the desktop's printers, then the PDF printer.
std::vector<std::string> AvailablePrinters();

// True when a printer of that name is available.
bool PrinterExists(const std::string& name);

// The desktop's default printer, or the PDF printer when the desktop has none.
std::string DefaultPrinter();

}  // namespace office::render
