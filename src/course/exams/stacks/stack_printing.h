// Printing stack documents to PDF: the PDF printer made Word's active printer, the print options
// of a stack print, and each document printed straight from its file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "office/word/object_model/application.h"
#include "office/word/object_model/document.h"
#include "ui/host.h"

namespace course {

// The printer that writes each printed document as a PDF file beside it.
inline constexpr const char* kPdfPrinter = "Adobe PDF";

// The prompt of the "Wrong filename!" box that names a file that is not there.
std::string MissingFileText(const std::string& path);

// The box shown once the PDFs are printing: the teacher waits for the eight files.
void TellPdfsUnderWay(ui::Host& host);

// Makes the PDF printer Word's active printer and sets the print options (the program's, without
// hidden text; odd and even pages not in ascending order; on the active document no PostScript
// over text and no forms data), which all stay set; then prints the files in order, calling
// `printing` with each path before it goes. Stops at the first file that does not exist and
// returns its path (the files before it are printed); nullopt when every file was printed.
// Throws what choosing the printer (office::Error 5 when Word has no such printer) and
// Application::PrintOut throw.
std::optional<std::string> PrintToPdf(office::word::Application& app,
                                      office::word::Document& active,
                                      const std::vector<std::string>& files,
                                      const std::function<void(const std::string&)>& printing = {});

}  // namespace course
