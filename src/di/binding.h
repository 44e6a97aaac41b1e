#pragma once

// One entry of the injection binder: what a request for a type and key receives. Filled by
// BindingBuilder, resolved by InjectionBinder.

#include <memory>
#include <string_view>
#include <typeinfo>

#include "di/binding_key.h"

namespace corvane {

class Injector;

struct Binding {
  // Makes and injects a new target; the pointer addresses the bound type's part of it.
  using Create = std::shared_ptr<void> (*)(Injector& injector);
  // Fills the injection points of a value, given the value's most derived known type.
  using InjectValue = void (*)(Injector& injector, void* object);

  const std::type_info* type = nullptr;
  std::string_view typeName;
  BindingKey key;

  Create create = nullptr;
  bool singleton = false;
  bool crossContext = false;

  bool isValue = false;
  bool valueInjected = false;
  InjectValue injectValue = nullptr;
  void* valueObject = nullptr;

  // The singleton once made, or the value.
  std::shared_ptr<void> instance;
};

}  // namespace corvane
