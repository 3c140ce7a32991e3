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
  // Stops following the model, whose form is going away, and stops passing the widget's signals
  // on; the widget itself stays until its window is deleted (it may be in the middle of emitting
  // the signal whose handler unloaded the form).
  virtual void Detach() = 0;
};

// Makes the view for a control; a frame's view makes the views of the frame's own controls.
std::unique_ptr<ControlView> MakeControlView(Control& control);

}  // namespace ui::qt
