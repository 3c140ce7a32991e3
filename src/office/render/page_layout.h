// The Qt page layout of a page geometry, and the resolution documents are laid out at.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

#include <algorithm>

#include "office/render/page_geometry.h"

namespace office::render {

// Documents are laid out in points, on a 72-dpi device, and painted scaled onto the real one.
inline constexpr int kLayoutResolution = 72;

inline QPageLayout PageLayoutOf(const PageGeometry& page) {
  const bool landscape = page.width > page.height;
  const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
  return QPageLayout(
      QPageSize(portrait, QPageSize::Point),
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(page.margin_left, page.margin_top, page.margin_right, page.margin_bottom),
      QPageLayout::Point);
}

}  // namespace office::render
