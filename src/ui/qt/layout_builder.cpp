#include "ui/qt/layout_builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace ui::qt {
namespace {

using Rows = std::vector<ControlLayout::Row>;

QWidget* AddView(Control& control, std::vector<std::unique_ptr<ControlView>>& views) {
  auto view = MakeControlView(control);
  QWidget* widget = view->Widget();
  views.push_back(std::move(view));
  return widget;
}

// A row of its own; a row whose controls all have a width stands centred.
void AddFreeRow(const ControlLayout::Row& row, QVBoxLayout& rows,
                std::vector<std::unique_ptr<ControlView>>& views) {
  auto* line = new QHBoxLayout;
  const bool centred =
      !row.controls.empty() && std::all_of(row.controls.begin(), row.controls.end(),
                                           [](Control* c) { return c->Width() > 0; });
  if (centred) line->addStretch();
  for (Control* control : row.controls) line->addWidget(AddView(*control, views));
  if (centred) line->addStretch();
  rows.addLayout(line);
}

// Aligned rows [first, last) as one table. A control with a width of its own keeps it at the left
// of its cell; the others fill their cell. The space left over goes to the right of the table.
void AddTable(Rows::const_iterator first, Rows::const_iterator last, QVBoxLayout& rows,
              std::vector<std::unique_ptr<ControlView>>& views) {
  auto* table = new QGridLayout;
  int r = 0;
  for (auto row = first; row != last; ++row, ++r) {
    int c = 0;
    for (Control* control : row->controls) {
      const Qt::Alignment alignment =
          control->Width() > 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment();
      table->addWidget(AddView(*control, views), r, c++, alignment);
    }
  }
  auto* line = new QHBoxLayout;
  line->addLayout(table);
  line->addStretch();
  rows.addLayout(line);
}

}  // namespace

void BuildLayout(const ControlLayout& layout, QWidget& container,
                 std::vector<std::unique_ptr<ControlView>>& views) {
  auto* rows = new QVBoxLayout(&container);
  const Rows& all = layout.Rows();
  for (auto row = all.begin(); row != all.end();) {
    if (!row->aligned) {
      AddFreeRow(*row++, *rows, views);
      continue;
    }
    const auto end = std::find_if(row, all.end(), [](const auto& r) { return !r.aligned; });
    AddTable(row, end, *rows, views);
    row = end;
  }
}

}  // namespace ui::qt
