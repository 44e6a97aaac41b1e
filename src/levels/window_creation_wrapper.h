#pragma once

#include <exception>
#include <memory>

#include "di/command.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "ui/ui_builder.h"

namespace twindle {

// Opens window T on the local interface root unless one is open already. It never holds its
// sequence; a window that cannot be opened fails it.
template <corvane::WindowClass T>
class WindowCreationWrapper final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override {
    builder = injector.Get<corvane::UiBuilder>();
  }

  void Execute() override {
    if (IsOpen()) return;
    try {
      builder->CreateWindow<T>(corvane::UiRootType::Local);
    } catch (const std::exception& error) {
      engine::log::Error("{}", error.what());
      Fail(error.what());
    }
  }

 private:
  [[nodiscard]] bool IsOpen() const {
    for (const auto& window : builder->CurrentWindows()) {
      if (dynamic_cast<const T*>(window.Get()) != nullptr) return true;
    }
    return false;
  }

  std::shared_ptr<corvane::UiBuilder> builder;
};

}  // namespace twindle
