// ui::Form: a window of the program as a plain object: its controls are members, its event
// handlers methods, its layout rows of controls. The host draws it; tests drive it directly.
// A form loads when first touched through its FormSlot and is left only through its own buttons.
// Its events (Load and every control's) run through the host, which reports a failure that
// escapes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/host.h"

namespace ui {

template <class F>
class FormSlot;

class Form {
 public:
  Form(Host& host, std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  Host& GetHost() const { return host_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::optional<Color> BackColor() const { return back_color_; }
  void SetBackColor(Color color) { back_color_ = color; }
  // A disabled form takes no input.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool ShowInTaskbar() const { return show_in_taskbar_; }
  void SetShowInTaskbar(bool show) { show_in_taskbar_ = show; }

  bool Visible() const { return visible_; }
  // Shows the form; a modal show returns when the form has been hidden or unloaded.
  void Show(bool modal = false);
  void Hide();
  // Repaints the form at once (progress in the middle of a long job).
  void Refresh();

  const ControlLayout& Layout() const { return layout_; }
  // Every control of the form, frames' controls after their frame.
  std::vector<Control*> Controls() const;
  // The control of that name, or nullptr.
  Control* FindControl(const std::string& name) const;

 protected:
  // Runs once when the form loads, before anything else touches it.
  virtual void Form_Load() {}
  // Runs every time the hidden form is shown, before the host shows it.
  virtual void Form_Activate() {}
  // Runs when the form is unloaded.
  virtual void Form_Unload() {}
  // Runs after every change of the caption.
  virtual void CaptionChanged() {}
  void AddRow(std::initializer_list<Control*> row) { layout_.AddRow(row); }
  void AddAlignedRow(std::initializer_list<Control*> row) { layout_.AddAlignedRow(row); }

 private:
  template <class F>
  friend class FormSlot;
  // Hands the controls' event handlers to the host and runs the Load event.
  void Load();
  void Unload();

  Host& host_;
  std::string name_;
  std::string caption_;
  std::optional<Color> back_color_;
  bool enabled_ = true;
  bool show_in_taskbar_ = true;
  bool visible_ = false;
  ControlLayout layout_;
};

}  // namespace ui
