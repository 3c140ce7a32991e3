#include "ui/qt/layout_builder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace ui::qt {

void BuildLayout(const ControlLayout& layout, QWidget& container,
                 std::vector<std::unique_ptr<ControlView>>& views) {
  auto* rows = new QVBoxLayout(&container);
  for (const auto& row : layout.Rows()) {
    auto* line = new QHBoxLayout;
    for (Control* control : row) {
      auto view = MakeControlView(*control);
      line->addWidget(view->Widget());
      views.push_back(std::move(view));
    }
    rows->addLayout(line);
  }
}

}  // namespace ui::qt
