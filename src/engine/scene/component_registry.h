#pragma once

// Type name -> factory for every component a template or scene may name. Instantiate also uses it
// to make the empty copy of a component before its fields are copied.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/component_type.h"

namespace engine {

class ComponentRegistry {
 public:
  // The registry of the process: component types are program-wide facts, like classes.
  [[nodiscard]] static ComponentRegistry& Shared();

  // Registering the same type under the same name again is a no-op; reusing a name for another
  // type, or a second name for one type, throws std::logic_error.
  template <typename T>
  const ComponentType& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
    return Add(
        std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); }, true);
  }

  // The entry of T, registered or not (an unregistered one can be copied, not named).
  template <typename T>
  [[nodiscard]] const ComponentType& TypeOf() {
    if (const ComponentType* known = Find(typeid(T))) return *known;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      return Add(
          {}, typeid(T), [] { return std::unique_ptr<Component>(new T()); }, false);
    } else {
      return Add({}, typeid(T), nullptr, false);
    }
  }

  [[nodiscard]] const ComponentType* Find(std::string_view name) const;
  [[nodiscard]] const ComponentType* Find(std::type_index type) const;

 private:
  const ComponentType& Add(std::string name, std::type_index type,
                           std::function<std::unique_ptr<Component>()> create, bool registered);

  // Entries never move, so components may keep a pointer to theirs.
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
  std::map<std::string, const ComponentType*, std::less<>> byName;
};

}  // namespace engine
