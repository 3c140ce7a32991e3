#include "office/render/print_job.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

#include "office/render/page_layout.h"
#include "office/render/paged_document.h"
#include "office/render/printers.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace office::render {
namespace {

// Paints the pages; copies are made collated (the whole document again) or not (each page again).
void PaintPages(PagedDocument& laid_out, QPagedPaintDevice& device, int copies, bool collate) {
  QPainter painter(&device);
  const double scale = device.logicalDpiX() / double(kLayoutResolution);
  const QRectF body = laid_out.Body();
  const int pages = laid_out.Pages();
  bool first = true;
  auto paint = [&](int page) {
    if (!first) device.newPage();
    first = false;
    painter.save();
    painter.scale(scale, scale);
    const QRectF view(0, page * body.height(), body.width(), body.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    // The layout never lets a line straddle a page boundary; drawing a point inside both edges
    // keeps the neighbouring pages' lines out of this page's content (a clip would hide them
    // from the eye but leave their text in the PDF).
    laid_out.Document().drawContents(&painter, view.adjusted(0, 1, 0, -1));
    laid_out.Notes().Paint(painter, page, view.top(), body.width(), body.height());
    painter.restore();
  };
  copies = std::max(1, copies);
  if (collate) {
    for (int c = 0; c < copies; ++c)
      for (int p = 0; p < pages; ++p) paint(p);
  } else {
    for (int p = 0; p < pages; ++p)
      for (int c = 0; c < copies; ++c) paint(p);
  }
}

void PrintToPdf(const QTextDocument& document, const PrintJob& job) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(600);
    writer.setTitle(QString::fromStdString(job.title));
    writer.setCreator("Corvane");
    writer.setPageLayout(PageLayoutOf(job.page));
    PagedDocument laid_out(document, job.page);
    PaintPages(laid_out, writer, job.copies, job.collate);
  }
  try {
    platform::WriteFileAtomically(job.pdf_path,
                                  std::string_view(pdf.data().constData(), pdf.size()));
  } catch (const Error&) {
    throw Error(err::kPermissionDenied, "Permission denied: cannot write " + job.pdf_path);
  }
}

void PrintToPrinter(const QTextDocument& document, const PrintJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(job.printer));
  if (!printer.isValid()) {
    throw Error(err::kInvalidCall, "The printer \"" + job.printer + "\" cannot print.");
  }
  printer.setDocName(QString::fromStdString(job.title));
  printer.setPageLayout(PageLayoutOf(job.page));
  printer.setCopyCount(std::max(1, job.copies));
  printer.setCollateCopies(job.collate);
  PagedDocument laid_out(document, job.page);
  // The printer makes the copies itself.
  PaintPages(laid_out, printer, 1, true);
}

}  // namespace

int CountPages(const QTextDocument& document, const PageGeometry& page) {
  return PagedDocument(document, page).Pages();
}

void Print(const QTextDocument& document, const PrintJob& job) {
  if (!PrinterExists(job.printer)) {
    throw Error(err::kInvalidCall, "There is no printer named \"" + job.printer + "\".");
  }
  if (job.printer == kPdfPrinterName) {
    PrintToPdf(document, job);
  } else {
    PrintToPrinter(document, job);
  }
}

}  // namespace office::render
