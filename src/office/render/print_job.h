// Printing laid-out text: a QTextDocument is cut into pages of the given paper and sent to a
// printer, or, for the PDF printer, written as a PDF file.
#pragma once

#include <string>

#include "office/render/page_geometry.h"

class QTextDocument;

namespace office::render {

struct PrintJob {
  std::string printer;   // a name from AvailablePrinters()
  std::string pdf_path;  // where the PDF printer writes; replaced when it exists
  std::string title;     // the job's name in the printer's queue
  int copies = 1;
  bool collate = true;
  PageGeometry page;
};

// The number of pages the document fills on that paper.
int CountPages(const QTextDocument& document, const PageGeometry& page);

// Prints the document. The PDF file is written beside its target and renamed into place, so a
// failed print leaves an older PDF of that name whole. Throws office::Error 5 naming the printer
// when it does not exist, 70 when the PDF cannot be written, 5 when a printer refuses the job.
void Print(const QTextDocument& document, const PrintJob& job);

}  // namespace office::render
