#pragma once

// The configuration classes of the game, as a table the game fills (there is no finding every
// class with an attribute at run time). Each is a default-constructible class with
// `std::vector<IConfigProperty*> ConfigProperties()`, and may be IPostProcessable.

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "configs/config_post_processor.h"
#include "configs/config_property.h"
#include "di/binding_builder.h"
#include "di/injection_binder.h"
#include "di/type_name.h"

namespace corvane {

template <typename T>
concept ConfigurableClass = std::default_initializable<T> && requires(T& object) {
  { object.ConfigProperties() } -> std::convertible_to<std::vector<IConfigProperty*>>;
};

// One configuration object, whatever its class.
struct Configurable {
  std::type_index type = typeid(void);
  std::string_view typeName;
  std::shared_ptr<void> object;
  // The object's properties, in declaration order.
  std::function<std::vector<IConfigProperty*>()> properties;
  // Set when the class wants a call after its properties were filled.
  IPostProcessable* postProcessable = nullptr;
};

struct ConfigurableType {
  std::type_index type = typeid(void);
  std::string_view name;
  std::function<Configurable()> create;
  // Binds the object as the value injected for its own class.
  std::function<void(InjectionBinder&, const Configurable&)> bind;
};

class ConfigurableTypes {
 public:
  template <ConfigurableClass T>
  ConfigurableTypes& Add() {
    types.push_back({typeid(T), TypeName<T>(), &Create<T>,
                     [](InjectionBinder& binder, const Configurable& configurable) {
                       binder.Bind<T>().ToValue(std::static_pointer_cast<T>(configurable.object));
                     }});
    return *this;
  }

  [[nodiscard]] const std::vector<ConfigurableType>& Types() const { return types; }

  // A configuration object for an instance made elsewhere (tests, tools).
  template <ConfigurableClass T>
  [[nodiscard]] static Configurable Wrap(std::shared_ptr<T> object) {
    Configurable configurable;
    configurable.type = typeid(T);
    configurable.typeName = TypeName<T>();
    T* raw = object.get();
    configurable.properties = [raw] {
      return std::vector<IConfigProperty*>(raw->ConfigProperties());
    };
    if constexpr (std::derived_from<T, IPostProcessable>) configurable.postProcessable = raw;
    configurable.object = std::move(object);
    return configurable;
  }

 private:
  template <typename T>
  static Configurable Create() {
    return Wrap(std::make_shared<T>());
  }

  std::vector<ConfigurableType> types;
};

}  // namespace corvane
