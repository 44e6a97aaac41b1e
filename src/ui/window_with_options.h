#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "engine/log/log.h"
#include "ui/window.h"
#include "ui/window_options.h"

namespace corvane {

template <typename T>
concept WindowOptionsClass = std::derived_from<T, IWindowOptions> && std::default_initializable<T>;

// A window opened with options of class T. Opened without any, it only shows: Prepare is not
// called and Options stays null.
template <WindowOptionsClass T>
class WindowWithOptions : public Window {
 public:
  [[nodiscard]] const std::shared_ptr<T>& Options() const { return options; }

  [[nodiscard]] virtual std::shared_ptr<T> DefaultOptions() const { return std::make_shared<T>(); }
  [[nodiscard]] virtual bool ViewModelRequired() const { return true; }

  void ShowWithOptions(std::shared_ptr<IWindowOptions> given) override {
    if (given == nullptr) given = DefaultOptions();
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(given);
    if (typed == nullptr) {
      engine::log::Error("Error while opening window {}: options must have type {} but have {}",
                         Describe(), T().ClassName(), given->ClassName());
      return;
    }
    options = std::move(typed);
    Show();
    Prepare();
  }

 protected:
  // Runs once the options are set and the window is showing.
  virtual void Prepare() = 0;

 private:
  std::shared_ptr<T> options;
};

}  // namespace corvane
