#include "office/render/print_job.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>
#include <filesystem>
#include <memory>

#include "office/common/error.h"
#include "office/render/printers.h"

namespace office::render {
namespace {

constexpr int kPdfResolution = 300;

QPageLayout LayoutFor(const PageGeometry& page) {
  const bool landscape = page.width > page.height;
  const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
  return QPageLayout(
      QPageSize(portrait, QPageSize::Point),
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(page.margin_left, page.margin_top, page.margin_right, page.margin_bottom),
      QPageLayout::Point);
}

// A copy of the document laid out for the device, one page the size of the printable area.
std::unique_ptr<QTextDocument> LaidOutFor(const QTextDocument& document, QPaintDevice& device,
                                          const QRectF& body) {
  std::unique_ptr<QTextDocument> copy(document.clone());
  copy->documentLayout()->setPaintDevice(&device);
  copy->setDocumentMargin(0);
  copy->setPageSize(body.size());
  return copy;
}

// Paints the pages; copies are made collated (the whole document again) or not (each page again).
void PaintPages(QTextDocument& laid_out, QPagedPaintDevice& device, const QRectF& body, int copies,
                bool collate) {
  QPainter painter(&device);
  const int pages = std::max(1, laid_out.pageCount());
  bool first = true;
  auto paint = [&](int page) {
    if (!first) device.newPage();
    first = false;
    painter.save();
    const QRectF view(0, page * body.height(), body.width(), body.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    // The layout never lets a line straddle a page boundary; drawing a pixel inside both edges
    // keeps the neighbouring pages' lines out of this page's content (a clip would hide them
    // from the eye but leave their text in the PDF).
    laid_out.drawContents(&painter, view.adjusted(0, 1, 0, -1));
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
  namespace fs = std::filesystem;
  const fs::path target(job.pdf_path);
  const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".writing");
  {
    QPdfWriter writer(QString::fromStdString(partial.string()));
    writer.setResolution(kPdfResolution);
    writer.setTitle(QString::fromStdString(job.title));
    writer.setCreator("Corvane");
    writer.setPageLayout(LayoutFor(job.page));
    const QRectF body(QPointF(0, 0),
                      writer.pageLayout().paintRectPixels(kPdfResolution).size().toSizeF());
    auto laid_out = LaidOutFor(document, writer, body);
    PaintPages(*laid_out, writer, body, job.copies, job.collate);
  }
  std::error_code ec;
  if (!fs::exists(partial, ec)) {
    throw Error(err::kPermissionDenied, "Permission denied: cannot write " + job.pdf_path);
  }
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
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
  printer.setPageLayout(LayoutFor(job.page));
  printer.setCopyCount(std::max(1, job.copies));
  printer.setCollateCopies(job.collate);
  const QRectF body(QPointF(0, 0),
                    printer.pageLayout().paintRectPixels(printer.resolution()).size().toSizeF());
  auto laid_out = LaidOutFor(document, printer, body);
  // The printer makes the copies itself.
  PaintPages(*laid_out, printer, body, 1, true);
}

}  // namespace

int CountPages(const QTextDocument& document, const PageGeometry& page) {
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  QPdfWriter measure(&sink);
  measure.setResolution(kPdfResolution);
  measure.setPageLayout(LayoutFor(page));
  const QRectF body(QPointF(0, 0),
                    measure.pageLayout().paintRectPixels(kPdfResolution).size().toSizeF());
  return std::max(1, LaidOutFor(document, measure, body)->pageCount());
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
