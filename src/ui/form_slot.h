// ui::FormSlot: where the program keeps one form. The form is created and its Load event run when
// the slot is first touched; Unload throws the form away, and the next touch loads a fresh one.
// A slot can be declared, touched as a plain window and destroyed where its form's type is only
// declared: the library that defines the form plugs its factory in, so the program's shared state
// can keep the windows of the libraries built on it.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/form.h"

namespace ui {

template <class F>
class FormSlot {
 public:
  using Factory = std::function<std::unique_ptr<F>()>;

  // A slot whose factory is plugged in later.
  FormSlot() = default;
  explicit FormSlot(Factory factory) { PlugIn(std::move(factory)); }
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;

  // Sets how the form is made; needs the form's whole type, so the library that defines the form
  // calls it. A form already loaded stays until it is unloaded.
  void PlugIn(Factory factory) {
    make_ = [factory = std::move(factory)] {
      std::unique_ptr<F> form = factory();
      Form* window = form.get();
      return Held{Owner(form.release(), &Destroy), window};
    };
  }

  // The form, loaded first when it is not loaded. A touch from inside its own Load event gets the
  // form being loaded.
  F& Get() {
    Touch();
    return *held_.form;
  }
  F& operator*() { return Get(); }
  F* operator->() { return &Get(); }
  // The form as a plain window, for code that shows or hides it without knowing its type.
  Form& Window() {
    Touch();
    return *held_.window;
  }

  bool Loaded() const { return held_.form != nullptr; }

  // Unloads the form when it is loaded: runs its Unload event, takes it off the screen and lets
  // the next touch load a fresh one. A form may unload itself from its own handler, so the old
  // object is kept (off screen, out of reach) until the slot itself goes.
  void Unload() {
    if (!held_.form) return;
    Held form = std::exchange(held_, Held{});
    form.window->Unload();
    unloaded_.push_back(std::move(form));
  }

 private:
  // Deletes through the form's own type, which the factory knew.
  using Owner = std::unique_ptr<F, void (*)(F*)>;
  struct Held {
    Owner form{nullptr, nullptr};
    Form* window = nullptr;
  };

  static void Destroy(F* form) { delete form; }

  void Touch() {
    if (held_.form) return;
    assert(make_ && "a form was touched before its library plugged its factory in");
    held_ = make_();
    held_.window->Load();
  }

  std::function<Held()> make_;
  Held held_;
  std::vector<Held> unloaded_;
};

}  // namespace ui
