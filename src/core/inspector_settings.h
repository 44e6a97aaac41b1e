#pragma once

// Base of the settings holders: each loads the settings object "Settings/<name of T>" when the
// container creates it.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "di/injector.h"
#include "di/type_name.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"

namespace corvane {

template <typename T>
class InspectorSettings {
 public:
  virtual ~InspectorSettings() = default;

  // "Settings/" and the type's own name, without its namespace.
  [[nodiscard]] static std::string Path() {
    std::string_view name = TypeName<T>();
    if (const auto separator = name.rfind("::"); separator != std::string_view::npos) {
      name.remove_prefix(separator + 2);
    }
    return "Settings/" + std::string(name);
  }

  void Inject(Injector& injector) { resources = injector.Get<engine::Resources>(); }
  void PostConstruct() { Prepare(); }

  // Null when the settings could not be loaded.
  [[nodiscard]] const std::shared_ptr<const T>& Data() const { return data; }
  // The loaded settings, or T's own defaults when they could not be loaded (Prepare logged why).
  [[nodiscard]] const T& Get() const {
    static const T kUnloaded{};
    return data ? *data : kUnloaded;
  }

 protected:
  // After a successful load.
  virtual void OnLoaded() {}

 private:
  void Prepare() {
    const std::string path = Path();
    try {
      data = resources->Load<T>(path);
    } catch (const std::exception& error) {
      engine::log::Error("Error while loading settings from path {}: {}", path, error.what());
      return;
    }
    if (data == nullptr) {
      engine::log::Error("Error while loading settings from path {}", path);
      return;
    }
    OnLoaded();
  }

  std::shared_ptr<engine::Resources> resources;
  std::shared_ptr<const T> data;
};

}  // namespace corvane
