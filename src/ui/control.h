// ui::Control: the model of one control on a form (its name, state and events). A control is
// drawn by the host; a change made by code raises the same event as the same change by the user.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

enum class ControlKind {
  kLabel,
  kCommandButton,
  kTextBox,
  kListBox,
  kCheckBox,
  kOptionButton,
  kScrollBar,
  kDirListBox,
  kFileListBox,
  kProgressBar,
  kImage,
  kFrame,
  kGrid,
};

// Colours are 0xRRGGBB.
using Color = std::uint32_t;
using Handler = std::function<void()>;

class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { Assign(enabled_, enabled); }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { Assign(visible_, visible); }
  const std::string& ToolTipText() const { return tool_tip_; }
  void SetToolTipText(std::string text) { Assign(tool_tip_, std::move(text)); }
  // The control's size on screen in pixels; 0 leaves it to the host. A row whose controls all
  // have a width is centred across its form.
  int Width() const { return width_; }
  void SetWidth(int pixels) { Assign(width_, pixels); }
  int Height() const { return height_; }
  void SetHeight(int pixels) { Assign(height_, pixels); }

  // The host's view listens here to follow every change of the model.
  void SetObserver(Handler observer) { observer_ = std::move(observer); }
  // What runs the control's event handlers: its form, which hands them to the host (so that a
  // failure escaping a handler is reported). Without one a handler runs as it is.
  void SetEventRunner(std::function<void(const Handler&)> runner) { runner_ = std::move(runner); }

  // Gives the control the keyboard focus; the host moves it there on screen. Does nothing on a
  // control whose form has not loaded.
  void SetFocus() const {
    if (focus_taker_) focus_taker_();
  }
  // What moves the focus: the control's form, which asks the host. Set when the form loads.
  void SetFocusTaker(Handler taker) { focus_taker_ = std::move(taker); }

 protected:
  // Tells the view that the model changed.
  void Changed() const {
    if (observer_) observer_();
  }
  // Sets a property and tells the view when it changed; returns whether it changed.
  template <class T>
  bool Assign(T& property, T value) {
    if (property == value) return false;
    property = std::move(value);
    Changed();
    return true;
  }
  // Raises an event: runs its handler, when there is one, through the event runner.
  void Raise(const Handler& handler) const {
    if (!handler) return;
    if (runner_) {
      runner_(handler);
    } else {
      handler();
    }
  }

 private:
  std::string name_;
  bool enabled_ = true;
  bool visible_ = true;
  std::string tool_tip_;
  int width_ = 0;
  int height_ = 0;
  Handler observer_;
  std::function<void(const Handler&)> runner_;
  Handler focus_taker_;
};

// Rows of controls, top to bottom, each row left to right: how a form or a frame lays its
// controls out. The controls are members of the form; the layout only points at them.
class ControlLayout {
 public:
  struct Row {
    std::vector<Control*> controls;
    // Consecutive aligned rows make one table: the k-th controls of those rows share a column,
    // so that they line up whatever the lengths of the labels before them.
    bool aligned = false;
  };

  void AddRow(std::initializer_list<Control*> row) { rows_.push_back({row, false}); }
  void AddAlignedRow(std::initializer_list<Control*> row) { rows_.push_back({row, true}); }
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

}  // namespace ui
