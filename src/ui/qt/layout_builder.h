// Lays a form's or a frame's rows of controls out in a widget with Qt layouts.
#pragma once

#include <memory>
#include <vector>

#include "ui/control.h"
#include "ui/qt/control_view.h"

class QWidget;

namespace ui::qt {

// Builds one view per control of the layout into the container: rows top to bottom, each row's
// controls left to right, consecutive aligned rows as one table whose columns line up. The views
// are appended to views; the container's layout owns the widgets.
void BuildLayout(const ControlLayout& layout, QWidget& container,
                 std::vector<std::unique_ptr<ControlView>>& views);

}  // namespace ui::qt
