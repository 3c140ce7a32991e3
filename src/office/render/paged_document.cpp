#include "office/render/paged_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

#include "office/render/device_lengths.h"
#include "office/render/page_flow.h"
#include "office/render/page_layout.h"

namespace office::render {

PagedDocument::PagedDocument(const QTextDocument& document, const PageGeometry& page)
    : copy_(document.clone()) {
  sink_.open(QIODevice::WriteOnly);
  device_ = std::make_unique<QPdfWriter>(&sink_);
  device_->setResolution(kLayoutResolution);
  device_->setPageLayout(PageLayoutOf(page));
  body_ = QRectF(QPointF(0, 0), device_->pageLayout().paintRect(QPageLayout::Point).size());
  copy_->setUndoRedoEnabled(false);
  copy_->documentLayout()->setPaintDevice(device_.get());
  KeepLengthsOnDevice(*copy_);
  copy_->setDocumentMargin(0);
  copy_->setPageSize(body_.size());
  FlowOntoPages(*copy_);
  notes_.Place(*copy_, device_.get());
}

PagedDocument::~PagedDocument() = default;

int PagedDocument::Pages() const {
  return std::max(1, copy_->pageCount());
}

}  // namespace office::render
