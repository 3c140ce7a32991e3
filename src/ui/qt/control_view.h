// ui::qt::ControlView: the widget that stands for one control model, kept in step with it both
// ways: the model's changes are copied onto the widget, the user's actions go through the model.
#pragma once

#include <memory>

class QWidget;

namespace ui {
class Control;
}

namespace ui::qt {

class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual QWidget* Widget() const = 0;
  // Copies the model's state onto the widget without raising the widget's signals.
  virtual void Update() = 0;
};

// Makes the view for a control. Frames build views for their own controls through make_child.
std::unique_ptr<ControlView> MakeControlView(Control& control);

}  // namespace ui::qt
