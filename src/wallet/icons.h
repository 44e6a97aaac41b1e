#pragma once

// The icon tables views look pictures up in, each loaded from "Ui/Icons/" + its class name and
// kept for the run, one per class. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "di/type_name.h"
#include "engine/assets/resources.h"

namespace corvane {

class Icons {
 public:
  static constexpr std::string_view kFolder = "Ui/Icons/";

  // "Ui/Icons/" and the class's own name, without its namespace.
  template <typename T>
  [[nodiscard]] static std::string PathOf() {
    std::string_view name = TypeName<T>();
    if (const auto separator = name.rfind("::"); separator != std::string_view::npos) {
      name.remove_prefix(separator + 2);
    }
    return std::string(kFolder) + std::string(name);
  }

  // Loads T's table and keeps it in place of one registered before, so that a new context's
  // resources are the ones seen. A missing table keeps nothing and gives null; a malformed one
  // throws engine::AssetError.
  template <typename T>
  static std::shared_ptr<const T> Register(engine::Resources& resources) {
    std::shared_ptr<const T> loaded = resources.Load<T>(PathOf<T>());
    if (loaded != nullptr) Keep(typeid(T), loaded);
    return loaded;
  }

  // Null when no table of T is registered.
  template <typename T>
  [[nodiscard]] static std::shared_ptr<const T> Get() {
    return std::static_pointer_cast<const T>(Find(typeid(T)));
  }

  // The picture of nothing: DefaultIcons' nullIcon, none without a DefaultIcons table.
  [[nodiscard]] static std::optional<std::string> NullImage();

  // Forgets every table.
  static void Clear();

 private:
  static void Keep(const std::type_info& type, std::shared_ptr<const void> table);
  [[nodiscard]] static std::shared_ptr<const void> Find(const std::type_info& type);
};

}  // namespace corvane
