#include "ui/form.h"

#include "ui/frame.h"

namespace ui {
namespace {

void Collect(const ControlLayout& layout, std::vector<Control*>& out) {
  for (const auto& row : layout.Rows()) {
    for (Control* control : row.controls) {
      out.push_back(control);
      if (control->Kind() == ControlKind::kFrame) {
        Collect(static_cast<const Frame*>(control)->Layout(), out);
      }
    }
  }
}

}  // namespace

Form::Form(Host& host, std::string name) : host_(host), name_(std::move(name)) {}

Form::~Form() {
  host_.FormDestroyed(*this);
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  CaptionChanged();
  if (visible_) host_.RefreshForm(*this);
}

void Form::Show(bool modal) {
  const bool was_hidden = !visible_;
  visible_ = true;
  if (was_hidden) host_.RunEvent(name_, [this] { Form_Activate(); });
  host_.ShowForm(*this, modal);
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  host_.HideForm(*this);
}

void Form::Refresh() {
  host_.RefreshForm(*this);
}

std::vector<Control*> Form::Controls() const {
  std::vector<Control*> controls;
  Collect(layout_, controls);
  return controls;
}

Control* Form::FindControl(const std::string& name) const {
  for (Control* control : Controls()) {
    if (control->Name() == name) return control;
  }
  return nullptr;
}

void Form::Load() {
  for (Control* control : Controls()) {
    control->SetEventRunner([this](const Handler& handler) { host_.RunEvent(name_, handler); });
    control->SetFocusTaker([this, control] { host_.FocusControl(*this, *control); });
  }
  host_.RunEvent(name_, [this] { Form_Load(); });
}

void Form::Unload() {
  Form_Unload();
  visible_ = false;
  host_.FormUnloaded(*this);
}

}  // namespace ui
