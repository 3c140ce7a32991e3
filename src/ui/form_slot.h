// ui::FormSlot: where the program keeps one form. The form is created and its Load event run when
// the slot is first touched; Unload throws the form away, and the next touch loads a fresh one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ui {

template <class F>
class FormSlot {
 public:
  using Factory = std::function<std::unique_ptr<F>()>;

  explicit FormSlot(Factory factory) : factory_(std::move(factory)) {}
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;

  // The form, loaded first when it is not loaded. A touch from inside its own Load event gets the
  // form being loaded.
  F& Get() {
    if (!form_) {
      form_ = factory_();
      form_->Load();
    }
    return *form_;
  }
  F& operator*() { return Get(); }
  F* operator->() { return &Get(); }

  bool Loaded() const { return form_ != nullptr; }

  // Unloads the form when it is loaded: runs its Unload event, takes it off the screen and lets
  // the next touch load a fresh one. A form may unload itself from its own handler, so the old
  // object is kept (off screen, out of reach) until the slot itself goes.
  void Unload() {
    if (!form_) return;
    std::unique_ptr<F> form = std::move(form_);
    form->Unload();
    unloaded_.push_back(std::move(form));
  }

 private:
  Factory factory_;
  std::unique_ptr<F> form_;
  std::vector<std::unique_ptr<F>> unloaded_;
};

}  // namespace ui
