#include "office/render/printers.h"

#include <QPrinterInfo>

#include <algorithm>

namespace office::render {

std::vector<std::string> AvailablePrinters() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    if (name != kPdfPrinterName) names.push_back(name.toStdString());
  }
  names.push_back(kPdfPrinterName);
  return names;
}

bool PrinterExists(const std::string& name) {
  const auto names = AvailablePrinters();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string DefaultPrinter() {
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? std::string(kPdfPrinterName) : name.toStdString();
}

}  // namespace office::render
