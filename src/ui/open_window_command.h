#pragma once

#include <exception>
#include <memory>

#include "di/command.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "ui/ui_builder.h"

namespace corvane {

// Opens window T on the local root and holds its sequence until the window has closed. A window
// that cannot be opened fails the sequence with the reason instead of holding it for ever.
template <WindowClass T>
class OpenWindowCommand : public Command {
 public:
  void Inject(Injector& injector) override { builder = injector.Get<UiBuilder>(); }

  void Execute() override {
    T* window = nullptr;
    try {
      window = &builder->CreateWindow<T>();
    } catch (const std::exception& error) {
      engine::log::Error("{}", error.what());
      Fail(error.what());
      return;
    }
    if (window->GetState() == Window::State::Closed) return;
    window->Closed.AddListener([release = Retain()] { release.Release(); });
  }

 private:
  std::shared_ptr<UiBuilder> builder;
};

}  // namespace corvane
