#pragma once

#include <memory>

#include "di/injector.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "ui/ui_builder.h"
#include "ui/ui_element.h"
#include "ui/window_options.h"

namespace corvane {

// Sits on a button: a click opens window T on the local root, with Options when they are set.
template <WindowClass T>
class WindowOpener : public UiElement {
 public:
  void Inject(Injector& injector) override { builder = injector.Get<UiBuilder>(); }

  std::shared_ptr<IWindowOptions> Options;

 protected:
  void Start() override {
    auto* button = GetComponent<engine::ui::Button>();
    if (button == nullptr) return;
    button->onClick.AddListener([self = engine::Ref<WindowOpener>(this)] {
      if (WindowOpener* opener = self.Get()) opener->Open();
    });
  }

 private:
  void Open() {
    if (Options != nullptr) {
      builder->CreateWindowWithOptions<T>(Options, UiRootType::Local);
    } else {
      builder->CreateWindow<T>();
    }
  }

  std::shared_ptr<UiBuilder> builder;
};

}  // namespace corvane
