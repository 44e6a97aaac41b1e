#pragma once

// Fills injection points. A class lists its own in one member, `void Inject(Injector& in)`, and
// may have `void PostConstruct()`, run once they are all filled; a class with neither is left as
// it is.

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "di/binding_key.h"
#include "di/injectable.h"
#include "di/injected_arguments.h"
#include "di/type_name.h"

namespace corvane {

class InjectionBinder;
class Injector;

template <typename T>
concept HasInjectionPoints = requires(T& object, Injector& injector) {
  object.Inject(injector);
};

template <typename T>
concept HasPostConstruct = requires(T& object) {
  object.PostConstruct();
};

class Injector {
 public:
  explicit Injector(InjectionBinder& binder);
  // Requests without a key for an argument's type get the argument, ahead of any binding.
  Injector(InjectionBinder& binder, const InjectedArguments& arguments);

  Injector(const Injector&) = delete;
  Injector& operator=(const Injector&) = delete;

  // Throws MissingBindingError when nothing is bound, DependencyCycleError when making the
  // target needs the target.
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get(const BindingKey& key = {}) {
    using Type = std::remove_cv_t<T>;
    return std::static_pointer_cast<T>(Resolve(typeid(Type), TypeName<Type>(), key));
  }

  // Calls object.Inject(*this), then object.PostConstruct(), where T has them. An IInjectable is
  // filled once only.
  template <typename T>
  void Inject(T& object) {
    const ObjectFrame frame(*this, TypeName<T>());
    InjectMembers(object);
  }

  void InjectObject(IInjectable& object);

  [[nodiscard]] InjectionBinder& Binder() const { return *binder; }

 private:
  template <typename>
  friend class BindingBuilder;

  // Names the object being filled in missing-binding messages ("needed by <type>").
  class ObjectFrame {
   public:
    ObjectFrame(Injector& injector, std::string_view typeName);
    ~ObjectFrame();
    ObjectFrame(const ObjectFrame&) = delete;
    ObjectFrame& operator=(const ObjectFrame&) = delete;

   private:
    InjectionBinder& binder;
  };

  [[nodiscard]] std::shared_ptr<void> Resolve(const std::type_info& type, std::string_view typeName,
                                              const BindingKey& key);

  template <typename T>
  void InjectMembers(T& object) {
    if constexpr (std::derived_from<T, IInjectable>) {
      InjectOnce(object);
    } else {
      if constexpr (HasInjectionPoints<T>) object.Inject(*this);
      if constexpr (HasPostConstruct<T>) object.PostConstruct();
    }
  }

  void InjectOnce(IInjectable& object);

  InjectionBinder* binder;
  const InjectedArguments* arguments = nullptr;
};

}  // namespace corvane
