#include "ui/qt/layout_builder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace ui::qt {

void BuildLayout(const ControlLayout& layout, QWidget& container,
                 std::vector<std::unique_ptr<ControlView>>& views) {
  auto* rows = new QVBoxLayout(&container);
  for (const auto& row : layout.Rows()) {
    auto* line = new QHBoxLayout;
    const bool centred = !row.empty() && std::all_of(row.begin(), row.end(),
                                                     [](Control* c) { return c->Width() > 0; });
    if (centred) line->addStretch();
    for (Control* control : row) {
      auto view = MakeControlView(*control);
      line->addWidget(view->Widget());
      views.push_back(std::move(view));
    }
    if (centred) line->addStretch();
    rows->addLayout(line);
  }
}

}  // namespace ui::qt
